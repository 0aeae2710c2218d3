// Work for the phone's thread, from a server thread that waits for its result: the server's threads
// never call the device themselves.
#pragma once

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "emulator/serve/phone_session.h"

namespace tsemu {

// work() gives its result and, optionally, a key for the phone to apply after it. nullopt, with
// the reason, when the phone is stopping, has too many requests waiting or did not get to the work
// within the limit; the work then either never runs or runs later with nobody waiting.
template <class Result, class Work>
std::optional<Result> RunOnPhone(PhoneSession& session, Work work, std::chrono::milliseconds limit,
                                 std::string& error) {
  auto promise = std::make_shared<std::promise<Result>>();
  std::future<Result> result = promise->get_future();
  DeviceTask task{[promise, work = std::move(work)]() mutable -> std::optional<KeyStroke> {
    std::pair<Result, std::optional<KeyStroke>> done = work();
    promise->set_value(std::move(done.first));
    return std::move(done.second);
  }};
  switch (session.Queue({std::move(task)})) {
    case QueueResult::Queued:
      break;
    case QueueResult::Full:
      error = "the phone has too many requests waiting; try again once it has taken them";
      return std::nullopt;
    case QueueResult::Stopped:
      error = "the phone is stopping";
      return std::nullopt;
  }
  if (result.wait_for(limit) != std::future_status::ready) {
    error = "the phone did not answer within " + std::to_string(limit.count()) + " ms";
    return std::nullopt;
  }
  try {
    return result.get();
  } catch (const std::future_error&) {  // the session stopped and dropped the task
    error = "the phone is stopping";
    return std::nullopt;
  }
}

}  // namespace tsemu
