/*
 * Passes the arguments after the program name to RunCommandLine, whose result becomes the exit
 * code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "emulator/cli/commands.h"

int main(int argc, char** argv) {
  return tsemu::RunCommandLine(std::vector<std::string>(argv + 1, argv + argc),
                               {std::cout, std::cerr});
}
