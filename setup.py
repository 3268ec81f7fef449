"""Builds the Python package with the project's own CMake build: the
extension and the platform's shared libraries go into the package folder,
found there through $ORIGIN."""

import os
import pathlib
import re
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = pathlib.Path(__file__).resolve().parent


def version():
    header = (ROOT / "include" / "varnel" / "version.h").read_text()
    return re.search(r'#define VARNEL_VERSION_STRING "([^"]+)"', header).group(1)


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        build = ROOT / "build-python"
        package = pathlib.Path(self.get_ext_fullpath(ext.name)).resolve().parent
        subprocess.run(["cmake", "-S", str(ROOT), "-B", str(build), "-G", "Ninja",
                        "-DCMAKE_BUILD_TYPE=Release", "-DVARNEL_PYTHON=ON",
                        "-DVARNEL_PYTHON_BUNDLE=ON", "-DVARNEL_BUILD_TESTS=OFF",
                        "-DVARNEL_BUILD_BENCH=OFF", "-DVARNEL_BUILD_TOOLS=ON",
                        f"-DPython_EXECUTABLE={sys.executable}"], check=True)
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", str(min(os.cpu_count() or 1, 8)))
        subprocess.run(["cmake", "--build", str(build), "--target", "varnel_python", "-j", jobs],
                       check=True)
        package.mkdir(parents=True, exist_ok=True)
        for built in (build / "python" / "varnel").glob("_varnel*.so"):
            shutil.copy2(built, package / built.name)
        # Each library under its SONAME, the name the loader looks for.
        for library in (build / "lib").glob("lib*.so.*"):
            if re.fullmatch(r"lib[a-z_]+\.so\.\d+", library.name):
                shutil.copy2(library.resolve(), package / library.name)


setup(
    version=version(),
    packages=["varnel"],
    package_dir={"varnel": "python/varnel"},
    package_data={"varnel": ["*.pyi", "py.typed"]},
    ext_modules=[Extension("varnel._varnel", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    zip_safe=False,
    # Out of build/, which is the tests' CMake folder.
    options={"build": {"build_base": "build-python/setuptools"},
             "egg_info": {"egg_base": "build-python"}},
)
