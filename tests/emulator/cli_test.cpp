// The command line as scripts meet it: help and version, mistakes named in one line with the way to
// the usage before anything runs (exit 2), and devices that are missing or broken named as such.
#include <gtest/gtest.h>
#include <zip.h>

#include <fstream>
#include <map>
#include <random>
#include <set>
#include <thread>
#include <tuple>

#include "emulator/run/keys.h"
#include "phone_folder.h"
#include "platform/host/windows.h"

namespace {

using tstest::PhoneFolder;
using tstest::RunTsemu;

// DEVICE in an argument list stands for a folder that holds no device.
std::vector<std::string> WithDevice(std::vector<std::string> args,
                                    const std::filesystem::path& device) {
  // Just an argument that is exactly DEVICE is replaced. The list is taken by value, so the case
  // tables keep their placeholder.
  for (std::string& arg : args) {
    if (arg == "DEVICE") arg = device.string();
  }
  return args;
}

TEST(CommandLine, HelpAndVersionPrintAndExitWithZero) {
  struct Case {
    std::vector<std::string> args;
    const char* shows;
  };
  // The init case has a screen size the device does not support in front of -h: the request for
  // help must win over the mistake. The help texts are matched by a fragment, so their wording can
  // grow around it.
  for (const Case& c : std::vector<Case>{
           {{"--help"}, "tsemu serve   DEVICE"},
           {{"-h"}, "--state FILE.json, written once"},
           {{"help"}, "DEVICE is a device folder"},
           {{"help", "reg"}, "usage: tsemu reg"},
           {{"run", "--help"}, "clock:YYYY-MM-DDTHH:MM:SS"},
           {{"init", "DEVICE", "--screen", "1x1", "-h"}, "usage: tsemu init"},
           {{"--version"}, "tsemu 1."},
       }) {
    // Each case gets its own empty folder, and the device path in it is never created by the test.
    // If it exists afterwards, the command did some work.
    tstest::ScratchFolder scratch;
    const auto result = RunTsemu(WithDevice(c.args, scratch.path() / "phone"));
    EXPECT_EQ(result.exit, 0) << c.args[0];
    EXPECT_NE(result.out.find(c.shows), std::string::npos) << c.args[0] << ": " << result.out;
    EXPECT_EQ(result.err, "");
    EXPECT_FALSE(std::filesystem::exists(scratch.path() / "phone")) << "help runs nothing";
  }
  EXPECT_EQ(RunTsemu({"run", "--help"}).out.find("tsemu serve"), std::string::npos)
      << "a command's help is that command's";
}

// One wrong command line. The field what becomes the end of the test's name, so it must be unique
// and made of letters, digits or underscores, as GoogleTest demands.
struct UsageCase {
  const char* what;
  std::vector<std::string> args;
  const char* names;  // what the line must say
};

class UsageErrors : public testing::TestWithParam<UsageCase> {};

TEST_P(UsageErrors, NameTheMistakeInOneLineAndExitWithTwo) {
  tstest::ScratchFolder scratch;
  const auto result = RunTsemu(WithDevice(GetParam().args, scratch.path() / "phone"));
  EXPECT_EQ(result.exit, 2);
  EXPECT_NE(result.err.find(GetParam().names), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("--help shows the usage"), std::string::npos) << result.err;
  // Exactly one newline means that the message is a single, finished line; a usage text printed
  // after it would fail here.
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  EXPECT_FALSE(std::filesystem::exists(scratch.path() / "phone")) << "nothing may run";
}

// Some cases differ in small but deliberate ways. The word "enter" is answered with the key meant,
// "dwon" with the nearest spelling, and "xylophone" with the list of keys and no suggestion. The
// option --screen is valid for init and still a mistake for run. 2005-02-29 has the right shape
// but names no day, since 2005 is not a leap year, while "tomorrow" fails on its shape.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, UsageErrors,
    testing::Values(
        UsageCase{"UnknownCommand", {"boot", "DEVICE"}, "unknown command boot"},
        UsageCase{"UnknownTopOption", {"--colour"}, "unknown option --colour"},
        UsageCase{"HelpOnNoCommand", {"help", "boot"}, "no such command boot"},
        UsageCase{"NoDevice", {"init"}, "init needs a device folder"},
        UsageCase{"OptionForDevice", {"run", "--keys", "up"}, "run needs a device folder"},
        UsageCase{"UnknownScreen", {"init", "DEVICE", "--screen", "640x480"}, "176x220"},
        UsageCase{"ScreenWithoutValue", {"init", "DEVICE", "--screen"}, "--screen needs a value"},
        UsageCase{"BadLanguage", {"init", "DEVICE", "--lang", "english"}, "--lang"},
        UsageCase{"UnknownInitOption", {"init", "DEVICE", "--colour"}, "unknown option --colour"},
        UsageCase{"InstallExtra", {"install", "DEVICE", "more"}, "unexpected argument more"},
        UsageCase{"UnknownKey", {"run", "DEVICE", "--keys", "up jump"}, "unknown key \"jump\""},
        UsageCase{"KeyOfAPc",
                  {"run", "DEVICE", "--keys", "up enter"},
                  "unknown key \"enter\" (the closest is \"action\"); the keys are up down left"},
        UsageCase{"MistypedKey", {"run", "DEVICE", "--keys", "dwon"}, "(the closest is \"down\")"},
        UsageCase{"FarFromEveryKey",
                  {"run", "DEVICE", "--keys", "xylophone"},
                  "unknown key \"xylophone\"; the keys are"},
        UsageCase{"UnknownLanguage",
                  {"init", "DEVICE", "--lang", "0x0413"},
                  "--lang 0x0413 is not one of the phone's languages: 1033 (0x0409) English, "
                  "1031 (0x0407) German"},
        UsageCase{"ExportWithoutArchive", {"export", "DEVICE"}, "export needs the archive"},
        UsageCase{"ImportWithoutFile", {"import", "DEVICE"}, "import needs a group set file"},
        UsageCase{"PreviewExtra", {"preview", "DEVICE", "out", "more"}, "unexpected argument more"},
        UsageCase{"ImpossibleDate",
                  {"run", "DEVICE", "--keys", "clock:2005-02-29T10:00:00"},
                  "bad clock value in \"clock:2005-02-29T10:00:00\": 2005-02-29 10:00:00 is no"},
        UsageCase{"ClockOfNoShape",
                  {"run", "DEVICE", "--keys", "clock:tomorrow"},
                  "bad clock value in \"clock:tomorrow\": the time is written "
                  "YYYY-MM-DDTHH:MM:SS"},
        UsageCase{"NegativeWait", {"run", "DEVICE", "--keys", "wait:-3"}, "bad wait value"},
        UsageCase{"WaitOfNoNumber", {"run", "DEVICE", "--keys", "wait:soon"}, "whole number"},
        UsageCase{"UnknownCard", {"run", "DEVICE", "--keys", "card:eject"}, "bad card value"},
        UsageCase{"UnclosedQuote", {"run", "DEVICE", "--keys", "text:\"open"}, "unclosed quote"},
        UsageCase{"UnknownRunOption", {"run", "DEVICE", "--screen", "240x320"}, "--screen"},
        UsageCase{"ExecWithoutPath", {"exec", "DEVICE", "--keys", "up"}, "a device path"},
        UsageCase{"BadPort", {"serve", "DEVICE", "--port", "99999"}, "--port"},
        UsageCase{"RegWithoutAction", {"reg", "DEVICE"}, "query, set or delete"},
        UsageCase{"RegUnknownAction", {"reg", "DEVICE", "list", "HKCU\\Software"}, "not list"},
        UsageCase{"RegSetWithoutType", {"reg", "DEVICE", "set", "HKCU\\Software", "Name"}, "type"},
        UsageCase{"RegSetUnknownType",
                  {"reg", "DEVICE", "set", "HKCU\\A", "N", "qword", "1"},
                  "not qword"},
        UsageCase{"RegQueryExtra",
                  {"reg", "DEVICE", "query", "HKCU\\A", "N", "sz"},
                  "unexpected argument sz"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(CommandLine, NoCommandShowsTheWholeUsage) {
  // Without a command the usage is an error message: it goes to stderr with exit 2, where --help
  // prints to stdout and exits with 0.
  const auto result = RunTsemu({});
  EXPECT_EQ(result.exit, 2);
  EXPECT_NE(result.err.find("usage:"), std::string::npos) << result.err;
}

// A device that is not there, or whose device.json is broken, is named with what to do or what
// is wrong; each exits 1 and changes nothing.
TEST(CommandLine, NamesMissingAndBrokenDevices) {
  PhoneFolder phone;
  ASSERT_EQ(phone.init().exit, 0) << phone.init().err;
  const std::filesystem::path device = phone.device();
  const std::filesystem::path config = device / "device.json";
  // Kept so that the truncated case can write the first half of a real configuration, which breaks
  // off in the middle of the JSON.
  const std::string good = tstest::ReadText(config);
  struct Case {
    const char* what;
    std::string deviceJson;  // "" leaves the file as it is
    std::vector<std::string> args;
    std::string says;
  };
  const std::string missing = (device.parent_path() / "none").string();
  // The order matters: all cases share one device and nothing restores device.json after a case
  // has overwritten it. The cases that leave the file as it is therefore stand first, and a new
  // one of that kind belongs before "truncated".
  const std::vector<Case> cases{
      {"missing folder",
       "",
       {"run", missing},
       "no device in " + missing + ": run tsemu init " + missing + " first"},
      {"missing for serve", "", {"serve", missing}, "run tsemu init " + missing + " first"},
      {"missing for reg", "", {"reg", missing, "query", "HKCU\\A"}, "run tsemu init"},
      {"a file for the folder",
       "",
       {"run", config.string()},
       config.string() + " is not a device folder but a file; a device folder holds device.json"},
      {"missing for import", "", {"import", missing, "data.xml"}, "run tsemu init"},
      {"existing device",
       "",
       {"init", device.string()},
       "already holds a device; tsemu init " + device.string() + " --force replaces it"},
      {"truncated",
       good.substr(0, good.size() / 2),
       {"run", device.string()},
       config.string() + ": not valid JSON (cut short or damaged?) at byte"},
      {"wrong type",
       R"({"screenWidth": "wide"})",
       {"run", device.string()},
       config.string() + ": field \"screenWidth\" must be a whole number, not \"wide\""},
      {"wrong flag",
       R"({"cardInserted": 1})",
       {"install", device.string()},
       "field \"cardInserted\" must be true or false, not 1"},
      {"not an object", "[1, 2]", {"run", device.string()}, "not a JSON object"},
      {"unsupported screen",
       R"({"screenWidth": 999, "screenHeight": 220})",
       {"run", device.string()},
       "the screen 999x220 is not one the device supports (176x220, 240x320 or 320x240)"},
  };
  for (const Case& c : cases) {
    // Replaces the whole file, so a case that brings its own text does not depend on what the
    // previous one wrote.
    if (!c.deviceJson.empty()) std::ofstream(config, std::ios::trunc) << c.deviceJson;
    const auto result = RunTsemu(c.args);
    EXPECT_EQ(result.exit, 1) << c.what;
    EXPECT_NE(result.err.find(c.says), std::string::npos) << c.what << ": " << result.err;
    // The JSON library starts its exception texts with this word. Its absence shows that the user
    // gets the program's own message and not the library's.
    EXPECT_EQ(result.err.find("json.exception"), std::string::npos) << c.what << ": " << result.err;
  }
  // The cases with the missing folder include serve, reg and import, and none of them may create
  // it as a side effect.
  EXPECT_FALSE(std::filesystem::exists(missing)) << "nothing made the missing folder";
}

// A registry that is damaged or empty is named, with what to do, by every command that opens the
// device; none of them rebuilds it or changes it.
TEST(CommandLine, NamesADamagedOrEmptyRegistryAndLeavesItAsItIs) {
  PhoneFolder phone({"--band"});
  ASSERT_EQ(phone.init().exit, 0) << phone.init().err;
  const std::string device = phone.device().string();
  const std::filesystem::path registry = phone.device() / "registry.db";
  const std::string sound = tstest::ReadText(registry);
  // The damage below is written at offset 12288, so the file must reach beyond the fourth block of
  // 4096 bytes; otherwise the edit would not fall inside existing data.
  ASSERT_GT(sound.size(), 4u * 4096);
  std::string damagedPage = sound;
  // Overwrites bytes 12288 to 12351 with as many others. The file keeps its length and its
  // beginning, so neither a size check nor a look at the first bytes would notice the damage.
  damagedPage.replace(3 * 4096, 64, 64, '\xFF');
  // Ends with the newline, so the ends_with check below also proves that nothing follows the
  // advice.
  const std::string advice =
      "; keep a copy of it, or start the device over with tsemu init " + device + " --force\n";
  struct Case {
    const char* what;
    std::string bytes;
    std::string says;
  };
  for (const Case& c : {Case{"damaged page", damagedPage, registry.string() + " is damaged ("},
                        Case{"empty", "", registry.string() + " is empty"}}) {
    // Each case writes the complete file, so the empty registry does not build on the damaged one.
    std::ofstream(registry, std::ios::binary | std::ios::trunc) << c.bytes;
    // The commands run one after the other on the same bytes. If one of them repaired or recreated
    // the registry, the next would succeed and fail the test.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"run", device},
          {"reg", device, "query", "HKEY_CURRENT_USER\\Software"},
          {"serve", device, "--port", "0"},
          {"install", device}}) {
      const auto result = RunTsemu(args);
      EXPECT_EQ(result.exit, 1) << c.what << ", " << args[0];
      // The start, the end and the single newline are checked separately because the damaged case
      // has a detail in parentheses between them that the test leaves open.
      EXPECT_TRUE(result.err.starts_with("tsemu: " + c.says)) << result.err;
      EXPECT_TRUE(result.err.ends_with(advice)) << result.err;
      EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
    EXPECT_EQ(tstest::ReadText(registry), c.bytes) << c.what;
  }
}

TEST(CommandLine, AnUnknownRegistryRootIsAMistakeOfTheCommandLine) {
  PhoneFolder phone;
  ASSERT_EQ(phone.init().exit, 0) << phone.init().err;
  // The device is a real one here, so the message can come from the root's name alone. The exit
  // code is 2, as for other mistakes on the command line, and not the 1 of a broken device.
  const auto result = RunTsemu({"reg", phone.device().string(), "query", "HKEY_NOWHERE\\A"});
  EXPECT_EQ(result.exit, 2);
  EXPECT_EQ(result.err,
            "tsemu: HKEY_NOWHERE\\A does not start with a registry root such as "
            "HKEY_CURRENT_USER (tsemu reg --help shows the usage)\n");
}

// A scheme that names a class nobody registered (an older device folder, a removed module) still
// boots, and says which class is missing and how to get it back.
TEST(CommandLine, WarnsOfAnUnregisteredPluginClassAndStillBoots) {
  PhoneFolder phone({"--band"});
  ASSERT_EQ(phone.init().exit, 0) << phone.init().err;
  // This first run is the baseline: with an empty stderr before the deletion, the warning further
  // down must come from the deleted key.
  EXPECT_EQ(RunTsemu({"run", phone.device().string()}).err, "") << "a fresh device is complete";
  phone.OnDevice([] {
    // Removes the registrations of all classes at once, while the scheme file goes on naming the
    // band's class.
    EXPECT_EQ(platform::registry::DeleteKey(platform::registry::Root::ClassesRoot, u"CLSID"),
              platform::registry::Status::Ok);
  });
  const auto result = RunTsemu({"run", phone.device().string()});
  // A missing class is a warning and not a failure: the run still exits with 0, and the message
  // goes to stderr.
  EXPECT_EQ(result.exit, 0) << result.err;
  EXPECT_NE(result.err.find("warning: the home screen's scheme names the plugin class {"),
            std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("tsemu install " + phone.device().string()), std::string::npos)
      << result.err;
  // Carries out the advice of the warning and then runs again. The empty stderr shows that install
  // restored the registration and that the hint leads somewhere.
  EXPECT_EQ(RunTsemu({"install", phone.device().string()}).exit, 0);
  EXPECT_EQ(RunTsemu({"run", phone.device().string()}).err, "") << "install mends it";
}

// A class that no module of this build provides is named without the install hint, which could
// not help.
TEST(CommandLine, NamesInstallOnlyForTheBandsClass) {
  PhoneFolder phone;
  ASSERT_EQ(phone.init().exit, 0) << phone.init().err;
  // Puts a class into the scheme that was never registered. Unlike in the test above, install
  // could not bring it back.
  phone.UseScheme(tstest::ProbeScheme(
      R"(<plugin clsid="{0BADC0DE-0000-4000-8000-000000000001}" height="20"/>)"));
  const auto result = RunTsemu({"run", phone.device().string()});
  EXPECT_EQ(result.exit, 0) << result.err;
  // The whole text is compared and not a fragment, because the point is what it leaves out: any
  // install hint would make it differ.
  EXPECT_EQ(result.err,
            "tsemu: warning: the home screen's scheme names the plugin class "
            "{0BADC0DE-0000-4000-8000-000000000001}, which is not registered on this device and "
            "that no module of this build provides, so the home screen leaves it out\n");
}

TEST(CommandLine, InitSaysInOneLineWhatItMade) {
  tstest::ScratchFolder scratch;
  const std::filesystem::path device = scratch.path() / "phone";
  // No --lang is given, so the 0x0409 in the expected line is the default language.
  const auto result = RunTsemu({"init", device.string(), "--screen", "176x220", "--band"});
  EXPECT_EQ(result.exit, 0) << result.err;
  EXPECT_EQ(result.out, "made a device in " + device.string() +
                            " (176x220, language 0x0409) with the band on its home screen\n");
}

// ---- the band's files between the device and the host: export, import, preview ----------------

namespace {

// Relative on purpose: it is joined to a device folder for access, and it also forms the keys of
// the map that FilesUnder returns.
const std::filesystem::path kBandFolder = std::filesystem::path("fs") / "Program Files" / "Tamsel";

// Every file of a folder with its bytes, by its path below the folder.
std::map<std::string, std::string> FilesUnder(const std::filesystem::path& folder) {
  // Two such maps are equal when the same paths hold the same bytes, so one comparison finds
  // added, removed and changed files. Empty folders do not appear in it.
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) {
      files[std::filesystem::relative(entry.path(), folder).string()] =
          tstest::ReadText(entry.path());
    }
  }
  return files;
}

std::map<std::string, std::string> ZipEntries(const std::filesystem::path& archive) {
  std::map<std::string, std::string> entries;
  int error = 0;
  zip_t* zip = zip_open(archive.c_str(), ZIP_RDONLY, &error);
  // An archive that cannot be opened gives an empty map, which the caller notices by the number of
  // entries.
  if (!zip) return entries;
  for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
    zip_stat_t stat;
    zip_stat_index(zip, i, 0, &stat);
    // The size in the entry's record is the uncompressed one, so the buffer takes the whole
    // content.
    std::string bytes(stat.size, '\0');
    zip_file_t* file = zip_fopen_index(zip, i, 0);
    zip_fread(file, bytes.data(), bytes.size());
    zip_fclose(file);
    entries[stat.name] = bytes;
  }
  zip_close(zip);
  return entries;
}

