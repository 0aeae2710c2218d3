// fontconfig keeps its configuration and font caches until the process ends (the phone's text
// engine lives as long as tsemu does); what it still holds at exit is not a leak of ours. Only a
// leak-checking build reads these.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
// The list of suppressions used would otherwise end every run's output.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
