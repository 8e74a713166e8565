#pragma once
// Starts a program with its stdout in a file (a pipe that nobody drains would stall a chatty
// program), lets it run for a while, kills it with SIGKILL unless it ended by itself, and hands
// back what it wrote and how it ended.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace durability {

struct KilledProcess {
  bool started = false;
  bool killed = false;  // false: it ended on its own before the kill
  int exitStatus = -1;  // when it ended on its own
  std::string output;
};

inline KilledProcess runAndKill(std::vector<std::string> args, std::chrono::microseconds delay,
                                const std::string& outputFile) {
  KilledProcess result;
  int out = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out);
  if (spawned != 0) return result;
  result.started = true;

  int status = 0;
  bool ended = false;
  const auto deadline = std::chrono::steady_clock::now() + delay;
  while (!ended && std::chrono::steady_clock::now() < deadline) {
    ended = ::waitpid(pid, &status, WNOHANG) == pid;
    if (!ended) std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
                    deadline - std::chrono::steady_clock::now(), std::chrono::microseconds(200)));
  }
  if (!ended) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
  }
  result.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  std::ifstream in(outputFile, std::ios::binary);
  result.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return result;
}

}  // namespace durability