// The mixed line ends, tabs and quotes matter: import must store the file byte for byte, and a set
// that was parsed and written anew would hardly keep them. Its two groups give the band a second
// row.
constexpr const char* kTwoGroups =
    "<?xml version='1.0'?>\r\n<tabset mode=\"multiline\">\r\n\t<tab caption=\"One\">\r\n"
    "\t\t<shortcut cmd=\"cmd\" target=\"option\"/>\r\n\t</tab>\r\n\t<tab caption=\"Two\" "
    "kind=\"recent\"/>\r\n</tabset>";

// The band's rows that take room on the home screen, from a headless run's state.
int RowsShown(const std::filesystem::path& device) {
  tstest::ScratchFolder scratch;
  const std::filesystem::path state = scratch.path() / "state.json";
  EXPECT_EQ(RunTsemu({"run", device.string(), "--state", state.string()}).exit, 0);
  int rows = 0;
  const nlohmann::json report = nlohmann::json::parse(tstest::ReadText(state));
  for (const auto& plugin : report["home"]["plugins"]) {
    // The rectangle is left, top, right, bottom. A row with no height, whose bottom equals its
    // top, is on the scheme but takes no room and is not counted.
    if (plugin["pos"] == "middle" && plugin["rect"][3] > plugin["rect"][1]) ++rows;
  }
  return rows;
}

}  // namespace

