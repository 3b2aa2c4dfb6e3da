// What the server says of each request, in its log and its metrics: the
// kind of address asked for, and the address itself with every class code
// and teacher's token taken out. No log line ever holds a secret: the
// cookies and the query are never written, and the path only as redacted.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace tw::classroom {

// One of a few fixed names ("record", "score", "game", "teacher-chart", …),
// so that the metrics hold a bounded number of series.
std::string_view RouteOf(std::string_view path);

// "/c/{code}/api/runs", "/t/{token}", "/teacher/{code}/chart/3.png"; cut
// after 200 bytes.
std::string RedactedPath(std::string_view path);

// GET, HEAD or POST; anything else as "other".
std::string_view MethodOf(std::string_view method);

// One line of JSON, with its newline: {"time": …, "method": …, "path": …,
// "status": …, "ms": …}; without "ms" for a request that the HTTP library
// refused before it was routed.
std::string RequestLogLine(std::chrono::system_clock::time_point at, std::string_view method, std::string_view path,
                           int status, std::optional<double> milliseconds);

// A request that failed inside the server: {"time", "method", "path",
// "error"}. The error is the store's or the library's message, which names
// no value of the request.
std::string ErrorLogLine(std::chrono::system_clock::time_point at, std::string_view method, std::string_view path,
                         std::string_view error);

}  // namespace tw::classroom
