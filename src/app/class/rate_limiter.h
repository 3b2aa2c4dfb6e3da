// How many recordings one client address may send: a bucket per address
// that holds `burst` recordings and fills at `perMinute`, so that a whole
// class behind one address may record at once, but no one address floods
// the server. The buckets live in this process only.
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace tw::classroom {

class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  // burst 0 lets everything pass.
  RateLimiter(double burst, double perMinute) : burst_(burst), perSecond_(perMinute / 60.0) {}

  // True when the address may go on; takes one from its bucket. Otherwise
  // `retryAfter` says in how many seconds one is there again.
  bool Take(const std::string& address, Clock::time_point now, int& retryAfter);

 private:
  struct Bucket {
    double level;
    Clock::time_point at;
  };
  double burst_;
  double perSecond_;
  std::mutex lock_;
  std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace tw::classroom
