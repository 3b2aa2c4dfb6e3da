// What the class server's request handlers share: the store, the site, the
// options and the rate limit, and the ways every response is answered.
#pragma once

#include <httplib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/class/class_server.h"
#include "app/class/rate_limiter.h"
#include "app/class/server_metrics.h"

namespace tw::classroom {

struct ServerContext {
  ClassStore& store;
  const SiteFiles& site;
  ServerOptions options;
  RateLimiter limiter;
  ServerMetrics& metrics;
};

// What a response is, for its headers: the game's page (which runs the web
// build's program), the teacher's pages, or anything else (data and the
// short pages), which may run nothing.
enum class PageKind { Game, Teacher, Plain };
void SetSecurityHeaders(httplib::Response& res, PageKind kind);

void SendBytes(httplib::Response& res, int status, std::string body, const std::string& type);
void SendJson(httplib::Response& res, int status, const nlohmann::json& body);
// {"error": code, "reason": reason}
void SendRefusal(httplib::Response& res, int status, std::string_view code, std::string_view reason);
void SendHtml(httplib::Response& res, int status, std::string html, PageKind kind = PageKind::Plain);
void SendRedirect(httplib::Response& res, const std::string& to, int status = 303);

std::string ClientAddress(const httplib::Request& req, const ServerOptions& options);
// Whether a state-changing request comes from a page of this server: its
// Origin is this server's (the host it was asked for), and the browser does
// not say otherwise in Sec-Fetch-Site.
bool FromOwnPage(const httplib::Request& req);
// A run's number as it stands in a path: digits, no sign, no leading zero.
std::optional<std::int64_t> RunNumber(std::string_view text);
std::int64_t Now();

// /c/<code>/…: the game, the class's records and its recordings.
void HandleStudent(ServerContext& ctx, const httplib::Request& req, httplib::Response& res, std::string_view code,
                   std::string_view rest);
// /t/<token>: the teacher's link, which opens a session.
void HandleTeacherLink(ServerContext& ctx, const httplib::Request& req, httplib::Response& res, std::string_view token);
// /teacher/<code>/…: the teacher's pages, for a session of that class.
void HandleTeacher(ServerContext& ctx, const httplib::Request& req, httplib::Response& res, std::string_view code,
                   std::string_view rest);

}  // namespace tw::classroom
