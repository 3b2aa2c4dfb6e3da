// The teacher's side: the link that opens a session, and the pages, charts
// and exports of the class that the session belongs to.
#include "app/class/run_pictures.h"
#include "app/class/secrets.h"
#include "app/class/server_context.h"
#include "app/class/teacher_pages.h"

namespace tw::classroom {
namespace {

// All classes use this one name; the Path in the cookie keeps them apart in the browser.
constexpr std::string_view kCookie = "tw_teacher";
constexpr std::string_view kLanguages = "DEFAYNS";

// Serves as cookie path, redirect target and link. The closing slash matters: without it the
// browser would resolve the page's relative links one level too high.
std::string ClassPath(const ClassRow& cls) { return "/teacher/" + cls.code + "/"; }

// The form token of a session: derived from the session's secret, so that
// it needs no storing, and of no use without the cookie beside it.
std::string CsrfToken(const SplitSecret& session) { return Hex(Sha256("csrf " + session.text())); }

// The teacher's session for this class, from the request's cookies.
std::optional<SplitSecret> SessionFor(ServerContext& ctx, const httplib::Request& req, const ClassRow& cls) {
  const std::int64_t now = Now();
  // One request may carry several cookies of this name, so a value that fails to parse or to match
  // is passed over and the search goes on.
  for (std::size_t i = 0, n = req.get_header_value_count("Cookie"); i < n; ++i) {
    const std::string header = req.get_header_value("Cookie", i);
    std::size_t at = 0;
    while (at < header.size()) {
      // The last pair has no semicolon, and the minimum turns npos into the header's length; at
      // then lies past the end and stops the loop. In "a=1; tw_teacher=x" the first pair ends at 3
      // and the next starts at 4, with a blank to strip.
      const std::size_t end = std::min(header.find(';', at), header.size());
      std::string_view pair = std::string_view(header).substr(at, end - at);
      while (!pair.empty() && pair.front() == ' ') pair.remove_prefix(1);
      at = end + 1;
      const std::size_t equals = pair.find('=');
      if (equals == std::string_view::npos || pair.substr(0, equals) != kCookie) continue;
      const auto secret = ParseSplitSecret(pair.substr(equals + 1));
      if (!secret) continue;
      const auto row = ctx.store.SessionBySelector(secret->selector, now);
      // The selector only finds the row; the digest of the verifier proves the secret. The class
      // is compared too, so a session of one class does not open another, whatever path the cookie
      // was sent to.
      if (row && SameDigest(VerifierDigest(*secret), row->verifier) && row->classId == cls.id) return secret;
    }
  }
  return std::nullopt;
}

// To delete the cookie, call this with a maxAge of 0: name and Path must equal those it was set
// with, or the browser keeps the old one.
std::string Cookie(const ClassRow& cls, std::string_view value, std::int64_t maxAge, bool secure) {
  return std::string(kCookie) + "=" + std::string(value) + "; Path=" + ClassPath(cls) +
         "; Max-Age=" + std::to_string(maxAge) + "; HttpOnly; SameSite=Strict" + (secure ? "; Secure" : "");
}

// An unknown class code and a missing session both end here with the same page.
void NeedsLink(httplib::Response& res) {
  SendHtml(res, 403, MessagePage("The teacher's link is needed",
                                 "This page opens with the teacher's link of the class (the address that begins with /t/). "
                                 "Follow that link again."));
}

// Anything but one of the known letters, a missing parameter included, falls back to E.
char ChartLanguage(const httplib::Request& req) {
  const std::string l = req.get_param_value("language");
  return l.size() == 1 && kLanguages.find(l[0]) != std::string_view::npos ? l[0] : 'E';
}

// The name goes into the quoted header value as it is, so it must hold no quote or line break.
// Callers here use fixed words and run numbers.
void SendDownload(httplib::Response& res, std::string body, const std::string& type, const std::string& name) {
  SendBytes(res, 200, std::move(body), type);
  res.set_header("Content-Disposition", "attachment; filename=\"" + name + "\"");
}

// GET /teacher/<code>/<what>
void Read(ServerContext& ctx, const httplib::Request& req, httplib::Response& res, const ClassRow& cls,
          const SplitSecret& session, std::string_view what) {
  // Takes the text between prefix and suffix as a run number: "chart/12.png" has 12 characters,
  // less 6 and 4 leaves the 2 of "12". The length is tested before the suffix, since the unsigned
  // subtractions would otherwise wrap on a short address.
  const auto numbered = [&](std::string_view prefix, std::string_view suffix) -> std::optional<std::int64_t> {
    if (what.substr(0, prefix.size()) != prefix || what.size() < prefix.size() + suffix.size() ||
        what.substr(what.size() - suffix.size()) != suffix)
      return std::nullopt;
    return RunNumber(what.substr(prefix.size(), what.size() - prefix.size() - suffix.size()));
  };
  const auto archiveOf = [&](std::int64_t number) { return ctx.store.Archive(cls.id, number); };
  const auto noRun = [&] { SendHtml(res, 404, MessagePage("No such run", "The class has no run of this number.", ClassPath(cls), "Back to the class")); };

  if (what.empty()) {
    const TableView view = TableViewOf(req.get_param_value("level"), req.get_param_value("sort"),
                                       req.get_param_value("order"), req.get_param_value("page"));
    // One view both sorts the rows and draws the page, so the headings and links agree with the
    // order shown.
    return SendHtml(res, 200, ClassPage(cls, SortedRuns(ctx.store.Runs(cls.id), view), view, CsrfToken(session)),
                    PageKind::Teacher);
  }
  // The download holds all runs of the class as the store returns them, whatever level or order
  // the page was showing.
  if (what == "runs.csv") return SendDownload(res, RunsCsv(ctx.store.Runs(cls.id)), "text/csv; charset=utf-8", "runs.csv");
  if (what == "compare") {
    const std::size_t count = req.get_param_value_count("run");
    std::optional<std::int64_t> a, b;
    // One tick or three leave both numbers empty and end in the request for two runs.
    if (count == 2) {
      a = RunNumber(req.get_param_value("run", 0));
      b = RunNumber(req.get_param_value("run", 1));
    }
    std::optional<RunRow> first, second;
    if (a && b) {
      // Searching only this class's runs keeps another class's numbers out. The row is copied, not
      // moved, because the same number given twice must fill both places.
      for (RunRow& run : ctx.store.Runs(cls.id)) {
        if (run.number == *a) first = run;
        if (run.number == *b) second = run;
      }
    }
    if (!first || !second)
      return SendHtml(res, 400, MessagePage("Two runs, please", "Tick two runs of the class to compare their charts.",
                                            ClassPath(cls), "Back to the class"),
                      PageKind::Teacher);
    return SendHtml(res, 200, ComparePage(cls, *first, *second, std::string(1, ChartLanguage(req)),
                                          req.get_param_value("labels") == "1"),
                    PageKind::Teacher);
  }
  if (const auto n = numbered("chart/", ".png")) {
    const auto archive = archiveOf(*n);
    if (!archive) return noRun();
    auto png = ChartPng(*archive, *n, ChartLanguage(req), req.get_param_value("labels") == "1");
    if (!png) return SendRefusal(res, 500, "chart", "the chart could not be drawn");
    return SendBytes(res, 200, std::move(*png), "image/png");
  }
  if (const auto n = numbered("curves/", ".csv")) {
    const auto archive = archiveOf(*n);
    if (!archive) return noRun();
    auto csv = CurvesCsv(*archive, *n);
    if (!csv) return SendRefusal(res, 500, "curves", "the curves could not be computed");
    return SendDownload(res, std::move(*csv), "text/csv; charset=utf-8", "Plot " + std::to_string(*n) + ".csv");
  }
  // With an empty suffix everything after the prefix is the number. The archive is sent as the
  // store returned it.
  if (const auto n = numbered("plot/", "")) {
    auto archive = archiveOf(*n);
    if (!archive) return noRun();
    return SendDownload(res, std::move(*archive), "application/octet-stream", "Plot " + std::to_string(*n));
  }
  SendHtml(res, 404, MessagePage("Not found", "There is nothing at this address.", ClassPath(cls), "Back to the class"));
}

// POST /teacher/<code>/<what>: each from the class's page, with its token.
void Change(ServerContext& ctx, const httplib::Request& req, httplib::Response& res, const ClassRow& cls,
            const SplitSecret& session, std::string_view what) {
  // Stands before every branch, so a new kind of change is covered as well. The token is computed
  // again from the session and compared with the one ClassPage put into the form.
  if (!FromOwnPage(req) || !SameText(req.get_param_value("csrf"), CsrfToken(session)))
    return SendHtml(res, 403, MessagePage("Not done", "This change did not come from the class's page. Open the page and try again.",
                                          ClassPath(cls), "The class's page"));
  if (what == "remove") {
    const auto number = RunNumber(req.get_param_value("number"));
    // Also the answer when a run is already gone, as after a second press on an outdated page.
    if (!number || !ctx.store.RemoveRun(cls.id, *number))
      return SendHtml(res, 404, MessagePage("No such run", "The class has no run of this number.", ClassPath(cls), "Back to the class"));
    // Redirecting means that a reload does not send the form again. The address has no query, so
    // the table returns to its default view.
    return SendRedirect(res, ClassPath(cls));
  }
  if (what == "close" || what == "open") {
    // Sets the state named in the address rather than switching it, so sending the same form twice
    // does no harm.
    ctx.store.SetClassOpen(cls.id, what == "open");
    return SendRedirect(res, ClassPath(cls));
  }
  if (what == "leave") {
    // The session is removed from the store as well as from the browser, so a kept copy of the
    // cookie no longer opens the page.
    ctx.store.RemoveSession(session.selector);
    res.set_header("Set-Cookie", Cookie(cls, "", 0, ctx.options.secureCookie));
    return SendHtml(res, 200, MessagePage("Left", "The teacher's page is closed on this browser; the link opens it again."));
  }
  SendHtml(res, 404, MessagePage("Not found", "There is nothing at this address.", ClassPath(cls), "Back to the class"));
}

}  // namespace

void HandleTeacherLink(ServerContext& ctx, const httplib::Request& req, httplib::Response& res, std::string_view token) {
  if (req.method != "GET" && req.method != "HEAD") {
    res.set_header("Allow", "GET, HEAD");
    return SendRefusal(res, 405, "method", "a teacher's link is followed, not posted to");
  }
  const auto secret = ParseSplitSecret(token);
  const auto key = secret ? ctx.store.TeacherKeyBySelector(secret->selector) : std::nullopt;
  // A key can only exist if the secret was parsed, so testing the key also allows *secret to be
  // read here. A malformed token, an unknown selector and a wrong verifier all leave cls empty and
  // get the same answer.
  const auto cls = key && SameDigest(VerifierDigest(*secret), key->verifier) ? ctx.store.ClassById(key->classId)
                                                                           : std::nullopt;
  if (!cls)
    return SendHtml(res, 404, MessagePage("This link opens nothing",
                                          "No class has this teacher's link. It may have been replaced by a new one."));
  const std::int64_t now = Now();
  // Widened to 64 bits before multiplying, so that a long setting cannot overflow an int; 12 hours
  // give 43200 seconds.
  const std::int64_t lifetime = std::int64_t{ctx.options.sessionHours} * 3600;
  ctx.store.RemoveExpiredSessions(now);
  const SplitSecret session = NewSplitSecret();
  // The store gets the selector and a digest of the verifier; the secret itself goes only into the
  // cookie. Row and cookie share one lifetime, so they run out together.
  ctx.store.AddSession(SessionRow{session.selector, VerifierDigest(session), cls->id, now + lifetime});
  // A page that goes on by itself rather than a redirect: a cookie that is
  // only sent to this site's own pages would not go with a redirect that a
  // link from elsewhere set off.
  SendHtml(res, 200, OnwardPage(ClassPath(*cls)));
  res.set_header("Set-Cookie", Cookie(*cls, session.text(), lifetime, ctx.options.secureCookie));
}

void HandleTeacher(ServerContext& ctx, const httplib::Request& req, httplib::Response& res, std::string_view code,
                   std::string_view rest) {
  const auto cls = ctx.store.ClassByCode(code);
  const auto session = cls ? SessionFor(ctx, req, *cls) : std::nullopt;
  if (!session) return NeedsLink(res);
  // Only POST can reach the changes; every other method is answered as a read.
  if (req.method == "POST") return Change(ctx, req, res, *cls, *session, rest);
  Read(ctx, req, res, *cls, *session, rest);
}

}  // namespace tw::classroom
