// Child processes of the end-to-end tests.
#include "ProgramRun.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

// Runs a program as a forked child and reduces how it ended to one number in Status. Start forks
// and execs, IsRunning polls without blocking, Wait repeats IsRunning until a deadline, and Kill
// ends the child by force. Child holds a pid only while a process is still to be reaped, so Kill
// in the destructor does nothing after a normal end. RunProgram puts these steps together around
// two temporary files.
ChildProcess::~ChildProcess() { Kill(); }

// False only means that fork failed. A file that cannot be opened or a program that cannot be
// executed ends the child with 126 or 127, which Wait later returns as its status.
bool ChildProcess::Start(const std::string& program, const std::vector<std::string>& args, const EnvChanges& env,
                         const fs::path& outFile, const fs::path& errFile) {
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> raw;
  // execvp wants a null-terminated array of writable pointers. They point into argv's strings, so
  // argv must stay unchanged from here on.
  for (std::string& a : argv) raw.push_back(a.data());
  raw.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    // The tests start children from their only thread, so the child may change its
    // environment before it runs the program.
    for (const auto& [name, value] : env) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
    const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int in = ::open("/dev/null", O_RDONLY);
    // _exit leaves out the exit handlers and stdio buffers that fork copied from the test process.
    if (out < 0 || err < 0 || in < 0) ::_exit(126);
    ::dup2(in, STDIN_FILENO);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    ::setpgid(0, 0);  // its own group, so that Kill reaches what it starts
    ::execvp(raw[0], raw.data());
    ::_exit(127);
  }
  Child = pid;
  Status = -2;
  return true;
}

bool ChildProcess::IsRunning() {
  if (Child < 0) return false;
  int status = 0;
  const pid_t done = ::waitpid(Child, &status, WNOHANG);
  if (done != Child) return true;
  Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  Child = -1;
  return false;
}

int ChildProcess::Wait(double timeoutSeconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  // IsRunning is asked before the clock, so a child that ended during the last sleep still gives
  // its own status.
  while (IsRunning()) {
    if (std::chrono::steady_clock::now() > until) {
      Kill();
      return -2;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return Status;
}

void ChildProcess::Kill() {
  // With Child at -1 the calls below would signal process 1 and then every process the user may
  // signal.
  if (Child < 0) return;
  // Asked first, so that a server can take its lock files with it; then made to.
  ::kill(-Child, SIGTERM);
  ::kill(Child, SIGTERM);  // in case it has not made its group yet
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  int status = 0;
  while (::waitpid(Child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > until) {
      ::kill(-Child, SIGKILL);
      ::kill(Child, SIGKILL);
      ::waitpid(Child, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  Child = -1;
  // Even a child that ends cleanly on SIGTERM reports -2.
  Status = -2;
}

std::string CorvellinBinary() {
  const char* env = std::getenv("CVN_BINARY_DIR");
  const std::string dir = env != nullptr && *env != 0 ? env : CVN_TEST_BINARY_DIR;
  return dir + "/corvellin";
}

std::string ReadTextFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> ProgramRun::ErrLines() const {
  std::vector<std::string> lines;
  std::istringstream in(Err);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const ChildProcess::EnvChanges& env, double timeoutSeconds) {
  const fs::path base = fs::temp_directory_path() / ("cvn-run-" + std::to_string(::getpid()));
  ProgramRun run;
  ChildProcess child;
  // A failed start returns the default Status of -2, the same as a time-out.
  if (!child.Start(program, args, env, base.string() + ".out", base.string() + ".err")) return run;
  run.Status = child.Wait(timeoutSeconds);
  run.Out = ReadTextFile(base.string() + ".out");
  run.Err = ReadTextFile(base.string() + ".err");
  fs::remove(base.string() + ".out");
  fs::remove(base.string() + ".err");
  return run;
}
