// Fontconfig leaks a few hundred bytes once while it parses its
// configuration; text drawing reaches it. Strong and visible (the build
// hides symbols by default), or the sanitizer runtime's own default wins.
extern "C" __attribute__((used, visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
