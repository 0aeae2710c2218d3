/*
 * Answers the workbench's requests: the band's files as a zip, a group set file put in place of
 * its predecessor, and preview pictures with their state. Download and Upload hand a task to the
 * phone's thread through RunOnPhone and turn its result, or the lack of one, into a response. The
 * preview answers take what ScreenPreviews holds and do not use the session. WorkbenchRoutes
 * gathers these functions into a route table whose lambdas keep plain pointers, so the session and
 * the previews must outlive it.
 */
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

// Checked and written on the phone's thread; a file that is taken restarts the home screen, which
// loads every set from its file again, so the band shows the new set at once.
WebResponse ReplaceOnPhone(const std::string& fileName, const std::string& bytes) {
  if (auto fault = GroupSetFileFault(fileName, bytes)) {
    // A file over the size limit answers 413, any other fault 400.
    const int status = bytes.size() > kMaxGroupSetFileBytes ? 413 : 400;
    return Refused(status, fileName + ": " + *fault);
  }
  std::string error;
  const std::optional<ReplacedGroupSet> replaced = ReplaceGroupSetFile(fileName, bytes, error);
  if (!replaced) {
    // Asked right after the failed replacement, so that the error is still that of the write; a
    // full disk answers 507, other failures 500.
    const bool full = platform::files::LastError() == platform::files::kErrorDiskFull;
    return Refused(full ? 507 : 500, error);
  }
  return JsonResponse(200, {{"replaced", platform::text::ToUtf8(replaced->path)},
                            {"previous", platform::text::ToUtf8(replaced->previous)}});
}

uint64_t NumberParam(const WebRequest& request, const char* name) {
  // A parameter that is missing or not a number counts as 0, so a page that names no generation
  // asks for changes after 0.
  return ParseNumber<uint64_t>(QueryValue(request.query, name)).value_or(0);
}

json PreviewJson(const PreviewSet& set) {
  json screens = json::array();
  for (const PreviewScreen& screen : set.screens) {
    const std::string name = ScreenName(screen);
    // A screen without a picture gets an empty url. The generation makes the address differ from
    // set to set, as in "/api/preview/176x220.png?generation=7"; PreviewPng ignores it and gives
    // the latest picture.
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

WebResponse Download(PhoneSession& session) {
  std::string error;
  const auto files = RunOnPhone<std::optional<std::vector<DeviceFile>>>(
      session,
      [] {
        std::vector<DeviceFile> files;
        std::string error;
        const bool read = ReadBandFiles(files, error);
        // The pair holds the answer and a keystroke to follow it; reading changes nothing on the
        // phone, so the second is empty.
        return std::pair{read ? std::optional(std::move(files)) : std::nullopt,
                         std::optional<KeyStroke>()};
      },
      kPhoneAnswerLimit, error);
  // Two layers of optional: the outer one is empty when the phone gave no answer (503), the inner
  // one when it answered but could not read the files (500).
  if (!files) return Refused(503, error);
  if (!*files || (*files)->empty()) return Refused(500, "the band's files cannot be read");
  const std::optional<std::string> archive = ArchiveOf(**files, error);
  if (!archive) return Refused(500, error);
  return {200,
          "application/zip",
          *archive,
          {{"Content-Disposition", "attachment; filename=\"tamsel-band-files.zip\""}}};
}

WebResponse Upload(PhoneSession& session, const WebRequest& request) {
  std::string error;
  // The task holds its own copies of the name and the bytes, so it never refers to the request,
  // even if it runs after this function has given up waiting.
  const std::optional<WebResponse> answer = RunOnPhone<WebResponse>(
      session,
      [fileName = QueryValue(request.query, "file"), bytes = request.body] {
        WebResponse answer = ReplaceOnPhone(fileName, bytes);
        // Only a file that was written restarts the home screen; a refused one leaves the phone as
        // it is.
        return std::pair{
            answer, answer.status == 200 ? std::optional<KeyStroke>(RestartHome{}) : std::nullopt};
      },
      kPhoneAnswerLimit, error);
  if (!answer) return Refused(503, error);
  return *answer;
}

WebResponse Previews(const ScreenPreviews& previews, const WebRequest& request) {
  const auto set = previews.WaitForChange(NumberParam(request, "after"),
                                          NumberParam(request, "running") != 0, kPreviewWait);
  return JsonResponse(200, PreviewJson(*set));
}

WebResponse PreviewPng(const ScreenPreviews& previews, const std::string& name) {
  const auto set = previews.Latest();
  for (const PreviewScreen& screen : set->screens) {
    // A known screen whose picture is still empty falls through to the 404, just as an unknown
    // name does.
    if (ScreenName(screen) == name && !screen.png.empty())
      return {200, "image/png", screen.png, {}};
  }
  return Refused(404, "no preview of the screen " + name + " yet");
}

std::vector<WebRoute> PreviewRoutes(const ScreenPreviews& previews) {
  using enum WebMethod;
  const ScreenPreviews* drawn = &previews;
  std::vector<WebRoute> routes = {
      {Get, "/api/preview", 0,
       AnswerAfterWait{[drawn](const WebRequest& request) { return Previews(*drawn, request); }}},
  };
  // FindRoute compares whole paths and knows no patterns, so each screen gets a route of its own.
  // These answer on the server's thread, since PreviewPng takes the latest set without waiting for
  // a change.
  for (const PreviewScreen& screen : PreviewScreens()) {
    const std::string name = ScreenName(screen);
    routes.push_back({Get, "/api/preview/" + name + ".png", 0,
                      [drawn, name](const WebRequest&) { return PreviewPng(*drawn, name); }});
  }
  return routes;
}

}  // namespace

std::vector<WebRoute> WorkbenchRoutes(PhoneSession& session, ScreenPreviews* previews) {
  using enum WebMethod;
  PhoneSession* phone = &session;
  std::vector<WebRoute> routes = {
      {Get, "/api/config.zip", 0,
       AnswerAfterWait{[phone](const WebRequest&) { return Download(*phone); }}},
      // A group set file, as a phone or an editor keeps it.
      {Post,
       kGroupSetUploadRoute,
       kMaxGroupSetFileBytes,
       AnswerAfterWait{[phone](const WebRequest& r) { return Upload(*phone, r); }},
       {"application/xml", "text/xml"}},
  };
  // The file routes need only the session, so they are served without previews too.
  if (!previews) return routes;
  for (WebRoute& route : PreviewRoutes(*previews)) routes.push_back(std::move(route));
  return routes;
}

}  // namespace tsemu
