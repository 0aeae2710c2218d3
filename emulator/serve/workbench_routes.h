// The page's workbench: the band's files as one download, a group set file uploaded in place of
// its set's, and the band drawn at every screen size. Files are read and written on the phone's
// thread, and the previews come from ScreenPreviews, which runs copies of the device; the routes
// that wait for either answer after their wait, off the server's thread.
#pragma once

#include <vector>

#include "emulator/serve/phone_session.h"
#include "emulator/serve/screen_previews.h"
#include "emulator/serve/web_routes.h"

namespace tsemu {

// The upload's route, whose body is the file itself.
inline constexpr const char* kGroupSetUploadRoute = "/api/config";

// GET /api/config.zip: the archive of tsemu export.
// POST /api/config?file=NAME.xml with the file as the body: checked, written, shown at once.
// GET /api/preview?after=GENERATION&running=0|1: the previews once they differ from what the page
// has, or after a while as they are.
// GET /api/preview/WIDTHxHEIGHT.png
// previews may be null: the server then has no preview routes.
std::vector<WebRoute> WorkbenchRoutes(PhoneSession& session, ScreenPreviews* previews);

}  // namespace tsemu
