/*
 * Turns web requests into calls on the phone's session. Reads are answered at once from the latest
 * snapshot, or with 503 before the first is published. Posts are parsed, refused with 400 and the
 * parser's reason if that fails, and otherwise queued for the phone, so their 202 means accepted,
 * not done. PhoneRoutes ties each method and path to its handler and body limit.
 */
#include "emulator/serve/phone_routes.h"

#include <string>

#include "emulator/serve/api_requests.h"
#include "emulator/serve/web_assets.h"

namespace tsemu {

namespace {

WebResponse Asset(const WebRequest& request) {
  const WebAsset* asset = FindWebAsset(request.path);
  return {200, std::string(asset->contentType), std::string(asset->body), {}};
}

// A part of the latest snapshot as the body.
WebResponse Latest(const PhoneSession& session, std::string PhoneSnapshot::*part,
                   const char* contentType) {
  // Holding the pointer keeps this snapshot alive while its part is copied, even if the phone
  // publishes a newer one meanwhile.
  const std::shared_ptr<const PhoneSnapshot> latest = session.Latest();
  if (!latest) return Refused(503, "the phone has not started yet");
  return {200, contentType, (*latest).*part, {}};
}

// The latest picture, encoded the first time a page asks for it.
WebResponse LatestPicture(const PhoneSession& session) {
  const std::shared_ptr<const PhoneSnapshot> latest = session.Latest();
  if (!latest) return Refused(503, "the phone has not started yet");
  return {200, "image/png", latest->picture->Png(), {}};
}

// 202 with the accepted body once the requests are queued.
WebResponse QueueFor(PhoneSession& session, std::vector<PhoneRequest> requests,
                     const nlohmann::json& accepted) {
  uint64_t number = 0;
  switch (session.Queue(std::move(requests), number)) {
    case QueueResult::Queued: {
      // The state's "requestsDone" reaches this number once the phone has carried them out.
      nlohmann::json reply = accepted;
      // With 5 requests queued so far, a batch of 3 is numbered 6 to 8 and the reply carries 8, so
      // reaching it means the whole batch is done.
      reply["requestNumber"] = number;
      return JsonResponse(202, reply);
    }
    case QueueResult::Full:
      // Nothing of the batch was queued, so the page can send it again whole.
      return Refused(429, "the phone has " + std::to_string(kMaxPendingRequests) +
                              " keys waiting; send more once it has taken them");
    case QueueResult::Stopped:
      // Leaves the switch for the 503 below: unlike a full queue, a stopped session does not take
      // requests again later.
      break;
  }
  return Refused(503, "the phone is stopping");
}

WebResponse Keys(PhoneSession& session, const WebRequest& request) {
  std::string error;
  std::optional<std::vector<PhoneRequest>> keys = ParseKeysRequest(request.body, error);
  if (!keys) return Refused(400, error);
  // Counted here because the next line moves the vector away.
  const size_t count = keys->size();
  return QueueFor(session, std::move(*keys), {{"queued", count}});
}

WebResponse Screen(PhoneSession& session, const WebRequest& request) {
  std::string error;
  const std::optional<ScreenSize> size = ParseScreenRequest(request.body, error);
  if (!size) return Refused(400, error);
  return QueueFor(session, {*size}, {{"restarting", true}});
}

WebResponse Reset(PhoneSession& session, const WebRequest& request) {
  std::string error;
  if (!ParseResetRequest(request.body, error)) return Refused(400, error);
  return QueueFor(session, {ResetDevice{}}, {{"resetting", true}});
}

}  // namespace

std::vector<WebRoute> PhoneRoutes(PhoneSession& session) {
  using enum WebMethod;
  // The handlers keep this pointer, so the session must outlive the returned routes.
  PhoneSession* phone = &session;
  return {
      {Get, "/", 0, Asset},
      {Get, "/phone.js", 0, Asset},
      {Get, "/phone.css", 0, Asset},
      {Get, "/favicon.svg", 0, Asset},
      {Get, "/workbench.js", 0, Asset},
      {Get, "/workbench.css", 0, Asset},
      {Get, "/api/screen.png", 0,
       [phone](const WebRequest&) { return LatestPicture(*phone); }},
      {Get, "/api/state", 0,
       [phone](const WebRequest&) {
         // The member pointer picks which string of the snapshot becomes the body.
         return Latest(*phone, &PhoneSnapshot::state, "application/json");
       }},
      {Post, "/api/keys", kMaxPostBytes, [phone](const WebRequest& r) { return Keys(*phone, r); }},
      {Post, "/api/screen", kMaxPostBytes,
       [phone](const WebRequest& r) { return Screen(*phone, r); }},
      {Post, "/api/reset", kMaxPostBytes,
       [phone](const WebRequest& r) { return Reset(*phone, r); }},
  };
}

}  // namespace tsemu
