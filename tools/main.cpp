// varnel: the command-line host of the library.
#include <new>
#include <string>
#include <vector>

#include "commands.h"
#include "varnel/host_document.h"

int main(int argc, char** argv) {
  try {
    // The platform lives for the whole run and goes after every font.
    varnel::host::PlatformScope platform;
    return cli::RunCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::bad_alloc&) {
    return cli::Fail("varnel", cli::kExitFailed, "out of memory");
  }
}
