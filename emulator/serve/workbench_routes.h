// The page's workbench: the band's files as one download, a group set file uploaded in place of
// its set's, and the band drawn at every screen size. Files are read and written on the phone's
// thread; the previews come from ScreenPreviews, which runs copies of the device.
#pragma once

#include <httplib.h>

#include "emulator/serve/phone_session.h"
#include "emulator/serve/screen_previews.h"

namespace tsemu {

// The upload's route, whose body is the file itself (see web_guard.h).
inline constexpr const char* kGroupSetUploadRoute = "/api/config";

class WorkbenchRoutes {
 public:
  // previews may be null: the server then shows none.
  WorkbenchRoutes(PhoneSession& session, ScreenPreviews* previews)
      : session_(session), previews_(previews) {}

  // GET /api/config.zip: the archive of tsemu export.
  void Download(httplib::Response& response);
  // POST /api/config?file=NAME.xml with the file as the body: checked, written, shown at once.
  void Upload(const httplib::Request& request, httplib::Response& response);
  // GET /api/preview?after=GENERATION&running=0|1: the previews once they differ from what the
  // page has, or after a while as they are.
  void Previews(const httplib::Request& request, httplib::Response& response);
  // GET /api/preview/WIDTHxHEIGHT.png
  void PreviewPng(const httplib::Request& request, httplib::Response& response);

 private:
  PhoneSession& session_;
  ScreenPreviews* previews_;
};

}  // namespace tsemu
