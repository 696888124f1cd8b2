#!/usr/bin/python3
"""Builds the Debian package from the build folder, installs it with apt as a
player would, starts the game by its name, and removes the package. Checks:
- the package depends on every library the program links and on the
  stand-in font;
- apt installs it; the launcher, program, man page, metainfo and desktop
  entry are where the system looks; the desktop entry names the launcher in
  every action and its StartupWMClass is the window's class;
- started by name from another folder, the game shows its title and Escape
  ends it with exit code 0;
- `apt-get remove` leaves none of its files behind.
Needs root (it changes the system); exits 77 (skipped) otherwise, and when
the package is already installed, so a player's own install is left alone.
    deb_install.py <build folder>"""
import configparser
import glob
import os
import shutil
import subprocess
import sys
import tempfile

import e2e_support as e2e

NAME = "vornak-quelmir-dumro"
APT = ["apt-get", "-y", "-o", "DPkg::Lock::Timeout=300"]
# The package holding each library the program links.
LIBRARY_PACKAGES = {"libSDL2-2.0.so.0": "libsdl2-2.0-0", "libSDL2_image-2.0.so.0":
                    "libsdl2-image-2.0-0", "libSDL2_mixer-2.0.so.0": "libsdl2-mixer-2.0-0",
                    "libSDL2_ttf-2.0.so.0": "libsdl2-ttf-2.0-0", "libenet.so.7": "libenet7",
                    "libz.so.1": "zlib1g", "libstdc++.so.6": "libstdc++6",
                    "libgcc_s.so.1": "libgcc-s1", "libm.so.6": "libc6", "libc.so.6": "libc6"}
INSTALLED = ["/usr/bin/" + NAME, "/usr/libexec/%s/vqd" % NAME,
             "/usr/share/applications/%s.desktop" % NAME, "/usr/share/man/man6/%s.6" % NAME,
             "/usr/share/metainfo/org.vornakquelmirdumro.VornakQuelmirDumro.metainfo.xml",
             "/usr/share/icons/hicolor/64x64/apps/%s.png" % NAME,
             "/usr/share/%s/icon/%s.png" % (NAME, NAME)]


def skip(reason):
    print("SKIP:", reason)
    sys.exit(77)


def run(command, **kw):
    return subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                          **kw)


def build_package(s, build):
    out = os.path.join(s.work, "package")
    result = run(["cpack", "-G", "DEB", "--config", os.path.join(build, "CPackConfig.cmake"),
                  "-B", out])
    s.check(result.returncode == 0, "cpack: " + result.stdout[-2000:])
    debs = glob.glob(os.path.join(out, NAME + "_*.deb"))
    s.check(len(debs) == 1, "cpack made %s" % debs)
    return debs[0]


def check_depends(s, deb, build):
    depends = run(["dpkg-deb", "-f", deb, "Depends"]).stdout
    wanted = {p.split()[0] for p in depends.split(",") if p.strip()}
    needed = [line.split()[1] for line in run(["objdump", "-p", os.path.join(build, "vqd")])
              .stdout.splitlines() if line.strip().startswith("NEEDED")]
    for library in needed:
        s.check(library in LIBRARY_PACKAGES, "a linked library with no known package: " + library)
        s.check(LIBRARY_PACKAGES[library] in wanted,
                "Depends lacks %s for %s" % (LIBRARY_PACKAGES[library], library))
    s.check("fonts-dejavu-core" in wanted, "Depends lacks fonts-dejavu-core")
    print("Depends covers %d linked libraries and the font" % len(needed))


def check_installed(s):
    for path in INSTALLED:
        s.check(os.path.isfile(path), "not installed: " + path)
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(INSTALLED[2])
    s.check(entry["Desktop Entry"].get("StartupWMClass") == NAME, "StartupWMClass is not " + NAME)
    actions = [a for a in entry["Desktop Entry"].get("Actions", "").split(";") if a]
    s.check(len(actions) >= 3, "desktop actions: %s" % actions)
    for action in actions:
        command = entry["Desktop Action " + action]["Exec"].split()
        s.check(shutil.which(command[0]) == INSTALLED[0], "action %s runs %s" % (action, command))
    print("installed where the system looks; %d desktop actions run the launcher" % len(actions))


def steps(s):
    build = os.path.abspath(sys.argv[1])
    deb = build_package(s, build)
    check_depends(s, deb, build)
    result = run(APT + ["install", "--no-install-recommends", deb])
    s.check(result.returncode == 0, "apt-get install: " + result.stdout[-2000:])
    try:
        print("apt-get install ./" + os.path.basename(deb) + ": done")
        check_installed(s)
        s.start_game([NAME], tempfile.mkdtemp(dir=s.work), {"PATH": "/usr/bin:/bin"})
        s.wait_for("the title words", e2e.title_words_shown, timeout=20)
        s.display.press("Escape")
        code = s.wait_exit()
        s.check(code == 0, "Escape: exit code %s" % code)
        print("started by name: title screen; Escape: exit code 0")
    finally:
        removed = run(APT + ["remove", NAME])
    s.check(removed.returncode == 0, "apt-get remove: " + removed.stdout[-2000:])
    left = [p for p in INSTALLED + ["/usr/share/" + NAME] if os.path.exists(p)]
    s.check(not left, "left behind after removal: %s" % left)
    print("apt-get remove: nothing left behind")


if __name__ == "__main__":
    if os.geteuid() != 0:
        skip("installing a package needs root")
    if shutil.which("apt-get") is None or shutil.which("cpack") is None:
        skip("needs apt-get and cpack")
    if run(["dpkg-query", "-W", "-f=${Status}", NAME]).stdout.startswith("install ok"):
        skip(NAME + " is already installed; it is left alone")
    e2e.run("deb_install", steps)
