// Fontconfig leaks a few hundred bytes once, while parsing its configuration
// (also in a ten-line C program that only matches one pattern). Its stacks
// are too shallow for a narrower pattern. Weak, so that it cannot clash with
// a list the test support may define one day.
extern "C" __attribute__((weak, used)) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
