/*
 * Counts what the server does and renders the counts as text for a scraper. The constructor
 * registers four metric families in one registry, the recording methods pick a series in a family
 * by its labels and add to it, and Text collects the whole registry. The families belong to the
 * registry, and this class holds only references to them.
 */
#include "app/class/server_metrics.h"

#include <prometheus/text_serializer.h>

namespace tw::classroom {
namespace {

// From a cached file's millisecond to a chart drawn while the database
// restarts.
const prometheus::Histogram::BucketBoundaries kSeconds = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                          0.05,   0.1,   0.25,   0.5,   1,    2.5};

}  // namespace

// The registry must be built before the families that register in it; that holds because it is the
// first member declared.
ServerMetrics::ServerMetrics()
    : registry_(std::make_shared<prometheus::Registry>()),
      requests_(prometheus::BuildCounter()
                    .Name("talerwerk_class_requests_total")
                    .Help("HTTP requests answered, by route, method and status")
                    .Register(*registry_)),
      latency_(prometheus::BuildHistogram()
                   .Name("talerwerk_class_request_duration_seconds")
                   .Help("Time from a request read to its answer sent, by route")
                   .Register(*registry_)),
      recordings_(prometheus::BuildCounter()
                      .Name("talerwerk_class_recordings_total")
                      .Help("Runs recorded (result=recorded) and runs sent again and answered with their number "
                            "(result=repeated)")
                      .Register(*registry_)),
      refusals_(prometheus::BuildCounter()
                    .Name("talerwerk_class_refusals_total")
                    .Help("Runs sent and not recorded, by the refusal's code")
                    .Register(*registry_)) {
  // The series that a scraper looks for before anything has happened.
  recordings_.Add({{"result", "recorded"}});
  // Add creates a series at zero, and a later Add with the same labels returns that same series.
  recordings_.Add({{"result", "repeated"}});
}

void ServerMetrics::Request(std::string_view route, std::string_view method, int status,
                            std::optional<double> seconds) {
  // Every new combination of labels becomes a series kept in memory, so the route must be one of a
  // few names, not the raw path.
  requests_.Add({{"route", std::string(route)}, {"method", std::string(method)}, {"status", std::to_string(status)}})
      .Increment();
  // A request without a time is counted above but not here, so the histogram's count can be lower
  // than the counter's.
  if (seconds) latency_.Add({{"route", std::string(route)}}, kSeconds).Observe(*seconds);
}

void ServerMetrics::Recorded(bool repeated) {
  recordings_.Add({{"result", repeated ? "repeated" : "recorded"}}).Increment();
}

void ServerMetrics::Refused(std::string_view reason) { refusals_.Add({{"reason", std::string(reason)}}).Increment(); }

std::string ServerMetrics::Text() const { return prometheus::TextSerializer().Serialize(registry_->Collect()); }

}  // namespace tw::classroom
