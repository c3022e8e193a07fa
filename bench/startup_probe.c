// A probe that bench/startup.sh preloads into the viewer (LD_PRELOAD). It wraps the library
// calls that mark out the start-up's phases and reports on stderr where the time went:
//
//   archives   from fopen of an archive ("*.dat", "*.rar") to its fclose: one extraction,
//              decoding included
//   modules    openmpt_module_create_from_memory2: a module read by the player library
//   uploads    glTexImage2D and glTexSubImage2D; the bytes of all texture levels asked for
//   drawing    SDL_GL_SwapWindow and glFinish, where the software renderer draws
//   other      the rest: TGA decoding, set-up, the program's own work
// Each phase is given in wall time and in CPU time of the viewer's thread (the software
// renderer draws on threads of its own, which the process's CPU time includes); on a busy
// machine the CPU times are the steadier figures.
//
// Start-up takes no events: the first image presented after the message loop first asked for
// one (SDL_PollEvent) is the first main-menu frame, however many loading-screen images came
// before it. There the probe prints the phases, the CPU time, the page faults and the peak
// resident memory, and ends the process at once (_exit: the time to the first frame is the
// process's run time). With ZYT_PROBE_IDLE_SECONDS=N it lets the
// viewer run on at its main menu for N seconds, then prints the frame rate and the share of
// one core the process used meanwhile (all its threads), and ends.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

enum Phase { Archives, Modules, Uploads, Drawing, PhaseCount };
static const char* const PhaseNames[PhaseCount] = {"archives", "modules", "uploads", "drawing"};

static double Start, StartCpu;
static double Spent[PhaseCount], SpentCpu[PhaseCount];
static double ArchiveOpened, ArchiveOpenedCpu;
static FILE* OpenArchive;
static long Swaps;
static long FirstFrame;  // the swap that presented the first main-menu frame; 0 before it
static int LoopStarted;
static double IdleSeconds;
static double IdleStart, IdleCpuStart;
static double TextureBytes;

static double Now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

