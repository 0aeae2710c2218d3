/*
 * Checks the loading of modules by device path, the lookup of their exports and the reading of
 * their resources. The fixture copies a probe module onto a temporary device, and the probe's
 * exports report how often its entry point ran. Loads are counted, so a test has to free a module
 * as often as it loaded it. Modules read as data and modules registered from resource bytes go
 * through the same resource functions, the latter with a hand-made resource block whose layout is
 * known byte by byte.
 */
#include "platform/host/modules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "modules/module_table.h"
#include "platform/modules.h"
#include "probe_module_ids.h"
#include "support/temp_device.h"

namespace {

namespace modules = platform::modules;
using modules::ResourceType;

constexpr std::u16string_view kProbePath = u"\\Program Files\\Tamsel\\Probe.dll";

class Modules : public ::testing::Test {
 protected:
  // The probe is only copied here; each test loads and frees it itself, so that it controls the
  // number of loads.
  void SetUp() override { std::filesystem::copy_file(TS_PROBE_MODULE, device_.Host(kProbePath)); }

  // The cast takes the signature on the caller's word, so Function must match the export's real
  // type. A missing export is reported by name, because an assertion that returns early cannot be
  // used in a function with a result.
  template <class Function>
  Function Export(modules::Module* module, const char* name) {
    auto* function = reinterpret_cast<Function>(modules::GetExport(module, name));
    EXPECT_NE(function, nullptr) << name;
    return function;
  }

