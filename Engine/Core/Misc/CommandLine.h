// The program's command line, kept once at start so that any part of the game can ask for
// its switches. Parse (included here) reads switches out of it.
#pragma once

#include <string>
#include <vector>

#include "Core/Misc/Parse.h"

struct CommandLine {
  // argv[0] is left out; an element holding blanks is quoted so that Parse reads it back whole.
  static void Set(int argc, char** argv);
  static void Set(const std::string& line);
  // The switches joined by blanks.
  static const std::string& Get();
  // The switches one by one, quotes removed.
  static std::vector<std::string> Tokens();
};
