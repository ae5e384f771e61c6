"""pip install . builds the extension over an installed libphotocd, found by pkg-config
(PKG_CONFIG_PATH for a prefix of its own): pip install . --no-build-isolation needs no
network, only Debian's python3-setuptools and python3-wheel."""

import shlex
import subprocess

from setuptools import Extension, setup


def pkg_config(option):
    # The module calls 1.2's entry points.
    return shlex.split(subprocess.check_output(["pkg-config", option, "photocd >= 1.2"], text=True))


def flags(prefix, found):
    return [flag[2:] for flag in found if flag.startswith(prefix)]


cflags, libs = pkg_config("--cflags"), pkg_config("--libs")
library_dirs = flags("-L", libs)
setup(
    ext_modules=[
        Extension(
            "photocd._photocd",
            sources=["src/PhotoCdModule.cpp"],
            include_dirs=flags("-I", cflags),
            library_dirs=library_dirs,
            libraries=flags("-l", libs),
            runtime_library_dirs=library_dirs,
            extra_compile_args=["-std=c++17"],
        )
    ],
)
