#include "emulator/serve/phone_session.h"

namespace tsemu {

bool PhoneSession::Queue(std::vector<PhoneRequest> requests) {
  {
    std::lock_guard lock(mutex_);
    if (stopped_) return false;
    for (PhoneRequest& request : requests) requests_.push_back(std::move(request));
  }
  requestArrived_.notify_one();
  return true;
}

std::shared_ptr<const PhoneSnapshot> PhoneSession::Latest() const {
  std::lock_guard lock(mutex_);
  return latest_;
}

uint64_t PhoneSession::WaitForFrame(uint64_t seen, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  const auto frame = [&] { return latest_ ? latest_->frame : 0; };
  frameArrived_.wait_for(lock, timeout, [&] { return stopped_ || frame() > seen; });
  return frame();
}

void PhoneSession::Publish(std::shared_ptr<const PhoneSnapshot> snapshot) {
  bool newFrame = false;
  {
    std::lock_guard lock(mutex_);
    newFrame = !latest_ || snapshot->frame > latest_->frame;
    latest_ = std::move(snapshot);
  }
  if (newFrame) frameArrived_.notify_all();
}

std::optional<PhoneRequest> PhoneSession::NextRequest(
    std::chrono::steady_clock::time_point deadline) {
  std::unique_lock lock(mutex_);
  requestArrived_.wait_until(lock, deadline, [&] { return stopped_ || !requests_.empty(); });
  if (stopped_ || requests_.empty()) return std::nullopt;
  PhoneRequest request = std::move(requests_.front());
  requests_.pop_front();
  return request;
}

void PhoneSession::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    requests_.clear();
  }
  requestArrived_.notify_all();
  frameArrived_.notify_all();
}

bool PhoneSession::Stopped() const {
  std::lock_guard lock(mutex_);
  return stopped_;
}

}  // namespace tsemu
