// The device of the kill -9 campaign, the driver that works on it, and the check after each kill.
#pragma once

#include <filesystem>
#include <string>

namespace tscrash {

// Steps reported as done, counted from the device's first start.
struct Progress {
  long saves = 0;    // version of the last saved group set
  long commits = 0;  // last registry value committed
  long starts = 0;   // use count of the started shortcut
};

// A new device in a temporary folder with what the driver needs; closed again.
std::filesystem::path MakeDevice();

// Opens the device and works on it for ever, writing "ready" and then a line for each step done
// to fd. It takes up the numbering from what the device holds.
[[noreturn]] void RunDriver(const std::filesystem::path& folder, int fd);

// Reads the driver's lines into progress: up to "ready" when untilReady, else to the end. False
// when the end came before the "ready" that was waited for.
bool ReadReports(int fd, Progress& progress, bool untilReady);

// Opens the device as its next start does and checks it against what was committed before and
// what the driver reported since: each figure is the last one reported or the one after it (the
// step under way when the driver was killed). committed takes the figures the device holds.
bool CheckDevice(const std::filesystem::path& folder, Progress& committed, const Progress& reported,
                 std::string& error);

}  // namespace tscrash
