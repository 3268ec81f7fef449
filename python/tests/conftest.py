"""Shared fixtures: the source tree, the CLI built beside the module, samples."""

import os
import pathlib
import subprocess

import pytest

SOURCE = pathlib.Path(os.environ.get("VARNEL_SOURCE_DIR",
                                     pathlib.Path(__file__).resolve().parents[2]))
SAMPLES = SOURCE.parent / "shared" / "samples"


@pytest.fixture(scope="session")
def source_dir():
    return SOURCE


@pytest.fixture(scope="session")
def fixtures(source_dir):
    return source_dir / "tests" / "fixtures"


@pytest.fixture(scope="session")
def samples():
    if not SAMPLES.is_dir():
        pytest.skip("the public samples are not beside the project")
    return SAMPLES


@pytest.fixture(scope="session")
def cli():
    path = os.environ.get("VARNEL_CLI")
    if not path or not os.access(path, os.X_OK):
        pytest.skip("the varnel command line is not built")

    def run(*args, check=True):
        result = subprocess.run([path, *map(str, args)], capture_output=True)
        if check and result.returncode != 0:
            raise AssertionError(f"varnel {' '.join(map(str, args))}: "
                                 f"{result.stderr.decode(errors='replace')}")
        return result

    return run
