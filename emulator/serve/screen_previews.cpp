#include "emulator/serve/screen_previews.h"

#include <cstdio>

#include "emulator/serve/phone_tasks.h"
#include "emulator/workbench/band_files.h"
#include "platform/clock.h"
#include "platform/host/device.h"
#include "platform/text.h"

namespace tsemu {

namespace {

// How long the phone may take to reach a task between its keys.
constexpr auto kPhoneAnswerLimit = std::chrono::seconds(10);
// How long the worker rests between looks at a phone whose state keeps changing (its clock).
constexpr auto kLookInterval = std::chrono::milliseconds(200);

// Every byte of every band file, with its path: equal texts are equal configurations.
std::string FilesText(const std::vector<DeviceFile>& files) {
  std::string text;
  for (const DeviceFile& file : files) {
    text.append(platform::text::ToUtf8(file.path)).append(1, '\0');
    text.append(std::to_string(file.bytes.size())).append(1, '\0').append(file.bytes);
  }
  return text;
}

std::string ClockKeyOfNow() {
  const platform::clock::LocalTime time = platform::clock::GetLocalTime();
  char text[40];
  std::snprintf(text, sizeof text, "clock:%04d-%02d-%02dT%02d:%02d:%02d", time.year, time.month,
                time.day, time.hour, time.minute, time.second);
  return text;
}

struct CopyResult {
  bool copied = false;
  std::string files;
  std::string clockKey;
  std::string error;
};

}  // namespace

ScreenPreviews::ScreenPreviews(PhoneSession& session, std::filesystem::path program)
    : session_(session), program_(std::move(program)), latest_(std::make_shared<PreviewSet>()) {}

ScreenPreviews::~ScreenPreviews() { Stop(); }

void ScreenPreviews::Start() {
  worker_ = std::thread([this] { Work(); });
}

void ScreenPreviews::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  changed_.notify_all();
  if (worker_.joinable()) worker_.join();
}

std::shared_ptr<const PreviewSet> ScreenPreviews::Latest() const {
  std::lock_guard lock(mutex_);
  return latest_;
}

std::shared_ptr<const PreviewSet> ScreenPreviews::WaitForChange(
    uint64_t seen, bool sawRunning, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, timeout, [&] {
    return stopped_ || latest_->generation > seen || (latest_->running && !sawRunning);
  });
  return latest_;
}

void ScreenPreviews::Publish(std::shared_ptr<const PreviewSet> set) {
  {
    std::lock_guard lock(mutex_);
    latest_ = std::move(set);
  }
  changed_.notify_all();
}

// Looks at the band's files after each change of the phone: a key, a restart, an upload.
void ScreenPreviews::Work() {
  uint64_t seenVersion = 0;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      if (stopped_) return;
    }
    const auto snapshot = session_.WaitForChange(seenVersion, std::chrono::milliseconds(500));
    if (session_.Stopped()) return;
    if (!snapshot || snapshot->version == seenVersion) continue;
    seenVersion = snapshot->version;
    const auto began = std::chrono::steady_clock::now();
    const PreviewFolder work;
    std::string clockKey;
    if (!work.Path().empty() && CopyDeviceIfChanged(work.Path() / "device", clockKey)) {
      Render(work, clockKey, began);
    }
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, kLookInterval, [&] { return stopped_; });
  }
}

bool ScreenPreviews::CopyDeviceIfChanged(const std::filesystem::path& to, std::string& clockKey) {
  std::string error;
  const std::string last = lastFiles_;
  const std::optional<CopyResult> result = RunOnPhone<CopyResult>(
      session_,
      [to, last] {
        CopyResult result;
        std::vector<DeviceFile> files;
        if (ReadBandFiles(files, result.error)) {
          result.files = FilesText(files);
          result.clockKey = ClockKeyOfNow();
          if (result.files != last) {
            result.copied = platform::device::CopyTo(to, &result.error);
          }
        }
        return std::pair{result, std::optional<KeyStroke>()};
      },
      kPhoneAnswerLimit, error);
  // A phone that is busy (a reset installs the band) or stopping is asked again at its next change.
  if (!result) return false;
  // A failure is told once, not again at each change of the phone while it lasts.
  if (!result->error.empty() && result->error != Latest()->error) {
    auto failed = std::make_shared<PreviewSet>();
    failed->generation = Latest()->generation + 1;
    failed->error = result->error;
    Publish(failed);
  }
  if (!result->copied) return false;
  lastFiles_ = result->files;
  clockKey = result->clockKey;
  return true;
}

void ScreenPreviews::Render(const PreviewFolder& work, const std::string& clockKey,
                            std::chrono::steady_clock::time_point began) {
  std::shared_ptr<const PreviewSet> before = Latest();
  auto running = std::make_shared<PreviewSet>(*before);
  running->running = true;
  Publish(running);
  PreviewRun run;
  run.program = program_;
  run.clockKey = clockKey;
  auto done = std::make_shared<PreviewSet>();
  done->screens = RenderPreviews(work.Path() / "device", work.Path(), run);
  done->generation = before->generation + 1;
  done->seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  Publish(done);
}

}  // namespace tsemu
