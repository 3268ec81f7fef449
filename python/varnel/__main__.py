"""python -m varnel: the varnel command line, the same commands as the
program (varnel --help)."""

import sys

from . import _varnel


def main(argv=None):
    """Runs one command line (sys.argv[1:] by default); returns its exit code."""
    return _varnel._command_line(list(sys.argv[1:] if argv is None else argv))


if __name__ == "__main__":
    sys.exit(main())
