#include "app/class/class_server.h"

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <unordered_map>

#include "app/class/request_log.h"
#include "app/class/secrets.h"
#include "app/class/server_context.h"
#include "app/class/teacher_files.h"
#include "app/class/teacher_pages.h"

namespace tw::classroom {
namespace {

// Larger than any request the server answers: an archive is a few
// kilobytes, and its submission with the name stays under this.
constexpr std::size_t kLargestBody = 16 * 1024;
// A connection that brings its request no faster than this is dropped.
constexpr int kReadSeconds = 5;
constexpr int kWriteSeconds = 10;
// Connections waiting to be accepted: a class that starts at once must not
// find the door shut.
constexpr int kBacklog = 1024;

constexpr const char* kPlainPolicy =
    "default-src 'none'; img-src 'self'; style-src 'self'; base-uri 'none'; form-action 'self'; frame-ancestors 'none'";
constexpr const char* kTeacherPolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; base-uri 'none'; form-action 'self';"
    " frame-ancestors 'none'";
// The web build compiles its program in the browser.
constexpr const char* kGamePolicy =
    "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; img-src 'self' data: blob:;"
    " connect-src 'self'; object-src 'none'; base-uri 'none'; form-action 'self'; frame-ancestors 'none'";

bool StartsWith(std::string_view s, std::string_view start) { return s.substr(0, start.size()) == start; }

// httplib's server, with a listening queue that takes a class at once.
class Listener : public httplib::Server {
 public:
  void Widen(int backlog) {
    if (::listen(svr_sock_, backlog) != 0) throw std::runtime_error("cannot listen with a longer queue");
  }
};

std::string JoinPage() {
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>TALERWERK class</title>\n"
         "<link rel=\"stylesheet\" href=\"/teacher-files/teacher.css\">\n</head>\n<body>\n<main>\n"
         "<h1>TALERWERK</h1>\n<form method=\"get\" action=\"/join\">\n"
         "<p><label>Your class's code <input name=\"code\" autocomplete=\"off\" spellcheck=\"false\" required></label>\n"
         "<button type=\"submit\">Play</button></p>\n</form>\n</main>\n</body>\n</html>\n";
}

// httplib compresses with brotli at its slowest setting whenever a browser
// accepts it: over a second of a core for a megabyte of page, and a client
// could ask for that at will. Answers go out with gzip at most, and an
// answer that is compressed already (a copy the site's build made) not
// again. The request is httplib's own object, not a constant one, and the
// encoding is chosen from it after the handler.
void GzipAtMost(const httplib::Request& req, const httplib::Response& res) {
  const std::string accepted = req.get_header_value("Accept-Encoding");
  auto& headers = const_cast<httplib::Request&>(req).headers;
  headers.erase("Accept-Encoding");
  if (res.has_header("Content-Encoding")) return;
  if (accepted.find("gzip") != std::string::npos) headers.emplace("Accept-Encoding", "gzip");
}

void Route(ServerContext& ctx, const httplib::Request& req, httplib::Response& res);

void Dispatch(ServerContext& ctx, const httplib::Request& req, httplib::Response& res) {
  Route(ctx, req, res);
  GzipAtMost(req, res);
}

void Route(ServerContext& ctx, const httplib::Request& req, httplib::Response& res) {
  const std::string_view path = req.path;
  if (StartsWith(path, "/c/")) {
    const std::string_view rest = path.substr(3);
    const std::size_t slash = rest.find('/');
    const std::string_view code = rest.substr(0, slash);
    const auto normal = NormalizeClassCode(code);
    if (!normal) return SendHtml(res, 404, MessagePage("No such class", "There is no class with this code.", "/", "Type the code"));
    // The page's own files are named relative to the class's address.
    if (slash == std::string_view::npos || *normal != code)
      return SendRedirect(res, "/c/" + *normal + "/" + std::string(slash == std::string_view::npos ? "" : rest.substr(slash + 1)), 301);
    return HandleStudent(ctx, req, res, code, rest.substr(slash + 1));
  }
  if (StartsWith(path, "/t/")) return HandleTeacherLink(ctx, req, res, path.substr(3));
  if (StartsWith(path, "/teacher/")) {
    const std::string_view rest = path.substr(9);
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return SendRedirect(res, std::string(path) + "/", 301);
    return HandleTeacher(ctx, req, res, rest.substr(0, slash), rest.substr(slash + 1));
  }
  if (req.method != "GET" && req.method != "HEAD") {
    res.set_header("Allow", "GET, HEAD");
    return SendRefusal(res, 405, "method", "this address is only read");
  }
  if (StartsWith(path, "/teacher-files/")) {
    if (const auto file = TeacherFile(path.substr(15))) {
      SendBytes(res, 200, std::string(file->content), std::string(file->type));
      res.headers.erase("Cache-Control");
      res.set_header("Cache-Control", "no-cache");
      return;
    }
  } else if (path == "/healthz") {
    // For the proxy in front: this process answers, and its database does.
    try {
      ctx.store.Ping();
    } catch (const std::exception&) {
      return SendJson(res, 503, nlohmann::json{{"status", "unavailable"}});
    }
    return SendJson(res, 200, nlohmann::json{{"status", "ok"}});
  } else if (path == "/") {
    return SendHtml(res, 200, JoinPage());
  } else if (path == "/join") {
    const auto code = NormalizeClassCode(req.get_param_value("code"));
    if (code && ctx.store.ClassByCode(*code)) return SendRedirect(res, "/c/" + *code + "/");
    return SendHtml(res, 404, MessagePage("No such class", "There is no class with this code. Check it with your teacher.",
                                          "/", "Type it again"));
  }
  SendHtml(res, 404, MessagePage("Not found", "There is nothing at this address.", "/", "The start page"));
}

// One line to the standard error, in one write: the lines of requests
// answered at once on many threads never run into each other.
void WriteLog(const std::string& line) {
  [[maybe_unused]] const ssize_t written = ::write(2, line.data(), line.size());
}

}  // namespace

struct ClassServer::Impl {
  Impl(ClassStore& store, const SiteFiles& site, ServerOptions options)
      : ctx{store, site, options, RateLimiter(options.recordBurst, options.recordPerMinute), metrics} {}
  ServerMetrics metrics;
  ServerContext ctx;
  Listener http;
  Listener metricsHttp;
  std::optional<int> metricsPort;
  // When each request under way was routed, for its log line: httplib
  // hands one request object to the routing and then to the logger.
  std::mutex startsLock;
  std::unordered_map<const httplib::Request*, std::chrono::steady_clock::time_point> starts;
};

ClassServer::ClassServer(ClassStore& store, const SiteFiles& site, ServerOptions options)
    : impl_(std::make_unique<Impl>(store, site, options)) {
  Impl& impl = *impl_;
  Listener& http = impl.http;
  ServerContext& ctx = impl.ctx;
  const int threads = std::max(1, options.threads);
  http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
  http.set_payload_max_length(kLargestBody);
  http.set_read_timeout(kReadSeconds, 0);
  http.set_write_timeout(kWriteSeconds, 0);
  http.set_keep_alive_timeout(options.keepAliveSeconds);
  http.set_keep_alive_max_count(1000);
  http.set_tcp_nodelay(true);
  const auto handler = [&ctx](const httplib::Request& req, httplib::Response& res) { Dispatch(ctx, req, res); };
  http.Get(".*", handler);
  http.Post(".*", handler);
  http.set_pre_routing_handler([&impl](const httplib::Request& req, httplib::Response&) {
    std::lock_guard lock(impl.startsLock);
    impl.starts[&req] = std::chrono::steady_clock::now();
    return httplib::Server::HandlerResponse::Unhandled;
  });
  http.set_logger([&impl](const httplib::Request& req, const httplib::Response& res) {
    std::optional<double> seconds;
    {
      std::lock_guard lock(impl.startsLock);
      if (const auto it = impl.starts.find(&req); it != impl.starts.end()) {
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - it->second).count();
        impl.starts.erase(it);
      }
    }
    impl.metrics.Request(RouteOf(req.path), MethodOf(req.method), res.status, seconds);
    WriteLog(RequestLogLine(std::chrono::system_clock::now(), req.method, req.path, res.status,
                            seconds ? std::optional(*seconds * 1000) : std::nullopt));
  });
  http.set_exception_handler([&impl](const httplib::Request& req, httplib::Response& res, std::exception_ptr e) {
    std::string what = "unknown";
    try {
      if (e) std::rethrow_exception(e);
    } catch (const std::exception& ex) {
      what = ex.what();
    } catch (...) {
    }
    WriteLog(ErrorLogLine(std::chrono::system_clock::now(), req.method, req.path, what));
    if (RouteOf(req.path) == "record") impl.metrics.Refused("server");
    res = httplib::Response();
    SendRefusal(res, 500, "server", "the server could not answer this request; nothing was changed");
    GzipAtMost(req, res);
  });
  http.set_error_handler([&impl](const httplib::Request& req, httplib::Response& res) {
    if (!res.body.empty()) return;
    const int status = res.status;
    if (status == 413 && RouteOf(req.path) == "record") impl.metrics.Refused("too-large");
    if (status == 413) return SendRefusal(res, 413, "too-large", "the request is larger than any the server takes");
    if (status == 404) return SendHtml(res, 404, MessagePage("Not found", "There is nothing at this address.", "/", "The start page"));
    SendRefusal(res, status, "request", "the server cannot take this request");
  });

