"""python -m varnel is the command line, and the package knows its version."""

import os
import re
import subprocess
import sys

import pytest

import varnel


def test_version_is_the_command_lines(cli):
    assert re.fullmatch(r"\d+\.\d+\.\d+", varnel.__version__)
    assert cli("--version").stdout.decode() == f"varnel {varnel.__version__}\n"


@pytest.mark.parametrize("arguments", [
    ["--version"],
    ["info", "{fixtures}/sign/signed-2020.ofd", "--json"],
    ["verify", "{fixtures}/sign/tampered-page.ofd"],
    ["page", "{fixtures}/ofd/a4-page.ofd", "--dpi", "20", "-o", "-"],
    ["info", "{fixtures}/ofd/missing.ofd"],
    ["page", "x.ofd", "--dpi", "0", "-o", "x.png"],
    ["no-such-command"],
])
def test_python_m_varnel_runs_the_same_commands(fixtures, cli, arguments):
    arguments = [a.format(fixtures=fixtures) for a in arguments]
    expected = cli(*arguments, check=False)
    ran = subprocess.run([sys.executable, "-m", "varnel", *arguments], capture_output=True,
                         env=dict(os.environ))
    assert ran.returncode == expected.returncode
    assert ran.stdout == expected.stdout
    assert ran.stderr == expected.stderr
