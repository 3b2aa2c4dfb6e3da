/*
 * Works out which archive numbers are taken and picks the next one. The constructor gathers
 * numbers from the directory's names and from the score list and passes them to Use, which marks
 * them and keeps the highest; Next then answers from those marks alone. They are a snapshot: a
 * number claimed later counts only once the caller hands it to Use.
 */
#include "records/archive_counter.h"

#include <algorithm>
#include <cmath>

#include "records/score_list.h"
#include "text/ascii.h"
#include "text/number_forms.h"

namespace tw {
namespace {

constexpr std::string_view kArchivePrefix = "plot ";

// Stands before each index taken from a float: NaN, fractions, negatives and numbers past the
// largest never reach the cast.
bool IsArchiveNumber(float value) {
  return std::isfinite(value) && value >= 0 && value <= kLargestArchiveNumber && std::trunc(value) == value;
}

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::size_t Index(float number) { return static_cast<std::size_t>(number); }

}  // namespace

FileStatus WriteArchiveCounter(Files& files, float number) {
  return files.Replace(kCounterFileName, DataFileForm(number) + "\r\n");
}

ArchiveNumbersInUse::ArchiveNumbersInUse(Files& files) : used_(Index(kLargestArchiveNumber) + 1, false) {
  for (const std::string& name : files.Names()) {
    const std::string_view view = name;
    if (view.size() <= kArchivePrefix.size() || !SameIgnoringCase(view.substr(0, kArchivePrefix.size()), kArchivePrefix))
      continue;
    const std::string_view digits = view.substr(kArchivePrefix.size());
    if (!AllDigits(digits)) continue;
    if (const auto value = ParseNumber(digits)) Use(*value);
  }
  ForEachListedArchive(files, [this](float number) { Use(number); });
}

bool ArchiveNumbersInUse::InUse(float number) const { return IsArchiveNumber(number) && used_[Index(number)]; }

void ArchiveNumbersInUse::Use(float number) {
  if (!IsArchiveNumber(number)) return;
  used_[Index(number)] = true;
  highest_ = std::max(highest_, number);
}

float ArchiveNumbersInUse::Next() const {
  // Gaps stay unfilled here: with 3 and 7 in use the answer is 8, not 4.
  if (highest_ < kLargestArchiveNumber) return highest_ + 1;
  // Only a hand-made name or line reaches the last number; the numbers
  // below it that nothing bears are free.
  const auto free = std::find(used_.begin() + 1, used_.end(), false);
  // Slot 0 exists, so the offset is the number itself.
  return free == used_.end() ? kLargestArchiveNumber + 1 : static_cast<float>(free - used_.begin());
}

std::string ArchiveFileNameOf(float number) { return "Plot" + TextForm(number); }

}  // namespace tw