  if (options.metricsPort) {
    impl.metricsHttp.new_task_queue = [] { return new httplib::ThreadPool(2); };
    impl.metricsHttp.Get("/metrics", [&impl](const httplib::Request&, httplib::Response& res) {
      res.set_content(impl.metrics.Text(), "text/plain; version=0.0.4; charset=utf-8");
    });
  }
}

ClassServer::~ClassServer() = default;

int ClassServer::Bind() {
  Listener& http = impl_->http;
  int port = impl_->ctx.options.port;
  if (port == 0) {
    port = http.bind_to_any_port(impl_->ctx.options.host);
    if (port <= 0) throw std::runtime_error("cannot listen on " + impl_->ctx.options.host);
  } else if (!http.bind_to_port(impl_->ctx.options.host, port)) {
    throw std::runtime_error("cannot listen on " + impl_->ctx.options.host + ":" + std::to_string(port) +
                             " (in use, or not an address of this machine)");
  }
  http.Widen(kBacklog);
  const ServerOptions& o = impl_->ctx.options;
  if (o.metricsPort) {
    Listener& metrics = impl_->metricsHttp;
    const int bound = *o.metricsPort == 0 ? metrics.bind_to_any_port(o.metricsHost)
                                          : (metrics.bind_to_port(o.metricsHost, *o.metricsPort) ? *o.metricsPort : -1);
    if (bound <= 0)
      throw std::runtime_error("cannot listen for the metrics on " + o.metricsHost + ":" + std::to_string(*o.metricsPort));
    impl_->metricsPort = bound;
  }
  return port;
}

