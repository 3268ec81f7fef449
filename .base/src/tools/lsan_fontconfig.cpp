// Sanitizer builds only. Fontconfig leaks a few hundred bytes once, while
// parsing its configuration; its stacks are too shallow for a narrower
// pattern. The report of used suppressions would break the CLI's promise of
// one error line on standard error.
extern "C" __attribute__((used, visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

extern "C" __attribute__((used, visibility("default"))) const char* __lsan_default_options() {
  return "print_suppressions=0";
}

extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options() {
  return "print_suppressions=0";
}
