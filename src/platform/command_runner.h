// Runs the game's pager commands ("type NAME | more") inside its own window.
// Nothing is ever handed to a shell.
#pragma once

#include <string_view>

namespace tw {

class CommandRunner {
 public:
  virtual ~CommandRunner() = default;

  // Runs the command line and returns when it has finished; a command line
  // that is not a pager command is refused with a message on the screen.
  virtual void Run(std::string_view commandLine) = 0;
};

}  // namespace tw
