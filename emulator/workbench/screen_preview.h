// The band on every screen the phone is built with, drawn by copies of a device run headless: each
// copy gets its own screen size in its device.json and boots as `tsemu run COPY --shot` does, in a
// process of its own, so that the device itself is never touched. The copies live in a temporary
// folder that goes with the preview.
#pragma once

#include <array>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tsemu {

struct PreviewScreen {
  int width = 0;
  int height = 0;
  std::string png;    // empty when the copy drew nothing
  std::string error;  // why, then
};

// 176x220, 240x320 and 320x240, in that order.
std::vector<PreviewScreen> PreviewScreens();
// "176x220"
std::string ScreenName(const PreviewScreen& screen);

// A folder of its own under the host's temporary folder, removed with all it holds.
class PreviewFolder {
 public:
  PreviewFolder();
  ~PreviewFolder();
  PreviewFolder(const PreviewFolder&) = delete;
  PreviewFolder& operator=(const PreviewFolder&) = delete;
  // Empty when no folder could be made.
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Copies the folder of a device that no process has open to a new folder `to` (an open device is
// copied by platform::device::CopyTo, which leaves its registry's locks alone). False, with the
// reason, when it cannot.
bool CopyDeviceFolder(const std::filesystem::path& from, const std::filesystem::path& to,
                      std::string& error);

struct PreviewRun {
  std::filesystem::path program;  // tsemu
  // Every copy still running then is ended: a preview never keeps the host busy for long.
  std::chrono::milliseconds timeLimit = std::chrono::seconds(30);
  // The device's time to show, as a clock key ("clock:2005-06-01T09:00:00"); none: the copy's own.
  std::optional<std::string> clockKey;
};

// Boots a copy of the device folder `device` at each screen size, all at once, beside it in
// `work`, and gives their screens.
std::vector<PreviewScreen> RenderPreviews(const std::filesystem::path& device,
                                          const std::filesystem::path& work, const PreviewRun& run);

// The running program's own file, to start the copies with.
std::filesystem::path RunningProgram();

}  // namespace tsemu
