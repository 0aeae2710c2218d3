// The pages' event streams: each gets the current state at once, then every change, and a comment
// now and then that keeps an idle connection open. A stream has one event on its way at a time: a
// change that comes meanwhile follows it as the latest state, so a slow page costs one event's
// memory, and a page that takes nothing for the write timeout is dropped. One thread, the
// server's, uses the streams.
#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <chrono>
#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "emulator/serve/phone_session.h"

namespace tsemu {

class EventStream;

class EventStreams {
 public:
  // headers: the lines every answer of the server carries, "Name: value\r\n" each.
  EventStreams(size_t cap, std::chrono::milliseconds writeTimeout, std::string headers);
  EventStreams(const EventStreams&) = delete;
  EventStreams& operator=(const EventStreams&) = delete;

  bool Full() const { return streams_.size() >= cap_; }
  // Makes the connection a stream that starts with latest (null before the phone's first).
  void Open(boost::asio::ip::tcp::socket socket, std::shared_ptr<const PhoneSnapshot> latest);
  void Publish(const std::shared_ptr<const PhoneSnapshot>& latest);
  void KeepAlive();
  void CloseAll();

 private:
  friend class EventStream;
  void Closed(const std::shared_ptr<EventStream>& stream) { streams_.erase(stream); }

  const size_t cap_;
  const std::chrono::milliseconds writeTimeout_;
  const std::string headers_;
  std::set<std::shared_ptr<EventStream>> streams_;
};

}  // namespace tsemu
