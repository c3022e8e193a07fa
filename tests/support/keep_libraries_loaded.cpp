// In the sanitizer build, every program keeps the libraries it loads until it exits.
// LeakSanitizer reports at exit and names a leak by the library that allocated it; SDL
// unloads the OpenGL driver at shut-down, and a leak of a library no longer mapped can be
// neither named nor suppressed. The program's own definition comes first when the dynamic
// linker binds the libraries' calls, so unloading is skipped everywhere in the process.
extern "C" int dlclose(void*) {
  return 0;
}