static double ThreadCpu(void) {
  struct timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

// A phase from start and startCpu until now.
static void Add(enum Phase phase, double start, double startCpu) {
  Spent[phase] += Now() - start;
  SpentCpu[phase] += ThreadCpu() - startCpu;
}

static double CpuSeconds(void) {
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return (double)usage.ru_utime.tv_sec + (double)usage.ru_utime.tv_usec * 1e-6 +
         (double)usage.ru_stime.tv_sec + (double)usage.ru_stime.tv_usec * 1e-6;
}

// Resident memory now, from /proc/self/statm (pages).
static double ResidentMiB(void) {
  long size = 0, resident = 0;
  FILE* f = fopen("/proc/self/statm", "r");
  if (f == NULL) return 0;
  if (fscanf(f, "%ld %ld", &size, &resident) != 2) resident = 0;
  fclose(f);
  return (double)resident * (double)sysconf(_SC_PAGESIZE) / (1024.0 * 1024.0);
}

static long PeakKilobytes(void) {
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

__attribute__((constructor)) static void Begin(void) {
  Start = Now();
  StartCpu = ThreadCpu();
  const char* idle = getenv("ZYT_PROBE_IDLE_SECONDS");
  if (idle != NULL) IdleSeconds = atof(idle);
}

static void* Next(const char* name) {
  void* f = dlsym(RTLD_NEXT, name);
  if (f == NULL) {
    fprintf(stderr, "probe: no %s\n", name);
    _exit(70);
  }
  return f;
}

static int IsArchive(const char* path) {
  size_t n = strlen(path);
  return n > 4 && (strcmp(path + n - 4, ".dat") == 0 || strcmp(path + n - 4, ".rar") == 0);
}

// An archive opened at wall time t and CPU time c starts an extraction.
static FILE* NoteOpen(FILE* file, const char* path, double t, double c) {
  if (file != NULL && IsArchive(path)) {
    OpenArchive = file;
    ArchiveOpened = t;
    ArchiveOpenedCpu = c;
  }
  return file;
}

FILE* fopen(const char* path, const char* mode) {
  static FILE* (*real)(const char*, const char*);
  if (real == NULL) real = (FILE * (*)(const char*, const char*)) Next("fopen");
  double t = Now(), c = ThreadCpu();
  return NoteOpen(real(path, mode), path, t, c);
}

FILE* fopen64(const char* path, const char* mode) {
  static FILE* (*real)(const char*, const char*);
  if (real == NULL) real = (FILE * (*)(const char*, const char*)) Next("fopen64");
  double t = Now(), c = ThreadCpu();
  return NoteOpen(real(path, mode), path, t, c);
}

int fclose(FILE* file) {
  static int (*real)(FILE*);
  if (real == NULL) real = (int (*)(FILE*))Next("fclose");
  int result = real(file);
  if (file == OpenArchive) {
    Add(Archives, ArchiveOpened, ArchiveOpenedCpu);
    OpenArchive = NULL;
  }
  return result;
}

void* openmpt_module_create_from_memory2(const void* data, size_t size, void* log, void* user,
                                         void* error, void* error_user, int* code,
                                         const char** message, const void* ctls) {
  typedef void* (*Create)(const void*, size_t, void*, void*, void*, void*, int*, const char**,
                          const void*);
  static Create real;
  if (real == NULL) real = (Create)Next("openmpt_module_create_from_memory2");
  double t = Now(), c = ThreadCpu();
  void* module = real(data, size, log, user, error, error_user, code, message, ctls);
  Add(Modules, t, c);
  return module;
}

void glTexImage2D(unsigned target, int level, int internal, int width, int height, int border,
                  unsigned format, unsigned type, const void* pixels) {
  typedef void (*TexImage)(unsigned, int, int, int, int, int, unsigned, unsigned, const void*);
  static TexImage real;
  if (real == NULL) real = (TexImage)Next("glTexImage2D");
  double t = Now(), c = ThreadCpu();
  real(target, level, internal, width, height, border, format, type, pixels);
  Add(Uploads, t, c);
  TextureBytes += 4.0 * width * height;
}

void glTexSubImage2D(unsigned target, int level, int x, int y, int width, int height,
                     unsigned format, unsigned type, const void* pixels) {
  typedef void (*TexSubImage)(unsigned, int, int, int, int, int, unsigned, unsigned, const void*);
  static TexSubImage real;
  if (real == NULL) real = (TexSubImage)Next("glTexSubImage2D");
  double t = Now(), c = ThreadCpu();
  real(target, level, x, y, width, height, format, type, pixels);
  Add(Uploads, t, c);
}

void glFinish(void) {
  static void (*real)(void);
  if (real == NULL) real = (void (*)(void))Next("glFinish");
  double t = Now(), c = ThreadCpu();
  real();
  if (FirstFrame == 0) Add(Drawing, t, c);
}

int SDL_PollEvent(void* event) {
  static int (*real)(void*);
  if (real == NULL) real = (int (*)(void*))Next("SDL_PollEvent");
  LoopStarted = 1;
  return real(event);
}

static void ReportStartup(void) {
  double total = Now() - Start, totalCpu = ThreadCpu() - StartCpu;
  double other = total, otherCpu = totalCpu;
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  fprintf(stderr,
          "probe: first main-menu frame after %.1f ms (process CPU %.1f ms, peak RSS %.1f MiB, "
          "%ld minor page faults, %ld loading-screen images)\n",
          total * 1e3, CpuSeconds() * 1e3, PeakKilobytes() / 1024.0, usage.ru_minflt,
          FirstFrame - 1);
  fprintf(stderr, "probe:   %-9s %9s %9s\n", "phase", "wall ms", "CPU ms");
  for (int i = 0; i < PhaseCount; ++i) {
    fprintf(stderr, "probe:   %-9s %9.1f %9.1f\n", PhaseNames[i], Spent[i] * 1e3,
            SpentCpu[i] * 1e3);
    other -= Spent[i];
    otherCpu -= SpentCpu[i];
  }
  fprintf(stderr, "probe:   %-9s %9.1f %9.1f\n", "other", other * 1e3, otherCpu * 1e3);
  fprintf(stderr, "probe: resident now %.1f MiB; textures asked for: %.1f MiB\n", ResidentMiB(),
          TextureBytes / (1024.0 * 1024.0));
}

void SDL_GL_SwapWindow(void* window) {
  static void (*real)(void*);
  if (real == NULL) real = (void (*)(void*))Next("SDL_GL_SwapWindow");
  double t = Now(), c = ThreadCpu();
  real(window);
  double done = Now();
  ++Swaps;
  if (Swaps == 1) {
    fprintf(stderr, "probe: first loading-screen image after %.1f ms, resident %.1f MiB\n",
            (done - Start) * 1e3, ResidentMiB());
  }
  if (!LoopStarted) {
    Add(Drawing, t, c);
    return;
  }
  if (FirstFrame == 0) {
    FirstFrame = Swaps;
    ReportStartup();
    if (IdleSeconds <= 0) _exit(0);
    IdleStart = done;
    IdleCpuStart = CpuSeconds();
    return;
  }
  double idle = done - IdleStart;
  if (idle >= IdleSeconds) {
    double cpu = CpuSeconds() - IdleCpuStart;
    fprintf(stderr,
            "probe: idle main menu: %.1f frames/s, %.1f %% of one core, peak RSS %.1f MiB\n",
            (double)(Swaps - FirstFrame) / idle, 100.0 * cpu / idle, PeakKilobytes() / 1024.0);
    _exit(0);
  }
}
