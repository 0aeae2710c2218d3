// The band as it is now at every screen size, for the page: each time the band's files change, the
// phone's thread copies the device folder while it holds still, and copies of it run headless at
// 176x220, 240x320 and 320x240 in processes of their own (emulator/workbench/screen_preview.h).
// One preview runs at a time, on a thread of its own; a change that comes meanwhile starts the
// next one when it ends. The served phone is never disturbed beyond the copy.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "emulator/serve/phone_session.h"
#include "emulator/workbench/screen_preview.h"

namespace tsemu {

struct PreviewSet {
  uint64_t generation = 0;  // grows by one with each preview that ended
  bool running = false;     // a newer one is being drawn
  double seconds = 0;       // how long the last one took, from the change to its screens
  std::string error;        // why the last one has no screens at all
  std::vector<PreviewScreen> screens;
};

class ScreenPreviews {
 public:
  // program: the tsemu that runs the copies.
  ScreenPreviews(PhoneSession& session, std::filesystem::path program);
  ~ScreenPreviews();
  ScreenPreviews(const ScreenPreviews&) = delete;
  ScreenPreviews& operator=(const ScreenPreviews&) = delete;

  // Draws the first preview, then a new one after each change of the band's files, until Stop.
  void Start();
  void Stop();

  std::shared_ptr<const PreviewSet> Latest() const;
  // Waits until a preview newer than the generation seen ends (or one starts running, when
  // none was running), the previews stop or the timeout passes; gives the latest.
  std::shared_ptr<const PreviewSet> WaitForChange(uint64_t seen, bool sawRunning,
                                                  std::chrono::milliseconds timeout) const;

 private:
  void Work();
  // The band's files as they are now, read on the phone's thread, and a copy of the device when
  // they differ from those of the last preview. False when nothing changed or the phone is gone.
  bool CopyDeviceIfChanged(const std::filesystem::path& to, std::string& clockKey);
  void Render(const PreviewFolder& work, const std::string& clockKey,
              std::chrono::steady_clock::time_point began);
  void Publish(std::shared_ptr<const PreviewSet> set);

  PhoneSession& session_;
  std::filesystem::path program_;
  std::thread worker_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::shared_ptr<const PreviewSet> latest_;
  bool stopped_ = false;
  std::string lastFiles_;  // the worker's: the band's files of the last preview
};

}  // namespace tsemu
