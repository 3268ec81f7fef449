/*
 * Runs a program as a child process and returns its exit code with what it wrote. The streams go
 * to temporary files instead of pipes, so a child that writes a lot cannot block on an unread one.
 * TempName creates the files, the child fills them, and TakeFile reads and deletes them after
 * waitpid.
 */
#include "cli_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

extern char** environ;

namespace clitest {

namespace {

std::string TakeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string text(std::istreambuf_iterator<char>(in), {});
  unlink(path.c_str());
  return text;
}

std::string TempName(const char* what) {
  char pattern[64];
  std::snprintf(pattern, sizeof pattern, "/tmp/varnel-cli-%s-XXXXXX", what);
  int fd = mkstemp(pattern);
  if (fd >= 0) close(fd);
  return pattern;
}

}  // namespace

Result Run(const std::vector<std::string>& args, const std::string& input,
           const std::string& program, const std::string& output) {
  std::vector<std::string> words = {program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers lead into words, which must not change from here until the spawn.
  for (std::string& word : words) argv.push_back(&word[0]);
  argv.push_back(nullptr);
  std::string outPath = output.empty() ? TempName("out") : output;
  std::string errPath = TempName("err");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, input.empty() ? "/dev/null" : input.c_str(),
                                   O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  Result result;
  pid_t pid = 0;
  // If the spawn fails, code stays -1.
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by signal 11 gives 139, as in a shell.
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  // The caller's own output is left alone: TakeFile would try to delete /dev/full.
  if (output.empty()) result.out = TakeFile(outPath);
  result.err = TakeFile(errPath);
  return result;
}

}  // namespace clitest
