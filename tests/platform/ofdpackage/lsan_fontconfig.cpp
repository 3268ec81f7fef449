// Text rendering parses fontconfig's configuration, which leaks a few hundred
// bytes once. Weak: the same list may also come from elsewhere in the test.
extern "C" __attribute__((weak, used)) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
