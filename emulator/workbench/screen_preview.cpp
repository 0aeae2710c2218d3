/*
 * Draws a device's screen at several sizes by running the emulator on copies of the device folder.
 * RenderPreviews makes a copy for each size, sets the size in its device.json and starts a process
 * on it; AwaitAll then waits for them together, and the screenshots are read back. Each screen
 * holds its own picture or error, so one failure does not stop the others. PreviewFolder can
 * provide the temporary folder for this work and removes it when destroyed.
 */
#include "emulator/workbench/screen_preview.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <thread>

extern char** environ;

namespace tsemu {

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as empty, which the callers treat as a failure of their own.
std::string ReadHostFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the copy's tsemu said, without its name: the caller names the copy.
std::string FirstLineOf(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  if (line.starts_with("tsemu: ")) line.erase(0, 7);
  return line;
}

// The copy boots at the new size, as the served phone does after a change of screen size.
bool SetScreen(const fs::path& device, const PreviewScreen& screen, std::string& error) {
  const fs::path config = device / "device.json";
  // With exceptions turned off, broken JSON gives a value that is no object. The other settings of
  // the file are kept.
  nlohmann::json json = nlohmann::json::parse(ReadHostFile(config), nullptr, false);
  if (!json.is_object()) {
    error = "cannot read " + config.string();
    return false;
  }
  json["screenWidth"] = screen.width;
  json["screenHeight"] = screen.height;
  std::ofstream out(config, std::ios::trunc);
  out << json.dump(2) << "\n";
  // The flush brings out errors still waiting in the buffer, and it also fails when the file did
  // not open.
  if (!out.flush()) error = "cannot write " + config.string();
  return static_cast<bool>(out);
}

// One running copy. `screen` points into the vector of RenderPreviews, which must not grow
// meanwhile. `pid` is -1 when nothing was started, and `ended` means the process has been waited
// for, after which its number must not be used again.
struct Copy {
  PreviewScreen* screen;
  fs::path folder;
  pid_t pid = -1;
  bool ended = false;
};

pid_t Start(const PreviewRun& run, const Copy& copy) {
  const std::string errFile = (copy.folder / "stderr").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  // Errors go to a file, so no pipe can fill up and block the copy while nobody reads it; AwaitAll
  // takes the message from there.
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  std::vector<std::string> args{"tsemu", "run", (copy.folder / "device").string(), "--shot",
                                (copy.folder / "screen.png").string()};
  if (run.clockKey) args.insert(args.end(), {"--keys", *run.clockKey});
  std::vector<char*> argv;
  // The pointers lead into the strings of `args`, so that list must be complete before this loop.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  // On failure posix_spawn may leave any value in `pid`, hence the reset.
  if (posix_spawn(&pid, run.program.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
    pid = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Waits for every copy until the time limit, then ends those still running.
void AwaitAll(std::vector<Copy>& copies, std::chrono::milliseconds limit) {
  const auto giveUpAt = std::chrono::steady_clock::now() + limit;
  for (;;) {
    bool running = false;
    for (Copy& copy : copies) {
      if (copy.ended || copy.pid < 0) continue;
      int status = 0;
      // With WNOHANG the call returns 0 at once while the copy still runs, so one slow copy does
      // not hold up the check of the others.
      if (waitpid(copy.pid, &status, WNOHANG) == copy.pid) {
        copy.ended = true;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
          copy.screen->error = FirstLineOf(ReadHostFile(copy.folder / "stderr"));
          if (copy.screen->error.empty()) copy.screen->error = "the copy of the device failed";
        }
      } else {
        running = true;
      }
    }
    if (!running) return;
    // Tested after a full pass, so a copy that ended just before the limit still counts. The limit
    // covers all copies together.
    if (std::chrono::steady_clock::now() >= giveUpAt) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  for (Copy& copy : copies) {
    if (copy.ended || copy.pid < 0) continue;
    kill(copy.pid, SIGKILL);
    // This wait may block, but only briefly after SIGKILL. It clears the dead process and makes
    // sure that it no longer writes to its folder.
    waitpid(copy.pid, nullptr, 0);
    copy.ended = true;
    copy.screen->error =
        "the copy of the device did not finish within " + std::to_string(limit.count()) + " ms";
  }
}

}  // namespace

std::vector<PreviewScreen> PreviewScreens() {
  std::vector<PreviewScreen> screens(3);
  for (size_t i = 0; i < screens.size(); ++i) {
    screens[i].width = i == 0 ? 176 : i == 1 ? 240 : 320;
    screens[i].height = i == 0 ? 220 : i == 1 ? 320 : 240;
  }
  return screens;
}

std::string ScreenName(const PreviewScreen& screen) {
  return std::to_string(screen.width) + "x" + std::to_string(screen.height);
}

PreviewFolder::PreviewFolder() {
  std::error_code ec;
  std::string pattern = (fs::temp_directory_path(ec) / "tsemu-preview-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so `pattern` then holds the real name. After a
  // failure path_ stays empty and the destructor removes nothing.
  if (!ec && mkdtemp(pattern.data())) path_ = pattern;
}

PreviewFolder::~PreviewFolder() {
  std::error_code ec;
  if (!path_.empty()) fs::remove_all(path_, ec);
}

bool CopyDeviceFolder(const fs::path& from, const fs::path& to, std::string& error) {
  std::error_code ec;
  // This creates `to` but not its parent folder, which must exist already.
  fs::copy(from, to, fs::copy_options::recursive, ec);
  if (ec) error = "cannot copy the device " + from.string() + ": " + ec.message();
  return !ec;
}

std::vector<PreviewScreen> RenderPreviews(const fs::path& device, const fs::path& work,
                                          const PreviewRun& run) {
  std::vector<PreviewScreen> screens = PreviewScreens();
  std::vector<Copy> copies;
  for (PreviewScreen& screen : screens) {
    Copy copy{&screen, work / ScreenName(screen)};
    std::error_code ec;
    fs::create_directories(copy.folder, ec);
    if (!CopyDeviceFolder(device, copy.folder / "device", screen.error) ||
        !SetScreen(copy.folder / "device", screen, screen.error)) {
      // A copy that could not be prepared is left out of `copies`; its error is already in
      // `screens`, which is what the caller gets.
      continue;
    }
    copy.pid = Start(run, copy);
    if (copy.pid < 0) screen.error = "cannot start " + run.program.string();
    copies.push_back(copy);
  }
  AwaitAll(copies, run.timeLimit);
  for (const Copy& copy : copies) {
    if (!copy.screen->error.empty()) continue;
    copy.screen->png = ReadHostFile(copy.folder / "screen.png");
    // A copy may end without an error and still leave no picture, so an empty file counts as a
    // failure too.
    if (copy.screen->png.empty()) copy.screen->error = "the copy of the device drew nothing";
  }
  return screens;
}

fs::path RunningProgram() {
  std::error_code ec;
  // Linux keeps this link to the running executable; the path is empty when it cannot be read.
  return fs::read_symlink("/proc/self/exe", ec);
}

}  // namespace tsemu
