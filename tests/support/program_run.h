#pragma once
// The program under test as a child process: started with an argument list (no shell), one of
// its outputs (stdout unless told) read through a pipe as it comes, the other kept in a file. A test can wait for a line the program prints
// (its own progress), signal it, and collect how it ended.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace testing_support {

struct ProgramResult {
  bool exited = false;
  int exitStatus = -1;  // when exited
  int signal = 0;       // when killed by a signal
  std::string out;
  std::string err;
};

class RunningProgram {
 public:
  enum class Watch { Stdout, Stderr };
  RunningProgram(std::vector<std::string> args, const std::string& otherFile, Watch watch = Watch::Stdout)
      : otherFile_(otherFile), watch_(watch) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return;
    int err = ::open(otherFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const bool watchOut = watch == Watch::Stdout;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], watchOut ? STDOUT_FILENO : STDERR_FILENO);
    if (err >= 0) posix_spawn_file_actions_adddup2(&actions, err, watchOut ? STDERR_FILENO : STDOUT_FILENO);
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    if (::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (err >= 0) ::close(err);
    fromProgram_ = out[0];
  }
  ~RunningProgram() {
    if (pid_ > 0 && !reaped_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (fromProgram_ >= 0) ::close(fromProgram_);
  }
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  bool started() const { return pid_ > 0; }
  // Reads the watched output until a line containing text has come; false when the output ended first.
  bool waitForLine(const std::string& text) {
    for (;;) {
      std::size_t newline;
      while ((newline = pending_.find('\n')) != std::string::npos) {
        std::string line = pending_.substr(0, newline);
        pending_.erase(0, newline + 1);
        out_ += line + "\n";
        if (line.find(text) != std::string::npos) return true;
      }
      if (!readSome()) return false;
    }
  }
  void signal(int number) const { ::kill(pid_, number); }
  // Reads the rest of the watched output and waits for the program to end.
  ProgramResult finish() {
    while (readSome()) {
    }
    ProgramResult result;
    int status = 0;
    if (pid_ > 0 && ::waitpid(pid_, &status, 0) == pid_) {
      reaped_ = true;
      result.exited = WIFEXITED(status);
      if (result.exited) result.exitStatus = WEXITSTATUS(status);
      if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    }
    std::ifstream in(otherFile_, std::ios::binary);
    std::string other(std::istreambuf_iterator<char>(in), {});
    (watch_ == Watch::Stdout ? result.out : result.err) = out_ + pending_;
    (watch_ == Watch::Stdout ? result.err : result.out) = other;
    return result;
  }

 private:
  bool readSome() {
    if (fromProgram_ < 0) return false;
    char buffer[4096];
    ssize_t n = ::read(fromProgram_, buffer, sizeof buffer);
    if (n <= 0) return false;
    pending_.append(buffer, static_cast<std::size_t>(n));
    return true;
  }

  std::string otherFile_;
  Watch watch_;
  pid_t pid_ = -1;
  bool reaped_ = false;
  int fromProgram_ = -1;
  std::string pending_, out_;
};

// Runs the program to its end, stderr kept in the file.
inline ProgramResult runProgram(std::vector<std::string> args, const std::string& stderrFile) {
  RunningProgram program(std::move(args), stderrFile);
  return program.finish();
}

}  // namespace testing_support
