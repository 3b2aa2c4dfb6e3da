/*
 * Builds the teacher's pages and the list of runs as strings; nothing here reads the store or
 * sends a response. A request's query becomes a TableView in TableViewOf, SortedRuns filters and
 * orders the rows by it, and ClassPage cuts out one page of them and builds its links from the
 * same view, so both calls must be given the same one. The pages open with Head and close with
 * kFoot, except the onward page, which writes its own frame. Names reach HTML through HtmlEscape
 * and the list through CsvField.
 */
#include "app/class/teacher_pages.h"

#include <algorithm>
#include <cmath>

#include "text/cp437.h"
#include "text/float_chars.h"
#include "text/number_forms.h"

namespace tw::classroom {
namespace {

// The names a query may sort by. A new column needs an entry here, a comparison in SortedRuns and
// a SortHeader call in ClassPage; "number" has no comparison of its own and falls through to the
// tie-break.
constexpr std::string_view kSortColumns[] = {"number", "name", "date", "level", "score", "outcome"};

// The stored name is in code page 437, the pages and the list in UTF-8. The result is not escaped
// yet, which is left to the caller because HTML and CSV need different escapes.
std::string Name(const RunRow& run) { return Cp437ToUtf8(run.values.playerName); }

// A whole number as the game shows it, without its blanks.
std::string Whole(float value) {
  std::string text = DisplayForm(value);
  text.erase(0, text.find_first_not_of(' '));
  // In a text of blanks alone the erase before this has removed everything; find_last_not_of then
  // gives npos, whose + 1 wraps to 0, and erasing from 0 is valid on an empty string.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// A percentage as the judgements show it: rounded down.
std::string Percent(float value) { return Whole(std::floor(value)); }

// Nine significant digits, which read back as the same float.
std::string Exact(float value) {
  // Nine digits with sign, point and exponent, as in -1.17549435e-38, take 15 characters, so the
  // buffer has room to spare. No terminating zero is relied on: the string ends at the returned
  // pointer.
  char buf[32];
  const auto written = ToChars(buf, buf + sizeof buf, value, std::chars_format::general, 9);
  return std::string(buf, written.ptr);
}

// Escapes the title itself, so callers pass it raw; a title escaped beforehand would show its
// entities as text. The style sheet and script have absolute addresses because the pages are
// served from different paths.
std::string Head(std::string_view title) {
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
         HtmlEscape(title) +
         "</title>\n<link rel=\"stylesheet\" href=\"/teacher-files/teacher.css\">\n"
         "<script src=\"/teacher-files/teacher.js\" defer></script>\n</head>\n<body>\n";
}

constexpr std::string_view kFoot = "</body>\n</html>\n";

// Percent rounds down, so an employment of 7.9 and a poverty of 12.4 read as 7 % and 12 %.
std::string Judgements(const RunValues& v) {
  return "year 4: " + Percent(v.period1Employment) + " % / " + Percent(v.period1Poverty) + " % " +
         (v.period1Failed ? "not re-elected" : "re-elected") + "; year 8: " + Percent(v.period2Employment) + " % / " +
         Percent(v.period2Poverty) + " % limits met";
}

// Level 0 and page 1 are left out because TableViewOf takes them as defaults. The result is
// already escaped for an attribute and must not be escaped again: score, descending, level 2, page
// 3 gives ?sort=score&amp;order=desc&amp;level=2&amp;page=3.
std::string Query(std::string_view sort, bool descending, int level, std::size_t page = 1) {
  std::string q = "?sort=" + std::string(sort) + "&order=" + (descending ? "desc" : "asc");
  if (level) q += "&level=" + std::to_string(level);
  if (page > 1) q += "&page=" + std::to_string(page);
  return HtmlEscape(q);
}

// Links to the table's other pages, when it has more than one.
std::string Pages(const TableView& view, std::size_t rows) {
  // Rounds up: 500 rows give 999 / 500 = 1 page, 501 give 1000 / 500 = 2, and an empty table gives
  // 0, which also needs no links.
  const std::size_t pages = (rows + kRowsPerPage - 1) / kRowsPerPage;
  if (pages <= 1) return {};
  std::string nav = "<nav class=\"pages\">Page: ";
  for (std::size_t p = 1; p <= pages; ++p) {
    // The page on show is plain text, the others links. When the query asked for a page beyond the
    // last, no number matches and all of them are links, which leads the reader back.
    nav += p == view.page ? "<strong>" + std::to_string(p) + "</strong> "
                          : "<a href=\"" + Query(view.sort, view.descending, view.level, p) + "\">" + std::to_string(p) + "</a> ";
  }
  return nav + "</nav>\n";
}

// The link of the current column turns its order round, while any other column starts ascending.
// The level is kept but the page is not, since a row's place changes with the order.
std::string SortHeader(const TableView& view, std::string_view column, std::string_view label) {
  const bool current = view.sort == column;
  const bool descending = current ? !view.descending : false;
  std::string mark = current ? (view.descending ? " \u25BC" : " \u25B2") : "";
  // The arrow and aria-sort tell the order now on show, the opposite of the one the link asks for.
  std::string aria = current ? std::string(" aria-sort=\"") + (view.descending ? "descending" : "ascending") + "\"" : "";
  return "<th" + aria + "><a href=\"" + Query(column, descending, view.level) + "\">" + HtmlEscape(label) +
         mark + "</a></th>";
}

// Makes one field of a CSV line. The name =1,"a" first gains an apostrophe and is then quoted with
// its own quotes doubled, giving "'=1,""a""".
std::string CsvField(std::string_view text) {
  std::string field(text);
  // A spreadsheet takes a field that begins with one of these for a
  // formula; a name typed by a student must stay a name.
  if (!field.empty() && std::string_view("=+-@\t\r").find(field.front()) != std::string_view::npos)
    field.insert(0, "'");
  // Only a comma, a quote or a line break could end the field early, so other text goes out
  // without quotes.
  if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
  std::string quoted = "\"";
  for (const char c : field) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

}  // namespace

// Both kinds of quote are replaced, so the result fits between tags and inside attributes alike.
// Working byte by byte leaves UTF-8 intact, because no byte of a multi-byte character equals an
// ASCII one. Apply it once only, as a second pass would escape the ampersands of the first.
std::string HtmlEscape(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (const char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

// Only 1 is told apart; every other number gets the second text.
std::string OutcomeText(int outcome) { return outcome == 1 ? "vote of no confidence" : "left with honour"; }

TableView TableViewOf(std::string_view level, std::string_view sort, std::string_view order, std::string_view page) {
  TableView view;
  // At most six digits are let through, so stoul can neither throw nor overflow. A page of 0 is
  // raised to 1, which ClassPage relies on when it subtracts 1 from this unsigned number.
  if (!page.empty() && page.size() < 7 && page.find_first_not_of("0123456789") == std::string_view::npos)
    view.page = std::max<std::size_t>(1, std::stoul(std::string(page)));
  // Exactly one digit from 1 to 4 filters; "0", "5" or "12" leave the level at 0, which shows all
  // runs.
  if (level.size() == 1 && level[0] >= '1' && level[0] <= '4') view.level = level[0] - '0';
  // An unknown column matches nothing and leaves the default, so from here view.sort holds one of
  // the known names.
  for (const std::string_view column : kSortColumns)
    if (sort == column) view.sort = std::string(column);
  view.descending = order == "desc";
  return view;
}

// The rows are taken by value, so filtering and sorting work on this function's own copy.
std::vector<RunRow> SortedRuns(std::vector<RunRow> runs, const TableView& view) {
  if (view.level) std::erase_if(runs, [&](const RunRow& r) { return r.values.level != view.level; });
  // Compares by the chosen column alone, negative, zero or positive as in string compare. The
  // comparisons returned as bool become 0 or 1.
  const auto key = [&](const RunRow& a, const RunRow& b) -> int {
    const RunValues &x = a.values, &y = b.values;
    // Names are compared by their stored bytes, so a capital B comes before a small a.
    if (view.sort == "name") return x.playerName.compare(y.playerName);
    if (view.sort == "date") return x.recordedAt < y.recordedAt ? -1 : x.recordedAt > y.recordedAt;
    if (view.sort == "level") return x.level - y.level;
    if (view.sort == "score") return x.score < y.score ? -1 : x.score > y.score;
    if (view.sort == "outcome") return x.outcome - y.outcome;
    return 0;
  };
  std::stable_sort(runs.begin(), runs.end(), [&](const RunRow& a, const RunRow& b) {
    int c = key(a, b);
    // Equal values fall back on the run number before the direction is applied. Descending
    // therefore turns ties round as well: runs 3 and 5 with the same score are listed as 5, 3.
    if (c == 0) c = a.number < b.number ? -1 : a.number > b.number;
    // Both directions use a strict comparison. Negating c < 0 for the descending one would call
    // equal rows smaller than each other, which std::stable_sort does not allow.
    return view.descending ? c > 0 : c < 0;
  });
  return runs;
}

// The runs must come from SortedRuns with this same view. Form actions and links are relative, so
// the page has to be served at an address that ends in a slash.
std::string ClassPage(const ClassRow& cls, const std::vector<RunRow>& runs, const TableView& view,
                      std::string_view csrf) {
  const std::string name = HtmlEscape(cls.name);
  const std::string token = HtmlEscape(csrf);
  std::string page = Head(cls.name + " \u2014 TALERWERK class");
  page += "<header>\n<h1>" + name + "</h1>\n";
  page += "<p>The students' address: <a href=\"/c/" + HtmlEscape(cls.code) + "/\"><code>/c/" + HtmlEscape(cls.code) +
          "/</code></a> (class code <code>" + HtmlEscape(cls.code) + "</code>)</p>\n";
  page += "<form method=\"post\" action=\"" + std::string(cls.open ? "close" : "open") + "\" class=\"state\"" +
          (cls.open ? " data-confirm=\"Close the class? No new runs are recorded until it is opened again.\"" : "") +
          ">\n<input type=\"hidden\" name=\"csrf\" value=\"" + token + "\">\n";
  page += cls.open ? "<p>The class is <strong>open</strong>: finished runs are recorded. "
                     "<button type=\"submit\">Close the class to new runs</button></p>\n"
                   : "<p>The class is <strong>closed</strong>: no new runs are recorded. "
                     "<button type=\"submit\">Open the class again</button></p>\n";
  page += "</form>\n<form method=\"post\" action=\"leave\" class=\"leave\"><input type=\"hidden\" name=\"csrf\" value=\"" +
          token + "\"><button type=\"submit\">Leave the teacher's page on this browser</button></form>\n</header>\n<main>\n";

  page += "<nav class=\"levels\">Level: ";
  for (int level = 0; level <= 4; ++level) {
    const std::string label = level == 0 ? "all" : std::to_string(level);
    if (level == view.level) {
      page += "<strong>" + label + "</strong> ";
    } else {
      page += "<a href=\"" + Query(view.sort, view.descending, level) + "\">" + label + "</a> ";
    }
  }
  page += "\u00B7 <a href=\"runs.csv\" download>The list as CSV</a></nav>\n";

  // These two forms stay empty. The tick boxes and buttons in the table join them by their form
  // attribute, because each row has controls for both and HTML does not allow one form inside
  // another.
  page += "<form id=\"compare\" method=\"get\" action=\"compare\"></form>\n";
  page += "<form id=\"remove\" method=\"post\" action=\"remove\">"
          "<input type=\"hidden\" name=\"csrf\" value=\"" + token + "\"></form>\n";
  // Counts the runs left by the level filter on all pages, not just the rows shown below.
  page += "<p>" + std::to_string(runs.size()) + (runs.size() == 1 ? " run" : " runs") +
          ". Tick two runs to compare their charts: <button type=\"submit\" form=\"compare\">Compare</button></p>\n";
  const std::string pages = Pages(view, runs.size());
  page += pages;
  page += "<table>\n<thead><tr><th>Compare</th>";
  page += SortHeader(view, "number", "No.");
  page += SortHeader(view, "name", "Name");
  page += SortHeader(view, "date", "Date");
  page += "<th>Time</th>";
  page += SortHeader(view, "level", "Level");
  page += SortHeader(view, "score", "Score");
  page += SortHeader(view, "outcome", "Outcome");
  page += "<th>Judgements</th><th>Chart</th><th>Curves</th><th>Archive</th><th>Remove</th></tr></thead>\n<tbody>\n";
  // Both ends are clamped to the number of runs. With 1200 runs page 3 shows indexes 1000 to 1199,
  // and page 9 starts and ends at 1200, which gives an empty table.
  const std::size_t first = std::min(runs.size(), (view.page - 1) * kRowsPerPage);
  const std::size_t last = std::min(runs.size(), first + kRowsPerPage);
  for (std::size_t i = first; i < last; ++i) {
    const RunRow& run = runs[i];
    const RunValues& v = run.values;
    const std::string n = std::to_string(run.number);
    const std::string who = HtmlEscape(Name(run));
    page += "<tr><td><input type=\"checkbox\" name=\"run\" value=\"" + n + "\" form=\"compare\" aria-label=\"Compare run " +
            n + "\"></td>";
    // The time is cut to its first five characters, 14:05 from 14:05:33; the CSV list has it
    // whole.
    page += "<td class=\"number\">" + n + "</td><td class=\"name\">" + who + "</td><td class=\"when\">" + HtmlEscape(v.date) +
            "</td><td class=\"when\">" + HtmlEscape(v.time.substr(0, 5)) + "</td><td class=\"number\">" + std::to_string(v.level) +
            "</td><td class=\"number\">" + HtmlEscape(Whole(v.score)) + "</td><td>" + HtmlEscape(OutcomeText(v.outcome)) +
            "</td><td>" + HtmlEscape(Judgements(v)) + "</td>";
    // The prefixes and endings of these addresses are taken apart again by Read in the routes, so
    // both must change together.
    page += "<td><a href=\"chart/" + n + ".png\">PNG</a></td><td><a href=\"curves/" + n + ".csv\" download>CSV</a></td>";
    page += "<td><a href=\"plot/" + n + "\" download=\"Plot " + n + "\">Plot " + n + "</a></td>";
    // All rows share one form. A browser sends only the pressed button's name and value, and that
    // picks the run.
    page += "<td><button type=\"submit\" form=\"remove\" name=\"number\" value=\"" + n +
            "\" data-confirm=\"Remove run " + n + " (" + who + ")? It cannot be undone.\">Remove</button></td></tr>\n";
  }
  page += "</tbody>\n</table>\n" + pages + "</main>\n";
  page += kFoot;
  return page;
}

std::string ComparePage(const ClassRow& cls, const RunRow& a, const RunRow& b, std::string_view language, bool labels) {
  // Both images get the same options. The ampersand is still raw here and is escaped where the
  // query enters the image address.
  std::string query = "?language=" + std::string(language) + (labels ? "&labels=1" : "");
  std::string page = Head(cls.name + " \u2014 two runs compared");
  page += "<header>\n<h1>" + HtmlEscape(cls.name) + ": two runs compared</h1>\n<p><a href=\"./\">Back to the class</a></p>\n";
  // Submitting a GET form replaces the whole query, so both run numbers travel as hidden fields;
  // without them a change of language would lose the runs.
  page += "<form method=\"get\" action=\"compare\" class=\"chart-options\">"
          "<input type=\"hidden\" name=\"run\" value=\"" + std::to_string(a.number) + "\">"
          "<input type=\"hidden\" name=\"run\" value=\"" + std::to_string(b.number) + "\">"
          "<label>Language <select name=\"language\">";
  // An option without a value attribute sends its text, so the letter itself arrives as the
  // language. The letters must agree with those ChartLanguage accepts.
  for (const std::string_view l : {"D", "E", "F", "A", "Y", "N", "S"})
    page += "<option" + std::string(l == language ? " selected" : "") + ">" + std::string(l) + "</option>";
  page += std::string("</select></label> <label><input type=\"checkbox\" name=\"labels\" value=\"1\"") +
          (labels ? " checked" : "") + "> Letters beside the curves</label> <button type=\"submit\">Show</button></form>\n";
  page += "</header>\n<main class=\"compare\">\n";
  for (const RunRow* run : {&a, &b}) {
    const std::string n = std::to_string(run->number);
    page += "<figure><img src=\"chart/" + n + ".png" + HtmlEscape(query) + "\" width=\"640\" height=\"350\" alt=\"The chart of run " +
            n + "\"><figcaption>Plot " + n + ": " + HtmlEscape(Name(*run)) + ", level " +
            std::to_string(run->values.level) + ", score " + HtmlEscape(Whole(run->values.score)) + ", " +
            HtmlEscape(OutcomeText(run->values.outcome)) + "</figcaption></figure>\n";
  }
  page += "</main>\n";
  page += kFoot;
  return page;
}

// All four texts are escaped here, so callers pass them raw.
std::string MessagePage(std::string_view title, std::string_view text, std::string_view link, std::string_view linkText) {
  std::string page = Head(title);
  page += "<main>\n<h1>" + HtmlEscape(title) + "</h1>\n<p>" + HtmlEscape(text) + "</p>\n";
  if (!link.empty()) page += "<p><a href=\"" + HtmlEscape(link) + "\">" + HtmlEscape(linkText) + "</a></p>\n";
  page += "</main>\n";
  page += kFoot;
  return page;
}

// Writes its own head because Head has no place for the refresh. The link in the body serves a
// browser that does not follow it.
std::string OnwardPage(std::string_view target) {
  const std::string to = HtmlEscape(target);
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta http-equiv=\"refresh\" content=\"0; url=" + to + "\">\n<title>TALERWERK class</title>\n"
         "<link rel=\"stylesheet\" href=\"/teacher-files/teacher.css\">\n</head>\n<body>\n<main>\n"
         "<p><a href=\"" + to + "\">On to the class's page</a></p>\n</main>\n</body>\n</html>\n";
}

// Keeps the order of the rows it is given. Year4ReElected is the reverse of period1Failed, so 1
// means re-elected, and the outcome stays a number.
std::string RunsCsv(const std::vector<RunRow>& runs) {
  std::string csv =
      "Number,Name,Date,Time,Level,Score,Outcome,Year4Employment,Year4Poverty,Year4ReElected,"
      "Year8Employment,Year8Poverty,FinalEmployment,FinalPoverty,AveragePoverty\r\n";
  for (const RunRow& run : runs) {
    const RunValues& v = run.values;
    // Only the name can hold arbitrary text and goes through CsvField. Date and time are written
    // as they are and must hold no comma, quote or line break.
    csv += std::to_string(run.number) + "," + CsvField(Name(run)) + "," + v.date + "," + v.time + "," +
           std::to_string(v.level) + "," + Exact(v.score) + "," + std::to_string(v.outcome) + "," +
           Exact(v.period1Employment) + "," + Exact(v.period1Poverty) + "," + (v.period1Failed ? "0" : "1") + "," +
           Exact(v.period2Employment) + "," + Exact(v.period2Poverty) + "," + Exact(v.finalEmployment) + "," +
           Exact(v.finalPoverty) + "," + Exact(v.averagePoverty) + "\r\n";
  }
  return csv;
}

}  // namespace tw::classroom
