// A probe that a test preloads into the viewer (LD_PRELOAD). Each fork() of the process,
// whichever library calls it, first appends one line to the file ZYT_FORK_LOG names: the
// word "threads" and how many threads the process has at that moment (/proc/self/task).
// A child forked while another thread runs starts with that thread's locks as they stood,
// and any it needs that were held never come free in it.
#define _GNU_SOURCE
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

typedef pid_t (*ForkFunction)(void);

static int CountThreads(void) {
  DIR* tasks = opendir("/proc/self/task");
  if (tasks == NULL) return -1;
  int count = 0;
  for (struct dirent* entry = readdir(tasks); entry != NULL; entry = readdir(tasks)) {
    if (entry->d_name[0] != '.') ++count;
  }
  closedir(tasks);
  return count;
}

static void LogFork(void) {
  const char* path = getenv("ZYT_FORK_LOG");
  if (path == NULL) return;
  int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  char line[32];
  int length = snprintf(line, sizeof line, "threads %d\n", CountThreads());
  if (length > 0) (void)!write(fd, line, (size_t)length);
  close(fd);
}

pid_t fork(void) {
  LogFork();
  ForkFunction next = (ForkFunction)dlsym(RTLD_NEXT, "fork");
  return next();
}
