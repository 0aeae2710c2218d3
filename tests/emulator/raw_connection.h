// A connection to a server's port that sends exactly the bytes it is told, when it is told, and
// reads only when asked: the peer a careless or hostile program is.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>

namespace tstest {

class RawConnection {
 public:
  // receiveBuffer > 0 makes the kernel hold only about that much of what the server sends.
  explicit RawConnection(int port, int receiveBuffer = 0)
      : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
    if (receiveBuffer > 0) {
      setsockopt(socket_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~RawConnection() { close(socket_); }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool connected() const { return connected_; }
  // False once the server no longer takes what is sent.
  bool Send(std::string_view bytes) const {
    return send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
           static_cast<ssize_t>(bytes.size());
  }
  // Whether something (an answer, or the end) waits to be read within the time.
  bool ReadableWithin(std::chrono::milliseconds time) const {
    pollfd watched{socket_, POLLIN, 0};
    return poll(&watched, 1, static_cast<int>(time.count())) == 1;
  }
  // True when the server closed the connection within the time.
  bool ClosedWithin(std::chrono::milliseconds time) const {
    if (!ReadableWithin(time)) return false;
    char byte = 0;
    return recv(socket_, &byte, 1, 0) <= 0;
  }
  // What the server sends until it closes, at most limit bytes, waiting at most time for each.
  std::string Received(size_t limit, std::chrono::milliseconds time) const {
    std::string text;
    char block[16 * 1024];
    while (text.size() < limit && ReadableWithin(time)) {
      const ssize_t got = recv(socket_, block, sizeof block, 0);
      if (got <= 0) break;
      text.append(block, static_cast<size_t>(got));
    }
    return text;
  }

 private:
  int socket_;
  bool connected_ = false;
};

// "HTTP/1.1 413 Payload Too Large\r\n..." gives 413; 0 when the text is no answer.
inline int StatusOf(std::string_view answer) {
  constexpr std::string_view kHead = "HTTP/1.1 ";
  if (!answer.starts_with(kHead) || answer.size() < kHead.size() + 3) return 0;
  return std::stoi(std::string(answer.substr(kHead.size(), 3)));
}

// The body of a whole answer, what follows its header.
inline std::string_view BodyOf(std::string_view answer) {
  const size_t end = answer.find("\r\n\r\n");
  return end == std::string_view::npos ? std::string_view() : answer.substr(end + 4);
}

}  // namespace tstest
