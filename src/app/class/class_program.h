// talerwerk-class from its command line: the server, and the commands that
// manage classes and the database.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tw::classroom {

// Where the program looks for the web build's site when --site is not given.
struct SiteDefaults {
  std::string installed;  // the site installed with the program
  std::string checkout;   // the site a build of the checkout made
};

// Runs the program with its arguments (without the program's name); the
// exit status: 0 done, 1 a failure at run time, 2 bad arguments.
int RunClassProgram(const std::vector<std::string>& args, const SiteDefaults& sites, std::ostream& out,
                    std::ostream& err);

}  // namespace tw::classroom