TEST(Workbench, ExportGivesTheBandsFilesByTheirDevicePaths) {
  PhoneFolder phone({"--band"});
  ASSERT_EQ(phone.init().exit, 0) << phone.init().err;
  const std::filesystem::path archive = phone.device().parent_path() / "band.zip";
  const auto result = RunTsemu({"export", phone.device().string(), archive.string()});
  EXPECT_EQ(result.exit, 0) << result.err;
  EXPECT_NE(result.out.find("with 2 files of the device"), std::string::npos) << result.out;
  const auto entries = ZipEntries(archive);
  // Together with the two names looked up below, this count shows that the archive holds nothing
  // else.
  ASSERT_EQ(entries.size(), 2u);
  for (const char* name :
       {"Program Files/Tamsel/default.xml", "Application Data/Home/TShortcut.home.xml"}) {
    ASSERT_TRUE(entries.contains(name)) << name;
    // Names in the archive start at the root of the device's file system, which is the fs folder
    // on the host.
    EXPECT_EQ(entries.at(name), tstest::ReadText(phone.device() / "fs" / name)) << name;
  }
}

// Each file that must not replace the set's file is refused with what is wrong and where, and the
// device keeps every file as it was; the one that may is written, the old one kept beside it, and
// the band shows it.
TEST(Workbench, ImportChecksTheFileWholeBeforeItReplacesTheSet) {
  PhoneFolder phone({"--band"});
  ASSERT_EQ(phone.init().exit, 0) << phone.init().err;
  const std::filesystem::path data = phone.device() / kBandFolder / "data.xml";
  // Gives the device a set file of its own, so that the accepted import at the end has a file to
  // replace and to keep as data.xml.bak.
  std::filesystem::copy_file(phone.device() / kBandFolder / "default.xml", data);
  struct Case {
    const char* what;
    std::string name;
    std::string text;
    std::string says;
  };
  const std::vector<Case> refused{
      {"malformed", "data.xml", "<tabset>\n  <tab caption='a'>\n</tabset>",
       "data.xml: the file is not well-formed XML: Start-end tags mismatch at line 3, column"},
      {"no tabset", "data.xml", "<?xml version='1.0'?>\n<groups/>",
       "the band reads only a \"tabset\" element and this file's is \"groups\" at line 2, column "
       "1"},
      {"not UTF-8", "data.xml", "<tabset>\n<tab caption='\xE9t\xE9'/></tabset>",
       "not UTF-8 text, as the band writes it: the byte at line 2, column 15"},
      {"too large", "data.xml", "<tabset>" + std::string(1024 * 1024, ' ') + "</tabset>",
       "may have at most 1048576"},
      {"not .xml", "data.txt", kTwoGroups, "data.txt: a group set file's name ends in .xml"},
      {"device-illegal name", "da:ta.xml", kTwoGroups, "da:ta.xml: no safe file name"},
      {"long name", std::string(130, 'a') + ".xml", kTwoGroups, "longer than 128 bytes"},
  };
  // Taken after data.xml was put in place. It serves each refusal as the expected state, and at
  // the end it supplies the bytes that the kept file must have.
  const auto before = FilesUnder(phone.device());
  for (const Case& c : refused) {
    // The source file lies beside the device folder and not in it, so writing it does not disturb
    // the comparison with the snapshot.
    const std::filesystem::path file = phone.device().parent_path() / c.name;
    std::ofstream(file, std::ios::binary) << c.text;
    const auto result = RunTsemu({"import", phone.device().string(), file.string()});
    EXPECT_EQ(result.exit, 1) << c.what;
    EXPECT_NE(result.err.find(c.says), std::string::npos) << c.what << ": " << result.err;
    EXPECT_EQ(FilesUnder(phone.device()), before) << c.what << ": the device changed";
  }
  // One row before the import makes the two rows at the end meaningful.
  EXPECT_EQ(RowsShown(phone.device()), 1);
  const std::filesystem::path file = phone.device().parent_path() / "data.xml";
  std::ofstream(file, std::ios::binary) << kTwoGroups;
  const auto result = RunTsemu({"import", phone.device().string(), file.string()});
  EXPECT_EQ(result.exit, 0) << result.err;
  EXPECT_EQ(result.out,
            "replaced \\Program Files\\Tamsel\\data.xml (the previous file is \\Program "
            "Files\\Tamsel\\data.xml.bak)\n");
  EXPECT_EQ(tstest::ReadText(data), kTwoGroups) << "byte for byte";
  // The kept file must hold the bytes data.xml had before the import, looked up by the path
  // relative to the device folder.
  EXPECT_EQ(tstest::ReadText(phone.device() / kBandFolder / "data.xml.bak"),
            before.at((kBandFolder / "data.xml").string()));
  EXPECT_EQ(RowsShown(phone.device()), 2) << "the band shows the new set";
}

