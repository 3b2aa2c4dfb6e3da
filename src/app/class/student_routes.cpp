// The students' side: the game's files, and the class's score list,
// archives and recordings, all under the class's address.
#include <openssl/evp.h>

#include <algorithm>
#include <ctime>

#include "app/class/player_name.h"
#include "app/class/run_check.h"
#include "app/class/server_context.h"
#include "app/class/teacher_pages.h"
#include "records/score_list.h"

namespace tw::classroom {
namespace {

// More than any archive holds (562 lines of a few characters each).
constexpr std::size_t kLargestArchive = 12 * 1024;
constexpr std::size_t kLongestKey = 128;

// Tests plain ASCII ranges, so the answer does not depend on the locale, and a byte of a longer
// UTF-8 character is refused. "run:42" passes, "run 42" does not. The refusal in Record spells out
// the same limit and characters.
bool IsIdempotencyKey(std::string_view key) {
  if (key.empty() || key.size() > kLongestKey) return false;
  for (const char c : key) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '_' || c == '.' || c == ':';
    if (!ok) return false;
  }
  return true;
}

// Standard base 64 with its padding; nothing for anything else.
std::optional<std::string> FromBase64(std::string_view text) {
  // A padded last group counts as three bytes here though it holds one or two, hence the allowance
  // of 2. With the limit at 12288, a text of 16384 characters passes (12288 bytes) and one of
  // 16388 does not (12291).
  if (text.size() % 4 != 0 || text.size() / 4 * 3 > kLargestArchive + 2) return std::nullopt;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Lets "=" stand only as the last character or the last two: "QQ==" and "QUI=" pass, "Q==="
    // and "QQ=A" do not. The alphabet is checked here because EVP_DecodeBlock itself skips some
    // characters, such as leading white space.
    const bool padding = c == '=' && i + 2 >= text.size() && (i + 1 == text.size() || text[i + 1] == '=');
    const bool digit = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
    if (!digit && !padding) return std::nullopt;
  }
  std::string out(text.size() / 4 * 3, '\0');
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (n < 0) return std::nullopt;
  // EVP_DecodeBlock counts padding as zero bytes, so these are taken off again: "QQ==" decodes to
  // 3, less 2, which leaves the one byte "A".
  std::size_t size = static_cast<std::size_t>(n);
  if (!text.empty() && text.back() == '=') --size;
  if (text.size() > 1 && text[text.size() - 2] == '=') --size;
  out.resize(size);
  return out;
}

// An HTTP date (RFC 9110's IMF-fixdate) of seconds since 1970.
std::string HttpDate(std::int64_t seconds) {
  // gmtime_r fills a buffer of the caller's, so that requests on several threads do not share one.
  // Second 0 gives "Thu, 01 Jan 1970 00:00:00 GMT"; the names of day and month are English only
  // while the process keeps the C locale for times.
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char text[64];
  std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &utc);
  return text;
}

// Whether the browser's copy, as its validators describe it, is current:
// If-None-Match when it is sent, otherwise If-Modified-Since.
bool Unchanged(const httplib::Request& req, const std::string& etag, std::int64_t modified) {
  // Once this header is there it decides alone: a list without a match means changed, whatever the
  // date says.
  if (req.has_header("If-None-Match")) {
    const std::string match = req.get_header_value("If-None-Match");
    std::size_t start = 0;
    while (start <= match.size()) {
      // Without a further comma, find gives npos and min brings it down to the end of the text;
      // `start` then passes the size and the loop ends. For W/"a", "b" the pieces are W/"a" and
      // "b", the second with a leading space that is trimmed below.
      const std::size_t end = std::min(match.find(',', start), match.size());
      std::string tag = match.substr(start, end - start);
      start = end + 1;
      tag.erase(0, tag.find_first_not_of(" \t"));
      tag.erase(tag.find_last_not_of(" \t") + 1);
      // The weak mark is dropped from the browser's tag before comparing, so a copy that was
      // marked weak on its way still counts as current.
      if (tag.rfind("W/", 0) == 0) tag.erase(0, 2);
      if (tag == "*" || tag == etag) return true;
    }
    return false;
  }
  if (!req.has_header("If-Modified-Since")) return false;
  std::tm since{};
  const std::string text = req.get_header_value("If-Modified-Since");
  // The whole text has to fit the format; a date that is not understood, or has something after
  // it, leads to a full answer.
  const char* end = strptime(text.c_str(), "%a, %d %b %Y %H:%M:%S GMT", &since);
  if (end == nullptr || *end != '\0') return false;
  // timegm reads the fields as UTC, where mktime would shift them by the server's time zone. Equal
  // times count as unchanged.
  return modified <= static_cast<std::int64_t>(timegm(&since));
}

