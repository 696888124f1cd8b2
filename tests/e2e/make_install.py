#!/usr/bin/python3
"""`make install` from a build folder configured with the tests and benchmarks
on builds only the program: into a fresh build folder and a temporary prefix
that is not on the PATH, it must install the launcher and program, leave every
test and benchmark target unbuilt, and say how to start the game.
    make_install.py <source folder>"""
import os
import shutil
import subprocess
import sys
import tempfile

NAME = "vornak-quelmir-dumro"
NOT_BUILT = ("tests/core_tests", "tests/sdl_tests", "tests/robust_tests", "tests/soak_tests",
             "bench/vqd_bench")


def main():
    source = sys.argv[1]
    work = tempfile.mkdtemp(prefix="vqd_make_install_")
    build, prefix = os.path.join(work, "build"), os.path.join(work, "prefix")
    done = subprocess.run(["make", "--no-print-directory", "-C", source, "install",
                           "BUILD=" + build, "PREFIX=" + prefix, "SUDO="],
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    problems = []
    if done.returncode != 0:
        problems.append("make install failed:\n" + done.stdout[-3000:])
    for path in (os.path.join(prefix, "bin", NAME), os.path.join(prefix, "libexec", NAME, "vqd")):
        if not os.access(path, os.X_OK):
            problems.append("not installed: " + path)
    built = [t for t in NOT_BUILT if os.path.exists(os.path.join(build, t))]
    if built:
        problems.append("built though not installed: " + ", ".join(built))
    if not os.path.exists(os.path.join(build, "build.ninja")) or \
            "VQD_BUILD_TESTS:BOOL=ON" not in open(os.path.join(build, "CMakeCache.txt")).read():
        problems.append("the build folder was not configured with the tests on")
    hint = "start the game with %s/bin/%s" % (prefix, NAME)
    if hint not in done.stdout:
        problems.append("no hint on how to start the game: " + hint)
    if problems:
        print("FAIL:", "\n".join(problems), "(kept %s)" % work)
        return 1
    shutil.rmtree(work, ignore_errors=True)
    print("make_install passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
