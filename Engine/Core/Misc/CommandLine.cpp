// The stored command line and its joining from argv.
#include "Core/Misc/CommandLine.h"

#include <mutex>

namespace {
std::mutex GCommandLineMutex;

std::string& StoredLine() {
  static std::string line;
  return line;
}

bool HasBlank(const std::string& s) { return s.find_first_of(" \t\r\n") != std::string::npos; }

// "-Key=a b" becomes -Key="a b" and "a b" becomes "a b" in quotes; quotes already inside an
// element would end the quoting early, so they are dropped from such elements.
std::string QuoteArgument(std::string arg) {
  if (!HasBlank(arg) && arg.find('"') == std::string::npos) return arg;
  std::string clean;
  for (const char c : arg)
    if (c != '"') clean += c;
  if (!HasBlank(clean)) return arg;  // quotes without blanks mean the same once parsed
  const size_t equals = clean.find('=');
  if (!clean.empty() && clean.front() == '-' && equals != std::string::npos && !HasBlank(clean.substr(0, equals)))
    return clean.substr(0, equals + 1) + '"' + clean.substr(equals + 1) + '"';
  return '"' + clean + '"';
}
}  // namespace

void CommandLine::Set(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc && argv != nullptr; ++i) {
    if (argv[i] == nullptr) continue;
    if (!line.empty()) line += ' ';
    line += QuoteArgument(argv[i]);
  }
  Set(line);
}

void CommandLine::Set(const std::string& line) {
  const std::lock_guard<std::mutex> lock(GCommandLineMutex);
  StoredLine() = line;
}

const std::string& CommandLine::Get() {
  const std::lock_guard<std::mutex> lock(GCommandLineMutex);
  return StoredLine();
}

std::vector<std::string> CommandLine::Tokens() { return Parse::Tokenize(Get()); }
