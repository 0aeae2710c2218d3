/*
 * Hands requests from the server to the phone and snapshots back, all under one mutex. Queue wakes
 * NextRequest, and Publish wakes WaitForChange. Stop ends both waits for good, since nothing here
 * sets stopped_ back.
 */
#include "emulator/serve/phone_session.h"

namespace tsemu {

QueueResult PhoneSession::Queue(std::vector<PhoneRequest> requests, uint64_t& number) {
  {
    std::lock_guard lock(mutex_);
    if (stopped_) return QueueResult::Stopped;
    // The queue never holds more than the limit, so the subtraction cannot wrap: with 250 waiting,
    // 6 more fit and 7 are refused whole.
    if (requests.size() > kMaxPendingRequests - requests_.size()) return QueueResult::Full;
    for (PhoneRequest& request : requests) requests_.push_back(std::move(request));
    requestsQueued_ += requests.size();
    number = requestsQueued_;
  }
  // One wake is enough for a batch, since NextRequest checks the queue before it waits again.
  requestArrived_.notify_one();
  return QueueResult::Queued;
}

std::shared_ptr<const PhoneSnapshot> PhoneSession::Latest() const {
  std::lock_guard lock(mutex_);
  return latest_;
}

std::shared_ptr<const PhoneSnapshot> PhoneSession::WaitForChange(
    uint64_t seen, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, timeout,
                    [&] { return stopped_ || (latest_ && latest_->version > seen); });
  return latest_;
}

void PhoneSession::Publish(std::shared_ptr<const PhoneSnapshot> snapshot) {
  bool changed = false;
  {
    std::lock_guard lock(mutex_);
    changed = !latest_ || snapshot->version > latest_->version;
    // Replaced even when the version did not grow; only the wake depends on that.
    latest_ = std::move(snapshot);
  }
  if (changed) changed_.notify_all();
}

std::optional<PhoneRequest> PhoneSession::NextRequest(
    std::chrono::steady_clock::time_point deadline) {
  std::unique_lock lock(mutex_);
  requestArrived_.wait_until(lock, deadline, [&] { return stopped_ || !requests_.empty(); });
  if (stopped_ || requests_.empty()) return std::nullopt;
  PhoneRequest request = std::move(requests_.front());
  requests_.pop_front();
  ++requestsTaken_;
  return request;
}

uint64_t PhoneSession::RequestsTaken() const {
  std::lock_guard lock(mutex_);
  return requestsTaken_;
}

void PhoneSession::SetStartCommand(std::string command) {
  std::lock_guard lock(mutex_);
  startCommand_ = std::move(command);
}

std::string PhoneSession::StartCommand() const {
  std::lock_guard lock(mutex_);
  return startCommand_;
}

void PhoneSession::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    // Requests dropped here are never counted as taken, so RequestsTaken may stay below the last
    // number given out.
    requests_.clear();
  }
  requestArrived_.notify_all();
  changed_.notify_all();
}

bool PhoneSession::Stopped() const {
  std::lock_guard lock(mutex_);
  return stopped_;
}

}  // namespace tsemu
