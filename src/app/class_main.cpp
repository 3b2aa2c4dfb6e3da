// talerwerk-class: serves the web build to a class and keeps the class's
// score list and archives in a database.
#include <iostream>
#include <string>
#include <vector>

#include "app/class/class_program.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return tw::classroom::RunClassProgram(args, {TALERWERK_INSTALLED_SITE, TALERWERK_CHECKOUT_SITE}, std::cout, std::cerr);
}