TEST(Workbench, ImportOnAFullStoreKeepsTheOldFile) {
  PhoneFolder phone({"--band"});
  ASSERT_EQ(phone.init().exit, 0) << phone.init().err;
  phone.OnDevice([] {
    platform::device::Config config = platform::device::Current();
    uint64_t freeKB = 0;
    ASSERT_TRUE(platform::files::GetFreeSpaceKB(u"\\", freeKB));
    // Shrinks the store to what is in use: a store of 1000 KB with 300 KB free becomes one of 700
    // KB with none. The new size has to be saved, because the import runs in another process and
    // reads it from the device.
    config.storeSizeKB -= freeKB;  // nothing left
    ASSERT_TRUE(platform::device::SaveConfig(config));
  });
  // Taken after the smaller size was saved, since device.json lies in the device folder and is
  // part of the snapshot.
  const auto before = FilesUnder(phone.device());
  const std::filesystem::path file = phone.device().parent_path() / "default.xml";
  std::ofstream(file, std::ios::binary) << kTwoGroups;
  const auto result = RunTsemu({"import", phone.device().string(), file.string()});
  EXPECT_EQ(result.exit, 1);
  EXPECT_NE(result.err.find("the device's store is full"), std::string::npos) << result.err;
  // A full store may leave neither a partly written file nor a new backup behind.
  EXPECT_EQ(FilesUnder(phone.device()), before);
}

