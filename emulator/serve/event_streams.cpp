#include "emulator/serve/event_streams.h"

#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <cstdio>
#include <optional>

namespace tsemu {

namespace net = boost::asio;

namespace {

// The whole state travels in the event, so a page needs no request of its own to show a change.
std::string StateEvent(const PhoneSnapshot& snapshot) {
  return "event: state\ndata: " + snapshot.state + "\n\n";
}

// Room in the kernel for a few events: a page that stops reading fills it soon, and its stream's
// next write then waits out the timeout, where a large buffer would hide it for many changes.
constexpr int kSendBufferBytes = 16 * 1024;

std::string Chunk(const std::string& text) {
  char size[20];
  std::snprintf(size, sizeof size, "%zx\r\n", text.size());
  return size + text + "\r\n";
}

}  // namespace

class EventStream : public std::enable_shared_from_this<EventStream> {
 public:
  EventStream(EventStreams& owner, net::ip::tcp::socket socket)
      : owner_(owner), socket_(std::move(socket)), writeTimer_(socket_.get_executor()) {}

  void Start(const std::string& headers, const std::shared_ptr<const PhoneSnapshot>& latest) {
    WatchForClose();
    // A page that lost the server (a restart of tsemu, say) tries again after a second.
    std::string first = "retry: 1000\n";
    if (latest) {
      first += StateEvent(*latest);
      sentVersion_ = latest->version;
    } else {
      first += ": the phone has not started yet\n\n";
    }
    Write("HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nTransfer-Encoding: chunked\r\n" +
          headers + "\r\n" + Chunk(first));
  }

  void Publish(const std::shared_ptr<const PhoneSnapshot>& latest) {
    if (sentVersion_ && latest->version <= *sentVersion_) return;
    if (writing_) {
      pending_ = latest;
      return;
    }
    sentVersion_ = latest->version;
    Write(Chunk(StateEvent(*latest)));
  }

  void KeepAlive() {
    if (!writing_) Write(Chunk(": keep-alive\n\n"));
  }

  void Close() {
    boost::system::error_code ignored;
    socket_.shutdown(net::ip::tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
    writeTimer_.cancel();
  }

 private:
  void Write(std::string text) {
    writing_ = true;
    sending_ = std::move(text);
    writeTimer_.expires_after(owner_.writeTimeout_);
    writeTimer_.async_wait([self = shared_from_this()](boost::system::error_code error) {
      if (!error) self->Drop();  // the page took nothing for the whole timeout
    });
    net::async_write(socket_, net::buffer(sending_),
                     [self = shared_from_this()](boost::system::error_code error, size_t) {
                       self->Written(error);
                     });
  }

  void Written(boost::system::error_code error) {
    writeTimer_.cancel();
    writing_ = false;
    if (error) return Drop();
    if (std::shared_ptr<const PhoneSnapshot> next = std::move(pending_)) Publish(next);
  }

  // A page sends nothing on its stream: a read ends only when it went away, and ends the stream.
  void WatchForClose() {
    socket_.async_read_some(net::buffer(discard_),
                            [self = shared_from_this()](boost::system::error_code error, size_t) {
                              if (error) return self->Drop();
                              self->WatchForClose();
                            });
  }

  void Drop() {
    if (std::exchange(dropped_, true)) return;
    Close();
    owner_.Closed(shared_from_this());
  }

  EventStreams& owner_;
  net::ip::tcp::socket socket_;
  net::steady_timer writeTimer_;
  std::string sending_;
  std::optional<uint64_t> sentVersion_;
  std::shared_ptr<const PhoneSnapshot> pending_;
  bool writing_ = false;
  bool dropped_ = false;
  char discard_[256];
};

EventStreams::EventStreams(size_t cap, std::chrono::milliseconds writeTimeout, std::string headers)
    : cap_(cap), writeTimeout_(writeTimeout), headers_(std::move(headers)) {}

void EventStreams::Open(net::ip::tcp::socket socket, std::shared_ptr<const PhoneSnapshot> latest) {
  boost::system::error_code ignored;
  socket.set_option(net::socket_base::send_buffer_size(kSendBufferBytes), ignored);
  auto stream = std::make_shared<EventStream>(*this, std::move(socket));
  streams_.insert(stream);
  stream->Start(headers_, latest);
}

void EventStreams::Publish(const std::shared_ptr<const PhoneSnapshot>& latest) {
  for (const std::shared_ptr<EventStream>& stream : streams_) stream->Publish(latest);
}

void EventStreams::KeepAlive() {
  for (const std::shared_ptr<EventStream>& stream : streams_) stream->KeepAlive();
}

void EventStreams::CloseAll() {
  for (const std::shared_ptr<EventStream>& stream : streams_) stream->Close();
  streams_.clear();
}

}  // namespace tsemu
