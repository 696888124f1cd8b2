#!/usr/bin/python3
"""The stand-in face the game draws with when its own font is missing must be
on every machine the game is set up on: each path the platform looks for has
to belong to a Debian package that the install script puts on the machine for
building and running the game.
    stand_in_font.py <source folder>"""
import re
import subprocess
import sys


def main():
    source = sys.argv[1]
    text = open(source + "/platform/sdl/text.cpp").read()
    block = re.search(r"kSubstituteFonts\[\] = \{(.*?)\};", text, re.S)
    paths = re.findall(r'"([^"]+)"', block.group(1)) if block else []
    script = open(source + "/tools/install_deps.sh").read()
    build = re.search(r"^build_pkgs=\((.*?)\)", script, re.S | re.M)
    declared = set(build.group(1).split()) if build else set()
    problems = [] if paths else ["no stand-in font paths found in text.cpp"]
    for path in paths:
        owner = subprocess.run(["dpkg-query", "-S", path], stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL, text=True).stdout
        package = owner.split(":")[0].strip() if owner else ""
        if not package:
            problems.append("no installed package holds " + path)
        elif package not in declared:
            problems.append("%s (for %s) is not installed by tools/install_deps.sh build"
                            % (package, path))
    if problems:
        print("FAIL:", "\n".join(problems))
        return 1
    print("stand_in_font passed:", ", ".join(paths))
    return 0


if __name__ == "__main__":
    sys.exit(main())