  tstest::TempDevice device_;
};

TEST_F(Modules, LoadCallsTheEntryPointOnceAndTheLastFreeDetaches) {
  // The spelling differs from the file's in case, which shows that device paths are matched
  // without regard to case.
  modules::Module* module = modules::Load(u"\\program files\\TAMSEL\\probe.dll");
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(Export<int (*)()>(module, "ProbeAttachCount")(), 1);
  // The module could read its own resources while it was attached.
  EXPECT_EQ(std::u16string(Export<const char16_t* (*)()>(module, "ProbeGreetingAtAttach")()),
            u"Hello");
  // The counter belongs to the test, as the module's own memory cannot be relied on once it is
  // unloaded.
  int detaches = 0;
  Export<void (*)(int*)>(module, "ProbeWatchDetach")(&detaches);

  // The second load returns the same module and raises the count to two without another attach.
  // The first Free therefore leaves it loaded and findable, and the second one detaches it.
  EXPECT_EQ(modules::Load(kProbePath), module);
  EXPECT_EQ(modules::Find(u"\\PROGRAM FILES\\Tamsel\\Probe.dll"), module);
  EXPECT_EQ(Export<int (*)()>(module, "ProbeAttachCount")(), 1);
  modules::Free(module);
  EXPECT_EQ(detaches, 0);
  EXPECT_EQ(modules::Find(kProbePath), module);
  modules::Free(module);
  EXPECT_EQ(detaches, 1);
  EXPECT_EQ(modules::Find(kProbePath), nullptr);
}

TEST_F(Modules, FileNameIsTheDevicePathAsLoaded) {
  modules::Module* module = modules::Load(u"\\Program Files\\Tamsel\\Probe.dll");
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(modules::FileName(module), kProbePath);
  EXPECT_EQ(modules::GetExport(module, "NoSuchExport"), nullptr);
  modules::Free(module);
}

// Covers a file that does not exist, a file that is not a module, a folder, and a relative path,
// which is refused although a file named Probe.dll exists on the device.
TEST_F(Modules, LoadFailsForMissingFilesAndNonModules) {
  device_.WriteFile(u"\\Windows\\notes.dll", "not a shared object");
  EXPECT_EQ(modules::Load(u"\\Windows\\missing.dll"), nullptr);
  EXPECT_EQ(modules::Load(u"\\Windows\\notes.dll"), nullptr);
  EXPECT_EQ(modules::Load(u"\\Windows"), nullptr);
  EXPECT_EQ(modules::Load(u"..\\Probe.dll"), nullptr);
}

TEST_F(Modules, StringsComeFromTheStringTableAndMissingOnesAreEmpty) {
  modules::Module* module = modules::Load(kProbePath);
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(modules::LoadString(module, IDS_PROBE_GREETING), u"Hello");
  EXPECT_EQ(modules::LoadString(module, IDS_PROBE_FAREWELL), u"Good \"bye\"");
  EXPECT_EQ(modules::LoadString(module, IDS_PROBE_ACCENTED),
            u"Stra\u00DFe \u03A9\u03BC\u03AD\u03B3\u03B1");
  EXPECT_EQ(modules::LoadString(module, 3), u"");     // same block, absent
  EXPECT_EQ(modules::LoadString(module, 4000), u"");  // no such block
  // Cut down to 16 bits, this number would be the greeting's. It must find nothing, so the number
  // may not be shortened before the lookup.
  EXPECT_EQ(modules::LoadString(module, 0x10000 + IDS_PROBE_GREETING), u"");
  // Lists the strings' own numbers, not those of the blocks they are stored in.
  EXPECT_EQ(modules::ResourceIds(module, ResourceType::String),
            (std::vector<uint32_t>{IDS_PROBE_GREETING, IDS_PROBE_FAREWELL, IDS_PROBE_ACCENTED}));
  modules::Free(module);
}

TEST_F(Modules, FindResourceGivesTheDataByTypeAndNumber) {
  modules::Module* module = modules::Load(kProbePath);
  ASSERT_NE(module, nullptr);
  const auto data = modules::FindResource(module, ResourceType::RcData, IDR_PROBE_DATA);
  ASSERT_TRUE(data);
  EXPECT_EQ(std::vector<uint8_t>(data->begin(), data->end()),
            (std::vector<uint8_t>{'a', 'b', 'c', 0x01, 0x02}));
  EXPECT_TRUE(modules::FindResource(module, ResourceType::Dialog, IDD_PROBE_DIALOG));
  // The dialog exists under this number, but not as RCDATA: type and number have to match
  // together.
  EXPECT_FALSE(modules::FindResource(module, ResourceType::RcData, IDD_PROBE_DIALOG));
  EXPECT_FALSE(modules::FindResource(module, ResourceType::Menu, 1));
  EXPECT_EQ(modules::ResourceIds(module, ResourceType::Dialog),
            std::vector<uint32_t>{IDD_PROBE_DIALOG});
  EXPECT_TRUE(modules::ResourceIds(module, ResourceType::Icon).empty());
  modules::Free(module);
}

// Read as data, a module gives the resources it gives when loaded, yet its code never runs and
// it is not among the loaded modules. A file that is not a module, or one cut short, has none.
TEST_F(Modules, ReadAsDataGivesTheResourcesWithoutRunningTheModule) {
  // The caller owns this module through the pointer, so it is not passed to Free, unlike one that
  // Load returned.
  const std::unique_ptr<modules::Module> data =
      modules::ReadAsData(u"\\PROGRAM FILES\\tamsel\\probe.dll");
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(modules::FileName(data.get()), u"\\PROGRAM FILES\\tamsel\\probe.dll");
  EXPECT_EQ(modules::LoadString(data.get(), IDS_PROBE_GREETING), u"Hello");
  const auto rcdata = modules::FindResource(data.get(), ResourceType::RcData, IDR_PROBE_DATA);
  ASSERT_TRUE(rcdata);
  EXPECT_EQ(std::vector<uint8_t>(rcdata->begin(), rcdata->end()),
            (std::vector<uint8_t>{'a', 'b', 'c', 0x01, 0x02}));
  EXPECT_EQ(modules::Find(kProbePath), nullptr);
  modules::Module* loaded = modules::Load(kProbePath);
  ASSERT_NE(loaded, nullptr);
  EXPECT_NE(loaded, data.get());
  // This is the first attach, so reading the file as data has not run the entry point.
  EXPECT_EQ(Export<int (*)()>(loaded, "ProbeAttachCount")(), 1);
  modules::Free(loaded);

  std::ifstream probe(TS_PROBE_MODULE, std::ios::binary);
  const std::string whole{std::istreambuf_iterator<char>(probe), std::istreambuf_iterator<char>()};
  device_.WriteFile(u"\\Windows\\half.dll", whole.substr(0, whole.size() / 2));
  device_.WriteFile(u"\\Windows\\header.dll", whole.substr(0, 64));
  device_.WriteFile(u"\\Windows\\notes.dll", "not a shared object");
  for (const char16_t* path :
       {u"\\Windows\\half.dll", u"\\Windows\\header.dll", u"\\Windows\\notes.dll"}) {
    const auto file = modules::ReadAsData(path);
    // A damaged file still gives a module object, just one with no resources. Only a file that
    // does not exist gives null, as checked at the end.
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(modules::ResourceIds(file.get(), ResourceType::String).empty());
  }
  EXPECT_EQ(modules::ReadAsData(u"\\Windows\\missing.dll"), nullptr);
}

// A minimal .res: the empty marker entry, then one RCDATA entry numbered 5 and a string entry
// named by text (which cannot be asked for by number).
std::vector<uint8_t> HandMadeResources() {
  // Both helpers append the low byte first, whatever the byte order of the host.
  auto dword = [](std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto word = [](std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  };
  std::vector<uint8_t> res;
  // An entry starts with its data size and its header size. This one has no data and a header of
  // 32 bytes: 16 are written here, and the resize adds the rest as zeros.
  dword(res, 0), dword(res, 32), word(res, 0xFFFF), word(res, 0), word(res, 0xFFFF), word(res, 0);
  res.resize(32, 0);
  // Named entry: TYPE 10, NAME "AB" (6 bytes, padded to 8), then 16 bytes of fixed fields.
  dword(res, 1), dword(res, 8 + 4 + 8 + 16), word(res, 0xFFFF), word(res, 10);
  // The header size adds up as 8 for the two sizes, 4 for the type, 8 for the padded name and 16
  // for the fixed fields, 36 in all.
  word(res, 'A'), word(res, 'B'), word(res, 0), word(res, 0);
  res.resize(res.size() + 16, 0);
  // The padding brings the next entry to a multiple of four: 32 + 36 + 4 = 72.
  res.push_back(0x55), res.resize(res.size() + 3, 0);  // one data byte, padded
  // With a number in place of the name the header is 8 + 4 + 4 + 16 = 32 bytes. Three data bytes
  // follow it, so the block ends at 72 + 32 + 3 = 107 bytes.
  dword(res, 3), dword(res, 32), word(res, 0xFFFF), word(res, 10), word(res, 0xFFFF), word(res, 5);
  res.resize(res.size() + 16, 0);
  res.insert(res.end(), {7, 8, 9});
  return res;
}

TEST(BuiltinModules, HaveAHandleAFileNameAndResources) {
  tstest::TempDevice device;
  // Being static, the bytes outlive the module that is registered with them.
  static const std::vector<uint8_t> resources = HandMadeResources();
  modules::Module* module = modules::RegisterBuiltin(u"\\Windows\\builtin.exe", resources);
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(modules::Find(u"\\windows\\BUILTIN.EXE"), module);
  // No such file is written to the device, so Load must answer from the registered modules. It
  // also counts as a second use, which is why Free is called twice before the module is gone.
  EXPECT_EQ(modules::Load(u"\\Windows\\builtin.exe"), module);
  EXPECT_EQ(modules::FileName(module), u"\\Windows\\builtin.exe");
  const auto data = modules::FindResource(module, ResourceType::RcData, 5);
  ASSERT_TRUE(data);
  EXPECT_EQ(std::vector<uint8_t>(data->begin(), data->end()), (std::vector<uint8_t>{7, 8, 9}));
  EXPECT_EQ(modules::ResourceIds(module, ResourceType::RcData), std::vector<uint32_t>{5});
  modules::Free(module);
  modules::Free(module);
  EXPECT_EQ(modules::Find(u"\\Windows\\builtin.exe"), nullptr);
}

TEST(BuiltinModules, MalformedResourcesIndexOnlyWhatFits) {
  tstest::TempDevice device;
  std::vector<uint8_t> resources = HandMadeResources();
  // Leaves 105 of 107 bytes: the last entry announces three data bytes and has one. It must be
  // missing from the index, not found with shortened data.
  resources.resize(resources.size() - 2);  // the last entry's data is cut short
  modules::Module* module = modules::RegisterBuiltin(u"\\Windows\\cut.exe", resources);
  ASSERT_NE(module, nullptr);
  EXPECT_FALSE(modules::FindResource(module, ResourceType::RcData, 5));
  // The block holds no string table, and asking for a string still gives an empty text.
  EXPECT_EQ(modules::LoadString(module, 1), u"");
  modules::Free(module);
}

}  // namespace
