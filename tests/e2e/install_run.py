#!/usr/bin/python3
"""Installs the built game into a temporary prefix and starts it as a user
would. Checks:
- the launcher, the program, the desktop entry and the icon are installed
  where the desktop looks for them, the launcher and program executable;
- every picture, sound and font file is installed byte for byte as shipped;
- the desktop entry passes desktop-file-validate and names the installed
  launcher and icon; the man page is installed and the metainfo passes
  appstreamcli validate; the icon is a PNG of its size at every usual hicolor
  size;
- started by its name through the PATH from another folder, the game shows
  its title screen, and Escape ends it with exit code 0;
- replays named relative to the caller's folder (after --verify-replay, as
  --verify-replay=FILE, several at once) reach the program as the caller
  meant, and other arguments pass unchanged even when they name a file there.
The build folder's install manifest (from a `make install`) is set aside and
put back, so this test never spoils a later `make uninstall`.
    install_run.py <build folder> <source folder>"""
import configparser
import filecmp
import os
import shutil
import subprocess
import sys
import tempfile

import e2e_support as e2e

NAME = "vornak-quelmir-dumro"
ASSET_DIRS = ("image", "sound", "font")
# The desktop picks the icon nearest the size it shows.
ICON_SIZES = [16, 32, 48, 64, 128, 256]


def install(build, prefix):
    manifest = os.path.join(build, "install_manifest.txt")
    kept = manifest + ".kept"
    if os.path.exists(manifest):
        os.replace(manifest, kept)
    try:
        subprocess.run(["cmake", "--install", build, "--prefix", prefix], check=True,
                       stdout=subprocess.DEVNULL)
    finally:
        if os.path.exists(kept):
            os.replace(kept, manifest)
        elif os.path.exists(manifest):
            os.remove(manifest)


def shipped_files(root):
    found = []
    for folder in ASSET_DIRS:
        for dirpath, _, files in os.walk(os.path.join(root, folder), followlinks=True):
            found += [os.path.relpath(os.path.join(dirpath, f), root) for f in files]
    return sorted(found)


def check_files(s, prefix, source):
    launcher = os.path.join(prefix, "bin", NAME)
    program = os.path.join(prefix, "libexec", NAME, "vqd")
    for path in (launcher, program):
        s.check(os.path.isfile(path) and os.access(path, os.X_OK), "not executable: " + path)

    data = os.path.join(prefix, "share", NAME)
    wanted = shipped_files(os.path.join(source, "assets"))
    got = shipped_files(data)
    s.check(got == wanted, "installed assets differ: missing %s, extra %s" % (
        sorted(set(wanted) - set(got))[:5], sorted(set(got) - set(wanted))[:5]))
    s.check(len(wanted) >= 52 + 28 + 22 + 1, "too few shipped files: %d" % len(wanted))
    for rel in wanted:
        s.check(filecmp.cmp(os.path.join(source, "assets", rel), os.path.join(data, rel),
                            shallow=False), "installed file differs: " + rel)

    desktop = os.path.join(prefix, "share", "applications", NAME + ".desktop")
    result = subprocess.run(["desktop-file-validate", desktop], stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, text=True)
    s.check(result.returncode == 0 and not result.stdout.strip(),
            "desktop entry: " + result.stdout)
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(desktop)
    section = entry["Desktop Entry"]
    s.check(section.get("Exec") == os.path.basename(launcher), "Exec does not name the launcher")
    from PIL import Image
    for size in ICON_SIZES:
        icon = os.path.join(prefix, "share", "icons", "hicolor", "%dx%d" % (size, size), "apps",
                            section.get("Icon", "") + ".png")
        s.check(os.path.isfile(icon), "Icon names no installed icon: " + icon)
        with Image.open(icon) as picture:
            s.check((picture.format, picture.size) == ("PNG", (size, size)),
                    "icon is %s %s" % (picture.format, picture.size))
    man = os.path.join(prefix, "share", "man", "man6", NAME + ".6")
    s.check(os.path.isfile(man), "no man page: " + man)
    metainfo = os.path.join(prefix, "share", "metainfo",
                            "org.vornakquelmirdumro.VornakQuelmirDumro.metainfo.xml")
    result = subprocess.run(["appstreamcli", "validate", "--no-net", metainfo],
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    s.check(result.returncode == 0, "metainfo: " + result.stdout)
    print("installed: launcher, program, %d asset files, desktop entry, icon, man page, "
          "metainfo" % len(wanted))


def steps(s):
    build, source = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    for tool in ("cmake", "desktop-file-validate", "appstreamcli"):
        s.check(shutil.which(tool) is not None, "missing " + tool + " (make test installs it)")
    prefix = os.path.join(s.work, "prefix")
    install(build, prefix)
    check_files(s, prefix, source)

    elsewhere = tempfile.mkdtemp(dir=s.work)
    path = os.path.join(prefix, "bin") + os.pathsep + os.environ.get("PATH", "")
    s.start_game([NAME], elsewhere, {"PATH": path})
    s.wait_for("the title words", e2e.title_words_shown, timeout=20)
    print("started by name from another folder: title screen")
    s.display.press("Escape")
    code = s.wait_exit()
    s.check(code == 0, "Escape: exit code %s" % code)
    print("Escape: exit code 0")

    # Replays named relative to the caller's folder, through the launcher; other
    # arguments pass unchanged even where they name a file there ("2").
    replay = os.path.join(source, "tests/replays/left_with_r.vqdreplay")
    os.makedirs(os.path.join(elsewhere, "sub"))
    for name in ("match.vqdreplay", "sub/again.vqdreplay", "2"):
        shutil.copy(replay, os.path.join(elsewhere, name))
    env = s.display.env()
    env["PATH"] = path
    cases = (
        (["--verify-replay", "match.vqdreplay"], 1),
        (["--verify-replay=match.vqdreplay"], 1),
        (["--verify-replay", "match.vqdreplay", "sub/again.vqdreplay"], 2),
        (["--verify-replay", "match.vqdreplay", "--window", "2"], 1),
    )
    for args, files in cases:
        result = subprocess.run([NAME, *args], cwd=elsewhere, env=env, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, text=True, timeout=60)
        s.check(result.returncode == 0 and result.stdout.count("frames, match") == files,
                "%s through the launcher: %s %r" % (" ".join(args), result.returncode,
                                                   result.stdout))
    print("--verify-replay through the launcher: %d command lines, every file a match"
          % len(cases))

if __name__ == "__main__":
    e2e.run("install_run", steps)
