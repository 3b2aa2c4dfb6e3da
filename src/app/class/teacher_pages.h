// The teacher's pages: plain HTML that works without a script, every value
// escaped; the list of runs as comma-separated values.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/class/class_store.h"

namespace tw::classroom {

std::string HtmlEscape(std::string_view utf8);

// How the table is shown: filtered by a level (0 for all), sorted by a
// column, a page of rows at a time.
struct TableView {
  int level = 0;
  std::string sort = "number";  // number, name, date, level, score, outcome
  bool descending = false;
  std::size_t page = 1;
};
inline constexpr std::size_t kRowsPerPage = 500;
// From the page's query; anything unknown keeps the default.
TableView TableViewOf(std::string_view level, std::string_view sort, std::string_view order,
                      std::string_view page = {});
std::vector<RunRow> SortedRuns(std::vector<RunRow> runs, const TableView& view);

// The class's page: its addresses, its state, and the table of its runs
// (the view's page of `runs`, which are sorted and filtered).
// `csrf` goes into every form that changes something.
std::string ClassPage(const ClassRow& cls, const std::vector<RunRow>& runs, const TableView& view,
                      std::string_view csrf);
// Two runs' charts side by side.
std::string ComparePage(const ClassRow& cls, const RunRow& a, const RunRow& b, std::string_view language, bool labels);
// A page that says one thing, with a link onwards (none when `link` is empty).
std::string MessagePage(std::string_view title, std::string_view text, std::string_view link = {},
                        std::string_view linkText = {});
// The page a teacher's link answers with: it goes on by itself to the
// class's page, so that the link leaves the address bar.
std::string OnwardPage(std::string_view target);

// One line per run: number, name (UTF-8), date, time, level, score, outcome
// and the values of years 4, 8 and 10 as the replay computed them.
std::string RunsCsv(const std::vector<RunRow>& runs);

// What the outcome and the judgements of a run are called on the page.
std::string OutcomeText(int outcome);

}  // namespace tw::classroom
