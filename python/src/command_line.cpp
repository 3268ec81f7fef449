// varnel._command_line: the command line's own commands, for `python -m varnel`.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstdio>
#include <string>
#include <vector>

#include "commands.h"

namespace py = pybind11;

namespace vpy {

void BindCommandLine(py::module_& module) {
  module.def(
      "_command_line",
      [](const std::vector<std::string>& arguments) {
        // Python's buffered text goes first, then the commands write to the
        // process's own standard streams.
        py::module_ sys = py::module_::import("sys");
        sys.attr("stdout").attr("flush")();
        sys.attr("stderr").attr("flush")();
        py::gil_scoped_release unlocked;
        const int code = cli::RunCommandLine(arguments);
        std::fflush(stderr);
        return code;
      },
      py::arg("arguments"));
}

}  // namespace vpy
