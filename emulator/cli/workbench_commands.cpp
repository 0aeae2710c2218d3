// export, import and preview: the band's files to and from a phone, and the band on every screen.
#include <fstream>
#include <iterator>

#include "emulator/cli/commands.h"
#include "emulator/workbench/band_files.h"
#include "emulator/workbench/config_archive.h"
#include "emulator/workbench/group_set_upload.h"
#include "emulator/workbench/screen_preview.h"
#include "platform/host/device.h"
#include "platform/text.h"

namespace tsemu {

namespace {

// Returns the exit code as well, so that a command can print its reason and leave in one
// statement.
int Failed(const std::string& error, Console console) {
  console.err << "tsemu: " << error << "\n";
  return kExitFailed;
}

// Replaces what the file held. The flush is part of the test because buffered bytes may fail to
// reach the disk only then; a file that did not open leaves the stream failed, and the result is
// false as well.
bool WriteHostFile(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out.flush());
}

// The device stays open only while its files are read or written. export and preview only read,
// so they may look at a device that a running phone owns: its saves replace whole files.
template <class Work>
bool WithDevice(const std::filesystem::path& device, platform::device::Access access,
                std::string& error, Work work) {
  // When Open fails, work does not run and error holds the reason from Open. Otherwise work has to
  // set error itself, through what it captures, before it returns false.
  if (!platform::device::Open(device, &error, access)) return false;
  const bool done = work();
  platform::device::Close();
  return done;
}

}  // namespace

// Only the reading happens with the device open; the archive is put together in memory and written
// after it has closed.
int Execute(const ExportCommand& command, Console console) {
  std::string error;
  std::vector<DeviceFile> files;
  if (!WithDevice(command.device, platform::device::Access::Reader, error,
                  [&] { return ReadBandFiles(files, error); })) {
    return Failed(error, console);
  }
  // Checked here because reading nothing is not an error to ReadBandFiles, and an archive without
  // files would be of no use.
  if (files.empty())
    return Failed(command.device.string() + " holds none of the band's files", console);
  const std::optional<std::string> archive = ArchiveOf(files, error);
  if (!archive) return Failed(error, console);
  if (!WriteHostFile(command.archive, *archive)) {
    return Failed("cannot write " + command.archive.string(), console);
  }
  console.out << "wrote " << command.archive.string() << " with " << files.size()
              << " files of the device:";
  for (const DeviceFile& file : files) console.out << " " << platform::text::ToUtf8(file.path);
  console.out << "\n";
  return kExitDone;
}

// The file is read and checked in full before the device is opened, so a faulty file is turned
// down without asking for owner access.
int Execute(const ImportCommand& command, Console console) {
  std::ifstream in(command.file, std::ios::binary);
  if (!in) return Failed("cannot read " + command.file.string(), console);
  // One byte past the limit is enough to tell a file that is too large.
  std::string bytes(kMaxGroupSetFileBytes + 1, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A file shorter than the buffer puts the stream in a failed state, which is the normal case
  // here, so gcount and not the state tells how much arrived.
  bytes.resize(static_cast<size_t>(in.gcount()));
  const std::string name = command.file.filename().string();
  std::string error;
  if (auto fault = GroupSetFileFault(name, bytes)) return Failed(name + ": " + *fault, console);
  // Set inside the lambda, whose result is has_value, so past the check below it can be read
  // without another test.
  std::optional<ReplacedGroupSet> replaced;
  if (!WithDevice(command.device, platform::device::Access::Owner, error, [&] {
        replaced = ReplaceGroupSetFile(name, bytes, error);
        return replaced.has_value();
      })) {
    return Failed(error, console);
  }
  console.out << "replaced " << platform::text::ToUtf8(replaced->path);
  if (!replaced->previous.empty()) {
    console.out << " (the previous file is " << platform::text::ToUtf8(replaced->previous) << ")";
  }
  console.out << "\n";
  return kExitDone;
}

// Renders from a copy of the device, which needs reader access only while the copy is made. One
// failed screen does not end the loop: the other pictures are still written, and the exit code
// tells that something was missing.
int Execute(const PreviewCommand& command, Console console) {
  const PreviewFolder work;
  if (work.Path().empty()) return Failed("cannot make a temporary folder", console);
  std::string error;
  const std::filesystem::path copy = work.Path() / "device";
  if (!WithDevice(command.device, platform::device::Access::Reader, error,
                  [&] { return platform::device::CopyTo(copy, &error); })) {
    return Failed(error, console);
  }
  std::error_code ec;
  // The error code is not looked at: if the folder could not be made, writing the pictures fails
  // below, and that message names the path.
  std::filesystem::create_directories(command.folder, ec);
  PreviewRun run;
  run.program = RunningProgram();
  int exit = kExitDone;
  for (const PreviewScreen& screen : RenderPreviews(copy, work.Path(), run)) {
    const std::filesystem::path png = command.folder / (ScreenName(screen) + ".png");
    if (!screen.error.empty()) {
      console.err << "tsemu: " << ScreenName(screen) << ": " << screen.error << "\n";
      exit = kExitFailed;
    } else if (!WriteHostFile(png, screen.png)) {
      console.err << "tsemu: cannot write " << png.string() << "\n";
      exit = kExitFailed;
    } else {
      console.out << "wrote " << png.string() << "\n";
    }
  }
  return exit;
}

}  // namespace tsemu