std::optional<int> ClassServer::MetricsPort() const { return impl_->metricsPort; }

void ClassServer::Run() {
  std::atomic<bool> metricsEnded = false;
  std::thread metrics;
  if (impl_->metricsPort) {
    metrics = std::thread([&] {
      impl_->metricsHttp.listen_after_bind();
      metricsEnded = true;
    });
  }
  impl_->http.listen_after_bind();
  if (!metrics.joinable()) return;
  // A stop that comes before the listener runs is not heard: it is said
  // again until the listener has ended.
  while (!metricsEnded) {
    impl_->metricsHttp.stop();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  metrics.join();
}

void ClassServer::Stop() { impl_->http.stop(); }

// ---- What every handler answers with -------------------------------------

void SetSecurityHeaders(httplib::Response& res, PageKind kind) {
  for (const char* name : {"Content-Security-Policy", "Referrer-Policy", "X-Content-Type-Options", "X-Frame-Options",
                           "Cross-Origin-Opener-Policy", "Cross-Origin-Resource-Policy", "Cache-Control"})
    res.headers.erase(name);
  res.set_header("X-Content-Type-Options", "nosniff");
  res.set_header("X-Frame-Options", "DENY");
  res.set_header("Cross-Origin-Opener-Policy", "same-origin");
  res.set_header("Cross-Origin-Resource-Policy", "same-origin");
  // Records change with every recording, and the teacher's pages must not
  // stay in a shared computer's cache; the game's files are checked anew.
  res.set_header("Cache-Control", kind == PageKind::Game ? "no-cache" : "no-store");
  res.set_header("Content-Security-Policy", kind == PageKind::Game      ? kGamePolicy
                                            : kind == PageKind::Teacher ? kTeacherPolicy
                                                                        : kPlainPolicy);
  // The teacher's pages hold no secret in their addresses, and their forms
  // need their Origin sent to be told from a forgery (with no referrer at
  // all, a browser sends the Origin of a form as "null").
  res.set_header("Referrer-Policy", kind == PageKind::Teacher ? "same-origin" : "no-referrer");
}

void SendBytes(httplib::Response& res, int status, std::string body, const std::string& type) {
  res.status = status;
  res.body = std::move(body);
  res.set_header("Content-Type", type);
  SetSecurityHeaders(res, PageKind::Plain);
}

void SendJson(httplib::Response& res, int status, const nlohmann::json& body) {
  SendBytes(res, status, body.dump() + "\n", "application/json");
}

void SendRefusal(httplib::Response& res, int status, std::string_view code, std::string_view reason) {
  SendJson(res, status, nlohmann::json{{"error", code}, {"reason", reason}});
}

void SendHtml(httplib::Response& res, int status, std::string html, PageKind kind) {
  SendBytes(res, status, std::move(html), "text/html; charset=utf-8");
  SetSecurityHeaders(res, kind);
}

void SendRedirect(httplib::Response& res, const std::string& to, int status) {
  res.status = status;
  res.set_header("Location", to);
  SetSecurityHeaders(res, PageKind::Plain);
}

std::string ClientAddress(const httplib::Request& req, const ServerOptions& options) {
  if (options.forwardedFor && req.has_header("X-Forwarded-For")) {
    std::string chain = req.get_header_value("X-Forwarded-For");
    const std::size_t comma = chain.rfind(',');
    std::string last = comma == std::string::npos ? chain : chain.substr(comma + 1);
    last.erase(0, last.find_first_not_of(' '));
    last.erase(last.find_last_not_of(' ') + 1);
    if (!last.empty()) return last;
  }
  return req.remote_addr;
}

bool FromOwnPage(const httplib::Request& req) {
  if (req.has_header("Sec-Fetch-Site") && req.get_header_value("Sec-Fetch-Site") != "same-origin") return false;
  const std::string origin = req.get_header_value("Origin");
  const std::string host = req.get_header_value("Host");
  if (host.empty()) return false;
  return origin == "http://" + host || origin == "https://" + host;
}

std::optional<std::int64_t> RunNumber(std::string_view text) {
  if (text.empty() || text.size() > 15 || text[0] == '0') return std::nullopt;
  std::int64_t n = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

std::int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace tw::classroom