// SIGKILL at random moments of an import: the set's file is always the old one or the new one,
// and the kept file, once there, is the file that was replaced.
TEST(Workbench, AnImportKilledAtAnyMomentLeavesTheOldFileOrTheNew) {
  PhoneFolder phone({"--band"});
  ASSERT_EQ(phone.init().exit, 0) << phone.init().err;
  const std::filesystem::path folder = phone.device() / kBandFolder;
  // Large, so that checking and writing take a while to be killed in.
  const auto setOf = [](const char* caption) {
    std::string text = "<tabset>";
    // 4000 groups make about 143 KB, well below the 1048576 bytes an import accepts, so the size
    // alone does not get the file refused. The captions differ in one letter, which makes both
    // versions equally long.
    for (int i = 0; i < 4000; ++i) {
      text += "<tab caption=\"" + std::string(caption) + std::to_string(i) + "\" kind=\"recent\"/>";
    }
    return text + "</tabset>";
  };
  const std::string versions[2] = {setOf("A"), setOf("B")};
  std::ofstream(folder / "data.xml", std::ios::binary) << versions[0];
  // The fixed seed repeats the same delays in each run of the test; where in the import a kill
  // lands still depends on how the system schedules the child.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> micros(0, 40000);
  // Index of the version the device holds; 1 - old is then the one being imported. It changes when
  // an import got through, so that each attempt offers content that differs from the device's.
  int old = 0;
  for (int attempt = 0; attempt < 40; ++attempt) {
    const std::filesystem::path file = phone.device().parent_path() / "data.xml";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << versions[1 - old];
    // The argument array below points into these strings, so they must live and stay unchanged
    // until the process has been spawned. The array itself must end with a null pointer.
    std::vector<std::string> all{TSEMU_PROGRAM, "import", phone.device().string(), file.string()};
    std::vector<char*> argv;
    for (std::string& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);
    // Sends the child's stdout and stderr to /dev/null, so that messages of imports that finish do
    // not mix with the test's output.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // Spawned directly and not through RunTsemu, which gives back a finished run: the test needs
    // the process id while the import is still working.
    ASSERT_EQ(posix_spawn(&pid, TSEMU_PROGRAM, &quiet, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&quiet);
    std::this_thread::sleep_for(std::chrono::microseconds(micros(random)));
    // The import may have ended by now. Until waitpid collects it, its process id stays reserved,
    // so the signal cannot hit another process.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    const std::string now = tstest::ReadText(folder / "data.xml");
    // Comparing whole texts rules out a mixture of both versions as well as a file that is cut
    // short.
    ASSERT_TRUE(now == versions[old] || now == versions[1 - old]) << "attempt " << attempt;
    // The first attempts may be killed before any backup was made, so its absence is no error.
    if (std::filesystem::exists(folder / "data.xml.bak")) {
      const std::string kept = tstest::ReadText(folder / "data.xml.bak");
      ASSERT_TRUE(kept == versions[0] || kept == versions[1]) << "attempt " << attempt;
      // Once the new set is in place, the backup must already hold the set it replaced. With A on
      // the device and B imported, data.xml holding B demands a backup holding A. While data.xml
      // is still the old one, the backup may come from this attempt or from an earlier one, so
      // either version passes.
      if (now != versions[old]) {
        EXPECT_EQ(kept, versions[old]) << "attempt " << attempt;
      }
    }
    if (now != versions[old]) old = 1 - old;
  }
  // After the last kill the folder may hold just the names known here. Any other file, such as a
  // half-written temporary one, fails the test.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "data.xml" || name == "data.xml.bak" || name == "default.xml" ||
                name.starts_with("TamselShortcut.") || name == "TSConfig.exe")
        << "left behind: " << name;
  }
}

