// fontconfig keeps its configuration and font caches until FcFini, which only a process that
// tears its text engine down completely may call; the device's text engine lives until the
// process ends. What fontconfig still holds at exit is therefore not a leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
