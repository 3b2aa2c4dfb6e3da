// The archive counter "NR" and the numbers of the archives. A number is in
// use when something bears it: an archive name in the directory (of a file
// or of anything else in its place) or a record of the score list. The next
// number follows the highest in use, so it never falls back onto an archive
// or a score line that is already there. The counter is written after each
// recording for whoever reads it, but a number is chosen from what bears it
// out: a counter that no archive and no score line confirms (hand-edited,
// or left from records that were deleted) is not trusted over them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace tw {

inline constexpr std::string_view kCounterFileName = "NR";

// The largest number whose archive name is its plain digits: from ten
// million on the text form of a number turns to an exponent, and two
// archives could get one name.
inline constexpr float kLargestArchiveNumber = 9999999;

// Writes the number of the archive just made as the counter's one line.
FileStatus WriteArchiveCounter(Files& files, float number);

// The archive numbers in use in the records: names "Plot", a blank and
// digits alone, in any case, of whatever is there; and the score list's
// records.
class ArchiveNumbersInUse {
 public:
  explicit ArchiveNumbersInUse(Files& files);

  bool InUse(float number) const;
  void Use(float number);
  // One more than the highest number in use; when that would pass
  // kLargestArchiveNumber, the lowest number not in use, and
  // kLargestArchiveNumber + 1 when every number is.
  float Next() const;

 private:
  std::vector<bool> used_;  // by number, 0 … kLargestArchiveNumber
  float highest_ = 0;
};

// "Plot" followed by the text form of the number: "Plot 12".
std::string ArchiveFileNameOf(float number);

}  // namespace tw
