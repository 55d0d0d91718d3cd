"""The build of the package: the pure Python of taviform/ and the native libraries it loads.

The libraries come from a CMake build of the source tree this folder is part of: the build folder
that TAVIFORM_BUILD_DIR names, else a build of its own in setuptools' temporary folder. They are
installed into a staging prefix, so that they carry the run paths of an installed tree (each
library finds the private core through $ORIGIN/taviform), and copied into taviform/lib with that
layout. The wheel holds no Python extension, so it serves every Python 3 on the platform."""

import glob
import os
import shutil
import subprocess

from setuptools import Distribution, setup
from setuptools.command.build_py import build_py

try:
    from setuptools.command.bdist_wheel import bdist_wheel
except ImportError:  # setuptools before 70.1 has it from wheel
    from wheel.bdist_wheel import bdist_wheel

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE_DIR = os.path.dirname(HERE)
# The public library under its SONAME, the module, and the core in the private folder beside them.
LIBRARIES = ["libtaviplatform.so.2", "libtaviform.so", "taviform/libtaviplatform_core.so.2.0.0"]


def _run(*command):
    print(" ".join(command), flush=True)
    subprocess.run(command, check=True)


def _cmake_build(folder):
    """A CMake build of the source tree in `folder`: what its install takes, without tests or benchmarks."""
    if not os.path.isfile(os.path.join(SOURCE_DIR, "CMakeLists.txt")):
        raise SystemExit(f"taviform: {HERE} is not in the Taviform source tree, so there is nothing to build the "
                         "native libraries from; set TAVIFORM_BUILD_DIR to a CMake build folder of the tree")
    generator = ["-G", "Ninja"] if shutil.which("ninja") else []
    _run("cmake", "-S", SOURCE_DIR, "-B", folder, *generator, "-DCMAKE_BUILD_TYPE=Release",
         "-DBUILD_TESTING=OFF", "-DTAVIFORM_BENCH=OFF")
    _run("cmake", "--build", folder, "--parallel", str(os.cpu_count() or 1))


def _staged_libdir(build_folder, staging):
    """Installs the build into `staging`; the folder that holds the installed public library."""
    shutil.rmtree(staging, ignore_errors=True)
    _run("cmake", "--install", build_folder, "--prefix", staging, "--strip")
    found = glob.glob(os.path.join(staging, "**", LIBRARIES[0]), recursive=True)
    if not found:
        raise SystemExit(f"taviform: the install of {build_folder} holds no {LIBRARIES[0]}")
    return os.path.dirname(found[0])


class BuildWithLibraries(build_py):
    """build_py, then the native libraries into the built package's lib folder."""

    def run(self):
        super().run()
        temporary = os.path.abspath(self.get_finalized_command("build").build_temp)
        build_folder = os.environ.get("TAVIFORM_BUILD_DIR")
        if not build_folder:
            build_folder = os.path.join(temporary, "cmake")
            _cmake_build(build_folder)
        libdir = _staged_libdir(os.path.abspath(build_folder), os.path.join(temporary, "staging"))
        target = os.path.join(self.build_lib, "taviform", "lib")
        shutil.rmtree(target, ignore_errors=True)
        for name in LIBRARIES:
            os.makedirs(os.path.dirname(os.path.join(target, name)), exist_ok=True)
            shutil.copyfile(os.path.join(libdir, name), os.path.join(target, name))


class NativeDistribution(Distribution):
    """The package holds native code, so it installs into the platform's site folder."""

    def has_ext_modules(self):
        return True


class PlatformWheel(bdist_wheel):
    """A wheel for the platform of the native libraries and any Python 3: "py3-none-linux_x86_64"."""

    def get_tag(self):
        return "py3", "none", super().get_tag()[2]


setup(distclass=NativeDistribution, cmdclass={"build_py": BuildWithLibraries, "bdist_wheel": PlatformWheel})
