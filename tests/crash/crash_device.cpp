/*
 * Prepares a small phone device, works on it in a child process that may die at any moment, and
 * checks what survived. The driver writes each step's figure to a pipe after that step has
 * returned, so the reader can be behind the device by at most the one step under way. The check
 * opens the device again, reads the three figures back with the same helpers the driver starts
 * from, and allows each to be the last known one or its successor. The device is closed between
 * uses: the driver and the check each open it for themselves.
 */
#include "crash_device.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <optional>

#include "engine/launch.h"
#include "engine/refresh.h"
#include "model/home_data.h"
#include "model/placeholders.h"
#include "model/tab_set.h"
#include "model/xml.h"
#include "platform/files.h"
#include "platform/host/device.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "tests/support/temp_folder.h"

namespace tscrash {

namespace {

using platform::registry::Key;
using platform::registry::Root;

constexpr std::u16string_view kSavedSet = u"\\Application Data\\Home\\saved.xml";
constexpr std::u16string_view kLaunchSet = u"\\Application Data\\Home\\launch.xml";
constexpr std::u16string_view kProgram = u"\\Windows\\calendar.exe";
constexpr std::u16string_view kCounterKey = u"Software\\Crash";
constexpr std::u16string_view kCounter = u"Commits";

// Version n of the saved set: n % 5 + 1 groups, so that the file grows and shrinks.
void FillVersion(ts::CTabSet& set, long version) {
  // Version 4 makes five groups and version 5 just one, captioned v5-0, so a shorter file
  // regularly follows a longer one. SavedVersion reads the number back out of this caption, so the
  // two must change together.
  for (long g = 0; g <= version % 5; ++g) {
    ts::CTab& group = set.AddGroup();
    std::string caption = "v";
    caption.append(std::to_string(version)).append("-").append(std::to_string(g));
    group.caption = platform::text::FromUtf8(caption);
    ts::CShortcutInfo& record = group.AddRecord();
    record.target = u"\\Crash\\program.exe";  // no special folder: saved as it stands
    record.args = platform::text::FromUtf8(std::to_string(version));
  }
}

// Comparing the serialised text of two sets covers everything a set writes, without a comparison
// field by field.
std::u16string Text(const ts::CTabSet& set) {
  ts::XmlDocument doc;
  return set.WriteDocument(doc, ts::PlaceholderTable{}) ? ts::XmlSaveText(doc) : u"";
}

// The version the saved set holds: 0 for none, -1 for a file that is not a saved version.
long SavedVersion() {
  // No file yet counts as version 0, which makes the driver's first save version 1.
  if (platform::files::GetAttributes(kSavedSet) == platform::files::kInvalidAttributes) return 0;
  ts::CTabSet set;
  if (!set.LoadFile(kSavedSet, ts::PlaceholderTable{}) || set.groups.Count() == 0) return -1;
  // The caption v12-0 gives 12: the + 1 skips the v and strtol stops at the hyphen.
  const long version =
      std::strtol(platform::text::ToUtf8(set.groups.Get(0)->caption).c_str() + 1, nullptr, 10);
  // The first caption gives just the number; building that version anew and comparing it whole
  // finds a file that mixes two versions or lacks groups.
  ts::CTabSet expected;
  FillVersion(expected, version);
  return Text(set) == Text(expected) ? version : -1;
}

// A missing key or value reads as 0, the state before the first commit. Once a commit is known, a
// lost key therefore falls out of the range that CheckDevice allows.
long Commits() {
  uint32_t value = 0;
  const auto key = Key::Open(Root::CurrentUser, kCounterKey);
  return key && key->GetDword(kCounter, value) == platform::registry::Status::Ok ? value : 0;
}

// The shortcut the driver starts, with its use count read from the registry.
struct Launcher {
  // The home data comes first because loading takes its placeholders. The result of the load is
  // not looked at here; callers test Entry() for null.
  Launcher() {
    ts::AcquireHomeData();
    set.LoadFile(kLaunchSet, ts::HomeData()->placeholders);
    ts::RefreshGroupSet(set);
  }
  ~Launcher() { ts::ReleaseHomeData(); }
  ts::CShortcutEntry* Entry() const {
    const ts::CTab* group = set.groups.Count() ? set.groups.Get(0) : nullptr;
    return group && group->entries.Count() ? group->entries.Get(0) : nullptr;
  }
  ts::CTabSet set;
};

// A line such as "S 12" goes out in a single write. Writes this short are atomic on a pipe, so a
// kill leaves the whole line or none of it.
void Report(int fd, char step, long figure) {
  const std::string line = std::string(1, step) + " " + std::to_string(figure) + "\n";
  if (::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) ::_exit(3);
}

bool Fail(std::string& error, const std::string& what) {
  error = what;
  return false;
}

// figure is the last reported one or the next.
bool Within(long figure, long last) { return figure == last || figure == last + 1; }

bool HasLeftovers(const std::filesystem::path& folder) {
  std::error_code ec;
  for (std::filesystem::recursive_directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (it->path().filename().string().starts_with(".ts-replace-")) return true;
  }
  return false;
}

}  // namespace

std::filesystem::path MakeDevice() {
  const std::optional<std::filesystem::path> made = tstest::MakeTempFolder("tscrash");
  const std::filesystem::path folder = made.value_or(std::filesystem::path());
  std::string error;
  if (!made || !platform::device::Create(folder, platform::device::StockConfig(), true, &error) ||
      !platform::device::Open(folder, &error) ||
      !platform::files::ReplaceFile(kProgram, "program") ||
      !platform::files::ReplaceFile(
          kLaunchSet,
          "<tabset><tab caption='L'><shortcut target='\\Windows\\calendar.exe'/>"
          "</tab></tabset>")) {
    std::fprintf(stderr, "cannot make the device: %s\n", error.c_str());
    std::exit(2);
  }
  platform::device::Close();
  return folder;
}

void RunDriver(const std::filesystem::path& folder, int fd) {
  std::string error;
  // The driver runs in a forked child, so it leaves with _exit, which runs no exit handlers and
  // flushes no stdio buffers inherited from the parent.
  if (!platform::device::Open(folder, &error)) ::_exit(2);
  long version = SavedVersion();
  long commits = Commits();
  Launcher launcher;
  ts::CShortcutEntry* entry = launcher.Entry();
  if (version < 0 || !entry) ::_exit(2);
  // The parent starts its random delay when it reads this line, so the kill falls in the loop
  // below and not in the opening of the device.
  if (::write(fd, "ready\n", 6) != 6) ::_exit(3);
  for (;;) {
    ts::CTabSet set;
    set.name = u"saved";
    // The number rises before the save and is reported after it. A kill in between leaves the
    // device one ahead of the report, which Within allows.
    FillVersion(set, ++version);
    if (!set.SaveFile(kSavedSet, ts::PlaceholderTable{})) ::_exit(4);
    Report(fd, 'S', version);
    auto key = Key::Create(Root::CurrentUser, kCounterKey);
    if (!key || key->SetDword(kCounter, static_cast<uint32_t>(++commits)) !=
                    platform::registry::Status::Ok) {
      ::_exit(4);
    }
    Report(fd, 'R', commits);
    bool orderChanged = false;
    ts::LaunchEntry(*entry, orderChanged);
    Report(fd, 'L', entry->clickCount);
  }
}

bool ReadReports(int fd, Progress& progress, bool untilReady) {
  std::string line;
  char c = 0;
  // Reading byte by byte takes nothing beyond the "ready" line, so the reports behind it stay in
  // the pipe for the second call. A last line without its newline is dropped.
  while (::read(fd, &c, 1) == 1) {
    if (c != '\n') {
      line += c;
      continue;
    }
    if (line == "ready" && untilReady) return true;
    // "S 12" gives 12, read from behind the letter and the space. Later lines overwrite earlier
    // ones, so progress ends with the last figure of each kind.
    const long figure = line.size() > 2 ? std::strtol(line.c_str() + 2, nullptr, 10) : 0;
    if (line[0] == 'S') progress.saves = figure;
    if (line[0] == 'R') progress.commits = figure;
    if (line[0] == 'L') progress.starts = figure;
    line.clear();
  }
  return !untilReady;
}

bool CheckDevice(const std::filesystem::path& folder, Progress& committed, const Progress& reported,
                 std::string& error) {
  std::string openError;
  if (!platform::device::Open(folder, &openError)) return Fail(error, "no device: " + openError);
  struct Closer {
    // Closes the device on each return below. The launcher is declared later and so is destroyed
    // first, while the device is still open.
    ~Closer() { platform::device::Close(); }
  } closer;
  // Looked for after the open, so a temporary file that opening clears away does not count.
  if (HasLeftovers(folder)) return Fail(error, "a temporary file was left after the start");
  // A run killed before its first save reports 0 saves; the maximum then keeps the earlier figure.
  // With 7 committed and 0 reported, the device may hold 7 or 8.
  const Progress last{std::max(committed.saves, reported.saves),
                      std::max(committed.commits, reported.commits),
                      std::max(committed.starts, reported.starts)};
  const long version = SavedVersion();
  if (!Within(version, last.saves)) {
    return Fail(error, "saved set holds version " + std::to_string(version) + ", last saved " +
                           std::to_string(last.saves));
  }
  const long commits = Commits();
  if (!Within(commits, last.commits)) {
    return Fail(error, "registry holds " + std::to_string(commits) + ", last committed " +
                           std::to_string(last.commits));
  }
  const Launcher launcher;
  const ts::CShortcutEntry* entry = launcher.Entry();
  if (!entry || !Within(entry->clickCount, last.starts)) {
    return Fail(error, "use count " + std::to_string(entry ? entry->clickCount : -1) +
                           ", last started " + std::to_string(last.starts));
  }
  // Takes the device's figures and not the reported ones: if an unreported step 8 did land, the
  // next check must find 8 or 9, and 7 would be a loss.
  committed = {version, commits, entry->clickCount};
  return true;
}

}  // namespace tscrash