// The server's own date and time, as the game's clock gives them.
void Stamp(RunValues& v) {
  // One reading of the clock serves all three values, so the local date and time cannot fall on
  // different sides of midnight or disagree with recordedAt.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char date[16], time[16];
  std::strftime(date, sizeof date, "%m-%d-%Y", &local);
  std::strftime(time, sizeof time, "%H:%M:%S", &local);
  v.date = date;
  v.time = time;
  v.recordedAt = static_cast<std::int64_t>(now);
}

// A recording refused, and counted by its reason.
void Refuse(ServerContext& ctx, httplib::Response& res, int status, std::string_view code, std::string_view reason) {
  ctx.metrics.Refused(code);
  SendRefusal(res, status, code, reason);
}

// Goes through the checks from cheap to costly and answers at the first that fails, so the store
// sees only runs that CheckRun has accepted. The rate limit comes first and so also counts
// requests that turn out malformed.
void Record(ServerContext& ctx, const httplib::Request& req, httplib::Response& res, const ClassRow& cls) {
  int retryAfter = 0;
  if (!ctx.limiter.Take(ClientAddress(req, ctx.options), RateLimiter::Clock::now(), retryAfter)) {
    res.set_header("Retry-After", std::to_string(retryAfter));
    return Refuse(ctx, res, 429, "too-many", "too many recordings from this address; try again in " +
                                                 std::to_string(retryAfter) + " seconds");
  }
  // Compares only the beginning, so that a charset after the type does no harm.
  if (req.get_header_value("Content-Type").rfind("application/json", 0) != 0)
    return Refuse(ctx, res, 415, "not-json", "a run is sent as JSON (Content-Type: application/json)");
  // The last argument turns exceptions off: bad JSON gives a discarded value, which is tested
  // next.
  const nlohmann::json body = nlohmann::json::parse(req.body, nullptr, false);
  if (body.is_discarded() || !body.is_object())
    return Refuse(ctx, res, 400, "malformed", "the request is not a JSON object");
  // The type is tested before get, which would throw for a number or a null. A missing field and
  // one of the wrong type are refused alike.
  const auto text = [&](const char* field) -> std::optional<std::string> {
    const auto it = body.find(field);
    if (it == body.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
  };
  const auto name = text("name"), key = text("key"), archiveText = text("archive");
  if (!name || !key || !archiveText)
    return Refuse(ctx, res, 400, "malformed", "a run needs \"name\", \"key\" and \"archive\", each a string");
  if (!IsIdempotencyKey(*key))
    return Refuse(ctx, res, 400, "malformed", "\"key\" must be 1 to 128 letters, digits or - _ . :");
  const auto archive = FromBase64(*archiveText);
  if (!archive) return Refuse(ctx, res, 400, "malformed", "\"archive\" must be the archive file's bytes in base 64");

  auto playerName = PlayerNameFromUtf8(*name);
  if (const auto* refusal = std::get_if<NameRefusal>(&playerName)) return Refuse(ctx, res, 422, "name", refusal->reason);
  auto checked = CheckRun(*archive);
  if (const auto* refusal = std::get_if<RunRefusal>(&checked)) return Refuse(ctx, res, 422, refusal->code, refusal->reason);
  const ReplayedRun& run = std::get<ReplayedRun>(checked);

  RecordingRequest q;
  q.classId = cls.id;
  q.idempotencyKey = *key;
  // `v` refers into `q`, and scoreLine below captures it, so `q` must not be copied or moved and
  // then used in place of the original.
  RunValues& v = q.values;
  v.playerName = std::move(std::get<std::string>(playerName));
  // The zero byte marks where the name ends; without it, name "AB" with archive "C" would give the
  // same digest as "A" with "BC". The time is left out on purpose of the comparison: the same run
  // sent again a minute later must have the same digest to count as repeated.
  q.requestDigest = Sha256(v.playerName + std::string(1, '\0') + *archive);
  Stamp(v);
  v.level = static_cast<int>(run.archive.Level);
  v.score = run.Score;
  v.outcome = static_cast<int>(run.FinalOutcome);
  v.period1Employment = run.Period1Employment;
  v.period1Poverty = run.Period1Poverty;
  v.period1Failed = run.Period1Failed != 0;
  v.period2Employment = run.Period2Employment;
  v.period2Poverty = run.Period2Poverty;
  v.finalEmployment = run.FinalEmployment;
  v.finalPoverty = run.FinalPoverty;
  v.averagePoverty = run.AveragePoverty;
  q.archive = *archive;
  // A function and not a finished line, because the number is known only once the store assigns
  // it. Record in the store blocks until the line has been made, so the captured reference stays
  // valid even when another thread calls this.
  q.scoreLine = [&v](std::int64_t number) {
    return ScoreLine(v.playerName, v.date, v.time, static_cast<float>(v.level), v.score, static_cast<float>(number));
  };

  using Status = RecordingResult::Status;
  const RecordingResult result = ctx.store.Record(q);
  switch (result.status) {
    // A repeat is a success too, with 200 in place of 201 and the number first given. The score
    // can come from this request's replay, since an equal digest means an equal archive. `removed`
    // can be true only for a repeat.
    case Status::Recorded:
    case Status::Repeated:
      ctx.metrics.Recorded(result.status == Status::Repeated);
      return SendJson(res, result.status == Status::Recorded ? 201 : 200,
                      nlohmann::json{{"number", result.number},
                                     {"archive", "Plot " + std::to_string(result.number)},
                                     // A whole number: the floor of the running sum.
                                     {"score", static_cast<std::int64_t>(run.Score)},
                                     {"outcome", v.outcome},
                                     {"repeated", result.status == Status::Repeated},
                                     {"removed", result.removed}});
    case Status::KeyConflict:
      return Refuse(ctx, res, 409, "key-reused", "this key was sent before with another run");
    case Status::Closed:
      return Refuse(ctx, res, 403, "closed", "the class is closed: it records no new runs");
    // Reached when the class is removed between the lookup by its code and the writing of the run.
    case Status::NoClass:
      break;
  }
  Refuse(ctx, res, 404, "no-class", "there is no class with this code");
}

// `what` is the address after "api/". Only "runs" writes, so it is settled first with its own
// method check, and the addresses after it share the check for GET and HEAD. Refusals made here
// are not counted in the metrics, unlike those made through Refuse.
void Api(ServerContext& ctx, const httplib::Request& req, httplib::Response& res, const ClassRow& cls,
         std::string_view what) {
  if (what == "runs") {
    if (req.method != "POST") {
      res.set_header("Allow", "POST");
      return SendRefusal(res, 405, "method", "runs are sent with POST");
    }
    return Record(ctx, req, res, cls);
  }
  if (req.method != "GET" && req.method != "HEAD") {
    res.set_header("Allow", "GET, HEAD");
    return SendRefusal(res, 405, "method", "this address is only read");
  }
  if (what == "class") {
    // The two counts part once a run is removed: after five recordings and one removal, runs is 4
    // and lastNumber stays 5.
    return SendJson(res, 200, nlohmann::json{{"name", cls.name}, {"code", cls.code}, {"open", cls.open},
                                             {"runs", cls.runs}, {"lastNumber", cls.lastNumber}});
  }
  if (what == "score") return SendBytes(res, 200, ctx.store.ScoreList(cls.id), "application/octet-stream");
  if (what.substr(0, 5) == "plot/") {
    // For "plot/12" this reads "12". Text that gives no number ends in the same 404 as a run that
    // is absent or removed.
    const auto number = RunNumber(what.substr(5));
    if (number) {
      if (auto archive = ctx.store.Archive(cls.id, *number))
        return SendBytes(res, 200, std::move(*archive), "application/octet-stream");
    }
    return SendRefusal(res, 404, "no-run", "the class has no run of this number");
  }
  SendRefusal(res, 404, "not-found", "there is nothing at this address");
}

// A file of the game as a static server sends it: its compressed copy to a
// browser that takes it, validators that spare it a second download, and a
// name with its content's hash kept for good, while the page, which names
// them, is asked after each time.
void ServeSiteFile(const httplib::Request& req, httplib::Response& res, SiteFile file) {
  const bool page = file.type.rfind("text/html", 0) == 0;
  const std::string etag = file.etag;
  const std::string modified = HttpDate(file.modified);
  // Shared by the 304 and the full answer, so that both carry the same validators and caching
  // rules. For the full answer it runs after SendBytes.
  const auto validate = [&] {
    SetSecurityHeaders(res, page ? PageKind::Game : PageKind::Plain);
    // set_header adds a further header and does not replace one, so the earlier value has to go
    // first.
    res.headers.erase("Cache-Control");
    res.set_header("Cache-Control", file.hashedName ? "public, max-age=31536000, immutable" : "no-cache");
    res.set_header("ETag", etag);
    res.set_header("Last-Modified", modified);
    // Sent with the uncompressed copy as well, so that a shared cache does not hand one browser's
    // variant to another that cannot read it.
    if (file.hasCopies) res.set_header("Vary", "Accept-Encoding");
  };
  if (Unchanged(req, etag, file.modified)) {
    res.status = 304;
    validate();
    return;
  }
  // Content-Encoding describes a body, so it is set only on this path and not with the 304.
  const std::string encoding = file.encoding;
  SendBytes(res, 200, std::move(file.content), file.type);
  validate();
  if (!encoding.empty()) res.set_header("Content-Encoding", encoding);
}

}  // namespace

