#pragma once
// Starts programs with their stdout in files (a pipe that nobody drains would stall a chatty
// program), kills them with SIGKILL when their own progress says so (a number of save steps seen
// in the documents folder through inotify) unless they ended by themselves, and hands back what
// they wrote and how they ended. No clock decides when a kill lands.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

extern char** environ;

namespace durability {

struct KilledProcess {
  bool started = false;
  bool killed = false;  // false: it ended on its own before the kill
  int exitStatus = -1;  // when it ended on its own
  std::string output;
};

// Watches a folder for the saves of the program under test: a save starts when its temporary is
// created (or, as earlier versions did, opened again) and ends when a file is renamed into
// place. Each such step is one event, so a kill can be timed by the program's own progress.
class SaveWatch {
 public:
  explicit SaveWatch(const std::string& directory) {
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ >= 0) ::inotify_add_watch(fd_, directory.c_str(), IN_CREATE | IN_MOVED_TO | IN_OPEN);
  }
  ~SaveWatch() {
    if (fd_ >= 0) ::close(fd_);
  }
  SaveWatch(const SaveWatch&) = delete;
  SaveWatch& operator=(const SaveWatch&) = delete;
  bool ok() const { return fd_ >= 0; }
  bool hasSaved(pid_t pid) const { return savers_.count(pid) > 0; }
  // Waits up to timeoutMs for events; the number of save steps among them.
  int take(int timeoutMs) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return 0;
    alignas(inotify_event) char buffer[16384];
    int steps = 0;
    for (;;) {
      ssize_t n = ::read(fd_, buffer, sizeof buffer);
      if (n <= 0) break;
      for (char* at = buffer; at < buffer + n;) {
        auto* event = reinterpret_cast<inotify_event*>(at);
        std::string name = event->len ? event->name : "";
        bool temporary = name.rfind("savedData.txt.tmp", 0) == 0;
        if (((event->mask & (IN_CREATE | IN_OPEN)) && temporary) ||
            ((event->mask & IN_MOVED_TO) && name == "savedData.txt"))
          ++steps;
        // A temporary is named "savedData.txt.tmp-PID-N": note which programs have begun saving.
        const std::string pidMark = "savedData.txt.tmp-";
        if ((event->mask & IN_CREATE) && name.rfind(pidMark, 0) == 0)
          savers_.insert(std::atoi(name.c_str() + pidMark.size()));
        at += sizeof(inotify_event) + event->len;
      }
    }
    return steps;
  }

 private:
  int fd_ = -1;
  std::set<pid_t> savers_;
};

inline pid_t spawnWithOutput(std::vector<std::string> args, const std::string& outputFile) {
  int out = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0) return -1;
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
  return spawned == 0 ? pid : -1;
}

// Starts copies.size() programs together (each with its own output file) and kills them all at
// once with SIGKILL as soon as the save steps in the watched folder (all copies together) reach
// steps, or hands back how they ended if they all end first. With everyCopyFirst, the kill also
// waits until every copy has begun a save of its own (a slow starter is not killed before its
// launch is counted). No clock decides anything.
inline std::vector<KilledProcess> runAndKillAfterSaveSteps(const std::vector<std::vector<std::string>>& copies,
                                                           const std::vector<std::string>& outputFiles,
                                                           const std::string& watchedDirectory, int steps,
                                                           bool everyCopyFirst = false) {
  SaveWatch watch(watchedDirectory);
  std::vector<pid_t> pids;
  for (std::size_t i = 0; i < copies.size(); ++i) pids.push_back(spawnWithOutput(copies[i], outputFiles[i]));
  std::vector<bool> ended(copies.size(), false);
  std::vector<int> statuses(copies.size(), 0);
  int seen = 0;
  bool kill = false;
  while (!kill) {
    seen += watch.take(5);
    kill = seen >= steps;
    for (pid_t pid : pids)
      if (everyCopyFirst && pid > 0 && !watch.hasSaved(pid)) kill = false;
    bool allEnded = true;
    for (std::size_t i = 0; i < pids.size(); ++i) {
      if (pids[i] > 0 && !ended[i]) ended[i] = ::waitpid(pids[i], &statuses[i], WNOHANG) == pids[i];
      allEnded = allEnded && (pids[i] <= 0 || ended[i]);
    }
    if (allEnded) break;
  }
  std::vector<KilledProcess> results(copies.size());
  for (std::size_t i = 0; i < pids.size(); ++i)
    if (pids[i] > 0 && !ended[i]) ::kill(pids[i], SIGKILL);  // all at once, before any is reaped
  for (std::size_t i = 0; i < pids.size(); ++i) {
    if (pids[i] <= 0) continue;
    KilledProcess& r = results[i];
    r.started = true;
    int status = statuses[i];
    if (!ended[i]) ::waitpid(pids[i], &status, 0);
    r.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (WIFEXITED(status)) r.exitStatus = WEXITSTATUS(status);
    std::ifstream in(outputFiles[i], std::ios::binary);
    r.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return results;
}

}  // namespace durability
