#include "app/class/request_log.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

namespace tw::classroom {
namespace {

constexpr std::size_t kLongestLoggedPath = 200;

bool StartsWith(std::string_view s, std::string_view start) { return s.substr(0, start.size()) == start; }

// The path after "/c/CODE/" or "/teacher/CODE/", or nothing when the code
// is the path's last segment.
std::optional<std::string_view> AfterCode(std::string_view path, std::size_t prefix) {
  const std::size_t slash = path.find('/', prefix);
  if (slash == std::string_view::npos) return std::nullopt;
  return path.substr(slash + 1);
}

}  // namespace

std::string_view RouteOf(std::string_view path) {
  if (path == "/") return "start";
  if (path == "/join") return "join";
  if (path == "/healthz") return "health";
  if (StartsWith(path, "/t/")) return "teacher-link";
  if (StartsWith(path, "/teacher-files/")) return "teacher-files";
  if (StartsWith(path, "/c/")) {
    const auto rest = AfterCode(path, 3);
    if (!rest || !StartsWith(*rest, "api/")) return "game";
    const std::string_view api = rest->substr(4);
    if (api == "runs") return "record";
    if (api == "score") return "score";
    if (api == "class") return "class";
    if (StartsWith(api, "plot/")) return "plot";
    return "api-other";
  }
  if (StartsWith(path, "/teacher/")) {
    const auto rest = AfterCode(path, 9);
    if (!rest || rest->empty()) return "teacher-page";
    if (StartsWith(*rest, "chart/")) return "teacher-chart";
    return "teacher";
  }
  return "other";
}

std::string RedactedPath(std::string_view path) {
  std::string shown;
  if (StartsWith(path, "/t/")) {
    shown = "/t/{token}";
  } else if (StartsWith(path, "/c/") || StartsWith(path, "/teacher/")) {
    const std::size_t prefix = path[1] == 'c' ? 3 : 9;
    shown = std::string(path.substr(0, prefix)) + "{code}";
    if (const auto rest = AfterCode(path, prefix)) shown += "/" + std::string(*rest);
  } else {
    shown = std::string(path);
  }
  if (shown.size() > kLongestLoggedPath) shown = shown.substr(0, kLongestLoggedPath) + "…";
  return shown;
}

std::string_view MethodOf(std::string_view method) {
  if (method == "GET" || method == "HEAD" || method == "POST") return method;
  return "other";
}

namespace {

std::string Timestamp(std::chrono::system_clock::time_point at) {
  const auto since = at.time_since_epoch();
  const std::time_t seconds = std::chrono::duration_cast<std::chrono::seconds>(since).count();
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(since).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char time[40];
  const std::size_t n = std::strftime(time, sizeof time, "%Y-%m-%dT%H:%M:%S", &utc);
  std::snprintf(time + n, sizeof time - n, ".%03dZ", static_cast<int>(millis));
  return time;
}

std::string Dumped(const nlohmann::ordered_json& line) {
  // A path is whatever a client sent: bytes that are no UTF-8 are replaced.
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace

std::string RequestLogLine(std::chrono::system_clock::time_point at, std::string_view method, std::string_view path,
                           int status, std::optional<double> milliseconds) {
  nlohmann::ordered_json line = {
      {"time", Timestamp(at)}, {"method", MethodOf(method)}, {"path", RedactedPath(path)}, {"status", status}};
  if (milliseconds) line["ms"] = std::round(*milliseconds * 1000) / 1000;
  return Dumped(line);
}

std::string ErrorLogLine(std::chrono::system_clock::time_point at, std::string_view method, std::string_view path,
                         std::string_view error) {
  return Dumped(
      {{"time", Timestamp(at)}, {"method", MethodOf(method)}, {"path", RedactedPath(path)}, {"error", error}});
}

}  // namespace tw::classroom
