#include "emulator/serve/workbench_routes.h"

#include <nlohmann/json.hpp>

#include "emulator/number_text.h"
#include "emulator/serve/phone_tasks.h"
#include "emulator/workbench/band_files.h"
#include "emulator/workbench/config_archive.h"
#include "emulator/workbench/group_set_upload.h"
#include "platform/files.h"
#include "platform/text.h"

namespace tsemu {

namespace {

using nlohmann::json;

constexpr auto kPhoneAnswerLimit = std::chrono::seconds(10);
// A page waits this long for a new preview before it asks again.
constexpr auto kPreviewWait = std::chrono::seconds(10);

void Reply(httplib::Response& response, int status, const json& body) {
  response.status = status;
  response.set_content(body.dump(), "application/json");
}

struct Answer {
  int status = 200;
  json body;
};

// Checked and written on the phone's thread; a file that is taken restarts the home screen, which
// loads every set from its file again, so the band shows the new set at once.
Answer ReplaceOnPhone(const std::string& fileName, const std::string& bytes) {
  if (auto fault = GroupSetFileFault(fileName, bytes)) {
    const int status = bytes.size() > kMaxGroupSetFileBytes ? 413 : 400;
    return {status, {{"error", fileName + ": " + *fault}}};
  }
  std::string error;
  const std::optional<ReplacedGroupSet> replaced = ReplaceGroupSetFile(fileName, bytes, error);
  if (!replaced) {
    const bool full = platform::files::LastError() == platform::files::kErrorDiskFull;
    return {full ? 507 : 500, {{"error", error}}};
  }
  return {200,
          {{"replaced", platform::text::ToUtf8(replaced->path)},
           {"previous", platform::text::ToUtf8(replaced->previous)}}};
}

uint64_t NumberParam(const httplib::Request& request, const char* name) {
  return ParseNumber<uint64_t>(request.get_param_value(name)).value_or(0);
}

json PreviewJson(const PreviewSet& set) {
  json screens = json::array();
  for (const PreviewScreen& screen : set.screens) {
    const std::string name = ScreenName(screen);
    screens.push_back({{"name", name},
                       {"width", screen.width},
                       {"height", screen.height},
                       {"error", screen.error},
                       {"url", screen.png.empty() ? ""
                                                  : "/api/preview/" + name + ".png?generation=" +
                                                        std::to_string(set.generation)}});
  }
  return {{"generation", set.generation},
          {"running", set.running},
          {"seconds", set.seconds},
          {"error", set.error},
          {"screens", screens}};
}

}  // namespace

void WorkbenchRoutes::Download(httplib::Response& response) {
  std::string error;
  const auto files = RunOnPhone<std::optional<std::vector<DeviceFile>>>(
      session_,
      [] {
        std::vector<DeviceFile> files;
        std::string error;
        const bool read = ReadBandFiles(files, error);
        return std::pair{read ? std::optional(std::move(files)) : std::nullopt,
                         std::optional<KeyStroke>()};
      },
      kPhoneAnswerLimit, error);
  if (!files) return Reply(response, 503, {{"error", error}});
  if (!*files || (*files)->empty()) {
    return Reply(response, 500, {{"error", "the band's files cannot be read"}});
  }
  const std::optional<std::string> archive = ArchiveOf(**files, error);
  if (!archive) return Reply(response, 500, {{"error", error}});
  response.set_header("Content-Disposition", "attachment; filename=\"tamsel-band-files.zip\"");
  response.set_content(*archive, "application/zip");
}

void WorkbenchRoutes::Upload(const httplib::Request& request, httplib::Response& response) {
  std::string error;
  const std::string fileName = request.get_param_value("file");
  const std::optional<Answer> answer = RunOnPhone<Answer>(
      session_,
      [fileName, bytes = request.body] {
        Answer answer = ReplaceOnPhone(fileName, bytes);
        return std::pair{
            answer, answer.status == 200 ? std::optional<KeyStroke>(RestartHome{}) : std::nullopt};
      },
      kPhoneAnswerLimit, error);
  if (!answer) return Reply(response, 503, {{"error", error}});
  Reply(response, answer->status, answer->body);
}

void WorkbenchRoutes::Previews(const httplib::Request& request, httplib::Response& response) {
  if (!previews_) return Reply(response, 404, {{"error", "this server draws no previews"}});
  const auto set = previews_->WaitForChange(NumberParam(request, "after"),
                                            NumberParam(request, "running") != 0, kPreviewWait);
  Reply(response, 200, PreviewJson(*set));
}

void WorkbenchRoutes::PreviewPng(const httplib::Request& request, httplib::Response& response) {
  if (!previews_) return Reply(response, 404, {{"error", "this server draws no previews"}});
  const auto set = previews_->Latest();
  const std::string name = request.matches[1];
  for (const PreviewScreen& screen : set->screens) {
    if (ScreenName(screen) == name && !screen.png.empty()) {
      return response.set_content(screen.png, "image/png");
    }
  }
  Reply(response, 404, {{"error", "no preview of the screen " + name + " yet"}});
}

}  // namespace tsemu