// Finds the class before anything else, so an unknown code gets a 404 for every address below it:
// JSON clients a refusal, browsers a page. A closed class is still served in full here; only the
// store turns its new runs away.
void HandleStudent(ServerContext& ctx, const httplib::Request& req, httplib::Response& res, std::string_view code,
                   std::string_view rest) {
  const bool api = rest.substr(0, 4) == "api/";
  const auto cls = ctx.store.ClassByCode(code);
  if (!cls) {
    if (api) {
      // Only a recording sent to an unknown class is counted; a mere read of one is not.
      if (rest == "api/runs") ctx.metrics.Refused("no-class");
      return SendRefusal(res, 404, "no-class", "there is no class with this code");
    }
    return SendHtml(res, 404, MessagePage("No such class", "There is no class with this code. Check it with your teacher.",
                                          "/", "Type the code"));
  }
  if (api) return Api(ctx, req, res, *cls, rest.substr(4));
  if (req.method != "GET" && req.method != "HEAD") {
    res.set_header("Allow", "GET, HEAD");
    return SendRefusal(res, 405, "method", "the game's files are only read");
  }
  auto file = ctx.site.Find(rest, req.get_header_value("Accept-Encoding"));
  if (!file) return SendHtml(res, 404, MessagePage("Not found", "The game has no file of this name."));
  ServeSiteFile(req, res, std::move(*file));
}

}  // namespace tw::classroom
