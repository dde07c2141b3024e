// Starting the real program (or a helper such as Xvfb) from a test: its
// arguments, changes to its environment, its output kept in files, and a
// wait with a time-out that never leaves a child behind.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

class ChildProcess {
 public:
  // Environment changes: a value sets the variable, nullopt removes it.
  using EnvChanges = std::vector<std::pair<std::string, std::optional<std::string>>>;

  ChildProcess() = default;
  ~ChildProcess();  // kills and reaps a child that is still running
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Starts program with args; its stdout and stderr go to the two files. False when it cannot start.
  bool Start(const std::string& program, const std::vector<std::string>& args, const EnvChanges& env,
             const std::filesystem::path& outFile, const std::filesystem::path& errFile);
  // The exit status once it has exited by itself within the time; -1 when it was killed
  // by a signal, -2 when it was still running after timeoutSeconds (it is then killed).
  int Wait(double timeoutSeconds);
  bool IsRunning();
  // Ends the child and what it started (SIGTERM, then SIGKILL after three seconds).
  void Kill();
  pid_t Pid() const { return Child; }

 private:
  pid_t Child = -1;
  int Status = -2;
};

// The program under test: build/corvellin, or the one in $CVN_BINARY_DIR.
std::string CorvellinBinary();

// Runs the program to its end and keeps what it printed.
struct ProgramRun {
  int Status = -2;
  std::string Out;
  std::string Err;
  // The lines of Err, without empty ones.
  std::vector<std::string> ErrLines() const;
};
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const ChildProcess::EnvChanges& env, double timeoutSeconds);

std::string ReadTextFile(const std::filesystem::path& path);
