#include <cstdio>

int main() {
  std::fprintf(stderr, "varnel: not built yet\n");
  return 2;
}
