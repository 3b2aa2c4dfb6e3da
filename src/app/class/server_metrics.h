// The server's counters in the Prometheus text format, for a scraper on
// the metrics listener (--metrics): requests by route, method and status,
// their latency, recordings, and refused recordings by their reason. Each
// process counts its own; the scraper adds them up.
#pragma once

#include <prometheus/counter.h>
#include <prometheus/family.h>
#include <prometheus/histogram.h>
#include <prometheus/registry.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tw::classroom {

class ServerMetrics {
 public:
  ServerMetrics();

  // `route` one of RouteOf's names; `seconds` nothing for a request that
  // was refused before it was routed.
  void Request(std::string_view route, std::string_view method, int status, std::optional<double> seconds);
  // A run recorded anew, or answered again for its key.
  void Recorded(bool repeated);
  // A recording refused: the refusal's code ("score-differs", "too-many", …).
  void Refused(std::string_view reason);

  // The exposition, as GET /metrics answers it.
  std::string Text() const;

 private:
  std::shared_ptr<prometheus::Registry> registry_;
  prometheus::Family<prometheus::Counter>& requests_;
  prometheus::Family<prometheus::Histogram>& latency_;
  prometheus::Family<prometheus::Counter>& recordings_;
  prometheus::Family<prometheus::Counter>& refusals_;
};

}  // namespace tw::classroom
