#include "app/class/rate_limiter.h"

#include <algorithm>
#include <cmath>

namespace tw::classroom {
namespace {

// Buckets that have filled up again say nothing; past this many addresses
// they are dropped, so that a stream of addresses cannot fill the memory.
constexpr std::size_t kManyAddresses = 10000;

}  // namespace

bool RateLimiter::Take(const std::string& address, Clock::time_point now, int& retryAfter) {
  if (burst_ <= 0) return true;
  std::lock_guard lock(lock_);
  if (buckets_.size() >= kManyAddresses) {
    std::erase_if(buckets_, [&](const auto& entry) {
      const double seconds = std::chrono::duration<double>(now - entry.second.at).count();
      return entry.second.level + seconds * perSecond_ >= burst_;
    });
  }
  const auto it = buckets_.try_emplace(address, Bucket{burst_, now}).first;
  Bucket& b = it->second;
  const double seconds = std::max(0.0, std::chrono::duration<double>(now - b.at).count());
  b.level = std::min(burst_, b.level + seconds * perSecond_);
  b.at = now;
  if (b.level >= 1) {
    b.level -= 1;
    return true;
  }
  retryAfter = perSecond_ > 0 ? std::max(1, static_cast<int>(std::ceil((1 - b.level) / perSecond_))) : 60;
  return false;
}

}  // namespace tw::classroom