TEST(Workbench, PreviewDrawsEveryScreenFromCopiesAndLeavesTheDeviceAlone) {
  PhoneFolder phone({"--band"});
  ASSERT_EQ(phone.init().exit, 0) << phone.init().err;
  // Preview has to show screen sizes other than the device's own, so a change to device.json would
  // be the likeliest trace; the snapshot includes that file.
  const auto before = FilesUnder(phone.device());
  const std::filesystem::path out = phone.device().parent_path() / "previews";
  const auto result = RunTsemu({"preview", phone.device().string(), out.string()});
  EXPECT_EQ(result.exit, 0) << result.err;
  for (auto [name, width, height] :
       {std::tuple{"176x220", 176u, 220u}, {"240x320", 240u, 320u}, {"320x240", 320u, 240u}}) {
    const std::string png = tstest::ReadText(out / (std::string(name) + ".png"));
    // The highest byte read below is at offset 23, so the file needs at least 24 bytes.
    ASSERT_GT(png.size(), 24u) << name;
    // Reads a big-endian number of 32 bits. The cast to uint8_t comes first because char may be
    // signed: the width 176 ends in the byte B0, which would otherwise be widened as a negative
    // value.
    const auto word = [&](size_t at) {
      return (uint32_t(uint8_t(png[at])) << 24) | (uint32_t(uint8_t(png[at + 1])) << 16) |
             (uint32_t(uint8_t(png[at + 2])) << 8) | uint32_t(uint8_t(png[at + 3]));
    };
    // A PNG file begins with 8 bytes of signature, then the length and the type of its first chunk
    // with 4 bytes each. The width therefore stands at offset 16 and the height at 20.
    EXPECT_EQ(word(16), width) << name;
    EXPECT_EQ(word(20), height) << name;
  }
  EXPECT_EQ(FilesUnder(phone.device()), before) << "the device itself is not touched";
}

