// Opening web addresses: fork, then exec the desktop's opener with the
// address as one argument. A second fork lets the opener outlive us without
// leaving a zombie behind.
#include "Platform/PlatformProcess.h"

#include <cctype>
#include <cerrno>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string& UrlOpener() {
  static std::string program = "xdg-open";
  return program;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  }
  return true;
}

// In the child: stdin from /dev/null, so the opener never reads the game's input.
void DetachInput() {
  const int devNull = open("/dev/null", O_RDONLY);
  if (devNull >= 0) {
    dup2(devNull, STDIN_FILENO);
    if (devNull != STDIN_FILENO) close(devNull);
  }
}

}  // namespace

bool PlatformProcess::IsWebAddress(const std::string& url) {
  if (url.size() > MaxUrlLength) return false;
  size_t hostStart = 0;
  if (StartsWithNoCase(url, "https://")) {
    hostStart = 8;
  } else if (StartsWithNoCase(url, "http://")) {
    hostStart = 7;
  } else {
    return false;
  }
  if (hostStart >= url.size() || url[hostStart] == '/' || url[hostStart] == '?' || url[hostStart] == '#') return false;
  for (const char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7f) return false;  // control characters, blanks and non-ASCII bytes
  }
  return true;
}

void PlatformProcess::SetUrlOpener(const std::string& program) { UrlOpener() = program; }

bool PlatformProcess::LaunchURL(const std::string& url) {
  if (!IsWebAddress(url)) return false;
  // Everything the child needs is built before fork: after it, only exec and exit.
  std::string program = UrlOpener();
  std::string address = url;
  std::vector<char*> argv = {program.data(), address.data(), nullptr};

  // The opener reports a failed exec through this pipe; a successful exec closes it unread.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return false;
  const pid_t child = fork();
  if (child < 0) {
    close(report[0]);
    close(report[1]);
    return false;
  }
  if (child == 0) {
    close(report[0]);
    const pid_t opener = fork();
    if (opener == 0) {
      DetachInput();
      execvp(argv[0], argv.data());
      const int error = errno;
      ssize_t ignored = write(report[1], &error, sizeof error);
      (void)ignored;
      _exit(127);
    }
    _exit(opener < 0 ? 1 : 0);
  }
  close(report[1]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int execError = 0;
  ssize_t got = 0;
  do {
    got = read(report[0], &execError, sizeof execError);
  } while (got < 0 && errno == EINTR);
  close(report[0]);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 && got == 0;
}
