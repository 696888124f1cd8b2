#!/usr/bin/python3
"""The program's window as a player sees it, on a 1600x1200 virtual screen:
- `--window 1` and `--window 2` open windows of 640x480 and 1280x960, and a
  bare `--window` the largest whole scale that fits (2 here);
- the window's class is the desktop entry's StartupWMClass, and it carries the
  game's icon when the icon sits beside the data;
- under a window manager, F11 goes full screen (the window covers the screen;
  with `--scale integer` the picture is exactly doubled, centred, with a black
  border) and Alt+Enter comes back: the window's picture is the same as before.
    window_modes.py <program> <assets folder> <icon png>"""
import os
import shutil
import subprocess
import sys
import time

import numpy as np

import e2e_support as e2e

SCREEN = (1600, 1200)
WM_CLASS = "vornak-quelmir-dumro"


def geometry(s, window):
    """The window's inside on the screen: x, y, width, height."""
    out = subprocess.run(["xwininfo", "-id", str(window)], env=s.display.env(),
                         stdout=subprocess.PIPE, text=True, check=True).stdout
    values = dict(line.strip().split(":", 1) for line in out.splitlines() if ":" in line)
    return tuple(int(values[k]) for k in ("Absolute upper-left X", "Absolute upper-left Y",
                                          "Width", "Height"))


def wait_geometry(s, want_size, timeout=15):
    """The game's window once its size is `want_size`; SDL may replace its
    first window, so it is looked up afresh every time."""
    deadline = time.monotonic() + timeout
    while True:
        window = s.display.find_window()
        got = geometry(s, window)
        if got[2:] == want_size:
            return window, got
        if time.monotonic() > deadline:
            s.fail("window is %dx%d, wanted %dx%d" % (got[2], got[3], *want_size))
        time.sleep(0.1)


def data_folder(s, assets, icon):
    """The assets with the icon beside them, as an install lays them out."""
    folder = os.path.join(s.work, "data")
    os.makedirs(os.path.join(folder, "icon"))
    for name in ("image", "sound", "font"):
        os.symlink(os.path.join(assets, name), os.path.join(folder, name))
    shutil.copy(icon, os.path.join(folder, "icon", WM_CLASS + ".png"))
    return folder


def quit_game(s):
    s.display.press("Escape")
    code = s.wait_exit()
    s.check(code == 0, "Escape: exit code %s" % code)


def check_sizes(s, program, folder):
    for args, size in ((["--window", "1"], (640, 480)), (["--window", "2"], (1280, 960)),
                       (["--window"], (1280, 960))):
        s.start_game([program] + args, folder)
        window, _ = wait_geometry(s, size)
        # Keys count once the game is past loading and shows its title.
        s.wait_for("the title words", lambda screen: e2e.title_words_shown(
            window_picture(s, window)))
        if args == ["--window", "1"]:
            props = subprocess.run(["xprop", "-id", str(window), "WM_CLASS", "_NET_WM_ICON"],
                                   env=s.display.env(), stdout=subprocess.PIPE, text=True,
                                   check=True).stdout
            s.check('"%s"' % WM_CLASS in props, "window class: " + props.splitlines()[0])
            s.check("Icon (64 x 64)" in props,
                    "the window has no icon")
        quit_game(s)
        print("%s: a %dx%d window" % (" ".join(args), *size))
    print("window class %s, icon set" % WM_CLASS)


def window_picture(s, window):
    x, y, w, h = geometry(s, window)
    return s.grab()[y:y + h, x:x + w].copy()


def check_switching(s, program, folder):
    wm = subprocess.Popen(["openbox"], env=s.display.env(), stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL)
    try:
        time.sleep(1.0)
        s.start_game([program, "--window", "1", "--scale", "integer"], folder)
        window, _ = wait_geometry(s, (640, 480))
        s.wait_for("the title words", lambda screen: e2e.title_words_shown(
            window_picture(s, window)))
        before = window_picture(s, window)
        e2e.save_png(before, os.path.join(s.work, "before.png"))

        s.display.press("F11")
        window, _ = wait_geometry(s, SCREEN)
        # Whole multiples only: 640x480 doubled is 1280x960, centred.
        left, top = (SCREEN[0] - 1280) // 2, (SCREEN[1] - 960) // 2
        doubled = np.repeat(np.repeat(before, 2, axis=0), 2, axis=1)
        full = s.wait_for("the doubled title", lambda screen: np.array_equal(
            screen[top:top + 960, left:left + 1280], doubled))
        border = full.copy()
        border[top:top + 960, left:left + 1280] = 0
        s.check(not border.any(), "the border around the picture is not black")
        print("F11: full screen, the picture doubled with a black border")

        s.display.xdotool("key", "alt+Return")
        window, _ = wait_geometry(s, (640, 480))
        s.wait_for("the same picture in the window", lambda screen: np.array_equal(
            window_picture(s, window), before))
        print("Alt+Enter: back in a 640x480 window, the picture unchanged")
        quit_game(s)
    finally:
        wm.terminate()
        wm.wait(timeout=10)


def steps(s):
    program, assets, icon = (os.path.abspath(a) for a in sys.argv[1:4])
    for tool in ("xprop", "xwininfo", "openbox"):
        s.check(shutil.which(tool) is not None, "missing " + tool + " (make test installs it)")
    folder = data_folder(s, assets, icon)
    check_sizes(s, program, folder)
    check_switching(s, program, folder)


if __name__ == "__main__":
    e2e.run("window_modes", steps, SCREEN)