TEST(Keys, ReadEveryKindOfKey) {
  std::string error;
  // The quotes hold "two words" together as one key; split at its space, the line would not give
  // the eight keys expected below. std::get throws when an element is of another kind, so each
  // line also checks the type.
  const auto keys = tsemu::ParseKeys(
      "up 7 hash text:\"two words\" clock:2004-02-29T23:59:58 wait:90 card:out restart", error);
  ASSERT_TRUE(keys) << error;
  ASSERT_EQ(keys->size(), 8u);
  EXPECT_EQ(std::get<tsemu::PressKey>((*keys)[0]).key, platform::windows::VK_UP);
  // A digit key has the code of its character, while hash has a code of its own.
  EXPECT_EQ(std::get<tsemu::PressKey>((*keys)[1]).key, u'7');
  EXPECT_EQ(std::get<tsemu::PressKey>((*keys)[2]).key, platform::windows::VK_TPOUND);
  EXPECT_EQ(std::get<tsemu::TypeText>((*keys)[3]).text, u"two words");
  EXPECT_EQ(std::get<tsemu::SetClock>((*keys)[4]).time,
            (platform::clock::LocalTime{2004, 2, 29, 23, 59, 58, 0}));
  EXPECT_EQ(std::get<tsemu::Wait>((*keys)[5]).seconds, 90u);
  EXPECT_FALSE(std::get<tsemu::SetCard>((*keys)[6]).inserted);
  EXPECT_TRUE(std::holds_alternative<tsemu::RestartHome>((*keys)[7]));
}

