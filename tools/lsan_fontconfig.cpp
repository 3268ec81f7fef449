// Fontconfig leaks a few hundred bytes once, while parsing its configuration;
// its stacks are too shallow for a narrower pattern. Weak, so that a list in
// the test support can take over.
extern "C" __attribute__((weak, used)) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
