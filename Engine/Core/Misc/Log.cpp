// Engine log: formats a message and writes it to stderr as one line.
#include "Core/Misc/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <string>

namespace {
std::atomic<bool> GQuiet{false};

void WriteLine(const char* level, const char* fmt, va_list args) {
  char buffer[1024];
  const int written = std::vsnprintf(buffer, sizeof(buffer), fmt, args);
  if (written < 0) return;
  std::string line = "corvellin: ";
  line += level;
  line += buffer;
  if (static_cast<size_t>(written) >= sizeof(buffer)) line += "...";
  // Keep one message on one line even if the text carries line breaks.
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}
}  // namespace

namespace Log {
void Info(const char* fmt, ...) {
  if (GQuiet) return;
  va_list args;
  va_start(args, fmt);
  WriteLine("", fmt, args);
  va_end(args);
}

void Warning(const char* fmt, ...) {
  if (GQuiet) return;
  va_list args;
  va_start(args, fmt);
  WriteLine("warning: ", fmt, args);
  va_end(args);
}

void Error(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  WriteLine("error: ", fmt, args);
  va_end(args);
}

void SetQuiet(bool quiet) { GQuiet = quiet; }

bool IsQuiet() { return GQuiet; }
}  // namespace Log