// The keypad's table is the one way from a name to a key: every name gives its own key and is
// offered back for a slip of one letter, and the words of other keyboards name the key meant.
TEST(Keys, EveryKeypadNameGivesItsKeyAndIsOfferedForANearWord) {
  // Collects the codes seen so far. Inserting one a second time returns false, which reveals two
  // names for the same key; turning a code back into a name would then be ambiguous.
  std::set<uint16_t> codes;
  for (const auto& [name, code] : platform::windows::NamedKeys()) {
    const auto key = tsemu::ParseKey(name);
    ASSERT_TRUE(key) << name;
    EXPECT_EQ(std::get<tsemu::PressKey>(*key).key, code) << name;
    EXPECT_EQ(platform::windows::KeyNameOf(code), name);
    EXPECT_TRUE(codes.insert(code).second) << name << " shares its code with another key";
    if (name.size() < 2) continue;  // one letter more is two edits from a digit: no suggestion
    // Doubles the last letter, so "up" becomes "upp". That is one edit away from the name, and the
    // suggestion must be this name and no other key's.
    const std::string slip = std::string(name) + name.back();
    EXPECT_NE(tsemu::KeyMistake(slip).find("(the closest is \"" + std::string(name) + "\")"),
              std::string::npos)
        << slip;
  }
  // These words are not near misses in spelling but what other keyboards or people call the key,
  // so they need a table of their own. "Enter" and "F1" also show that capitals do not matter.
  for (const auto& [word, meant] :
       std::vector<std::pair<std::string, std::string>>{{"Enter", "action"},
                                                        {"F1", "soft1"},
                                                        {"softright", "soft2"},
                                                        {"escape", "back"},
                                                        {"#", "hash"},
                                                        {"*", "star"},
                                                        {"off", "power"},
                                                        {"reset", "restart"}}) {
    EXPECT_NE(tsemu::KeyMistake(word).find("(the closest is \"" + meant + "\")"), std::string::npos)
        << word;
  }
}

TEST(Keys, RefuseClockTextsThatAreNoMoment) {
  // Each text breaks one rule: a space for the T, a month of one digit, the 31st of June, a leap
  // day in 1900, hour 24, minute 60, the year 0, and a trailing Z. The year 1900 has no leap day
  // because it is divisible by 100 but not by 400.
  for (const char* text : {"2005-06-01 09:00:00", "2005-6-01T09:00:00", "2005-06-31T09:00:00",
                           "1900-02-29T00:00:00", "2005-06-01T24:00:00", "2005-06-01T09:60:00",
                           "0000-01-01T00:00:00", "2005-06-01T09:00:00Z"}) {
    EXPECT_FALSE(tsemu::ParseClock(text)) << text;
  }
  // The counterpart to 1900: 2000 is divisible by 400, so its 29 February exists, and midnight is
  // written as hour 00.
  EXPECT_TRUE(tsemu::ParseClock("2000-02-29T00:00:00"));
}

}  // namespace
