// The teacher's style sheet and script, built into the program from the
// files beside its sources (teacher/), so that the server needs no
// directory of its own for them.
#pragma once

#include <optional>
#include <string_view>

namespace tw::classroom {

struct BuiltInFile {
  std::string_view content;
  std::string_view type;
};

std::optional<BuiltInFile> TeacherFile(std::string_view name);

}  // namespace tw::classroom
