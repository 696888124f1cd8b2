"""The real program on a virtual X display, seen and played as a player would:
a private Xvfb, real key presses through xdotool, the screen read back through
libX11, and readers for what the game shows on it.

Timing on a shared machine is loose, so every check polls the screen until the
state shows or a generous time runs out; each state looked for lasts at least
a third of a second."""
import ctypes
import ctypes.util
import os
import shutil
import subprocess
import sys
import tempfile
import time

import numpy as np

CAPTION = "VornakQuelmirDumro"

# Colours the game draws exactly (0xRRGGBB).
WHITE = 0xFFFFFF
BLACK = 0x000000
LIGHT_RED = 0xFF8080
LIGHT_GREEN = 0x80FF80
YELLOW = 0xFFFF00

# A full health bar covers x 10..259 (left) and 380..629 (right), y 10..44.
BAR_Y = (10, 45)
LEFT_BAR_X = (10, 260)
RIGHT_BAR_X = (380, 630)
BAR_LENGTH = 250

# The announcements sit at y 200 in the large font, 40 pixels high.
ANNOUNCE_Y = (200, 241)

_x11 = None


class Failure(Exception):
    pass


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong),
                ("blue_mask", ctypes.c_ulong)]


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _ClientMessage), ("pad", ctypes.c_long * 24)]


def _lib():
    global _x11
    if _x11 is None:
        x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XGetImage.restype = ctypes.POINTER(_XImage)
        x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                  ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x11.XFree.argtypes = [ctypes.c_void_p]
        x11.XInternAtom.restype = ctypes.c_ulong
        x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                   ctypes.POINTER(_XEvent)]
        x11.XFlush.argtypes = [ctypes.c_void_p]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        _x11 = x11
    return _x11


def require_tools():
    missing = [t for t in ("Xvfb", "xdotool") if shutil.which(t) is None]
    if missing:
        raise Failure("missing " + " ".join(missing) + " (make test installs them)")


class Display:
    """A private Xvfb, 640x480 unless asked otherwise. -displayfd lets the
    server pick a free number, so tests running side by side never share one.
    -noreset keeps the server from resetting whenever its last client leaves,
    which refuses whoever connects during the reset."""

    def __init__(self, log_dir, size=(640, 480)):
        self.size = size
        read_end, write_end = os.pipe()
        # The game saves its replays here, never in the real home.
        self.data_home = os.path.join(log_dir, "data")
        self.log = open(os.path.join(log_dir, "xvfb.log"), "w")
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % size, "-nolisten", "tcp",
             "-noreset"],
            pass_fds=(write_end,), stdout=self.log, stderr=subprocess.STDOUT)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    break
                number += chunk
        if not number.strip():
            raise Failure("Xvfb did not start; see " + self.log.name)
        self.name = ":" + number.decode().strip()
        self.handle = _lib().XOpenDisplay(self.name.encode())
        if not self.handle:
            raise Failure("cannot open display " + self.name)
        self.root = _lib().XDefaultRootWindow(self.handle)

    def close(self):
        if self.handle:
            _lib().XCloseDisplay(self.handle)
            self.handle = None
        self.server.terminate()
        self.server.wait(timeout=10)
        self.log.close()

    def env(self):
        env = dict(os.environ)
        env["DISPLAY"] = self.name
        env["SDL_AUDIODRIVER"] = "dummy"
        env["XDG_DATA_HOME"] = self.data_home
        env.pop("SDL_VIDEODRIVER", None)
        return env

    def grab(self):
        """The whole screen as an array of 0xRRGGBB values, indexed [y, x]."""
        x11 = _lib()
        image = x11.XGetImage(self.handle, self.root, 0, 0, self.size[0], self.size[1],
                              0xFFFFFFFF, 2)  # ZPixmap
        if not image:
            raise Failure("XGetImage failed")
        try:
            im = image.contents
            if (im.bits_per_pixel, im.red_mask, im.green_mask, im.blue_mask) != (
                    32, 0xFF0000, 0xFF00, 0xFF):
                raise Failure("unexpected screen format")
            raw = ctypes.string_at(im.data, im.bytes_per_line * im.height)
            rows = np.frombuffer(raw, np.uint32).reshape(im.height, im.bytes_per_line // 4)
            return (rows[:, :im.width] & 0xFFFFFF).copy()
        finally:
            x11.XFree(ctypes.c_void_p(image.contents.data))
            x11.XFree(image)

    def xdotool(self, *args, timeout=10):
        return subprocess.run(["xdotool", *args], env=self.env(), check=True, timeout=timeout,
                              stdout=subprocess.PIPE, text=True).stdout

    def key_down(self, key):
        self.xdotool("keydown", key)

    def key_up(self, key):
        self.xdotool("keyup", key)

    def press(self, key):
        # Held for a few frames, so that even a slow pass sees it down.
        self.key_down(key)
        time.sleep(0.1)
        self.key_up(key)

    def find_window(self, timeout=30):
        try:
            out = self.xdotool("search", "--sync", "--onlyvisible", "--name", CAPTION,
                               timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure("no window named " + CAPTION) from None
        return int(out.split()[0])

    def close_window(self, window):
        """Asks the window to close as a window manager's close button does."""
        x11 = _lib()
        event = _XEvent()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = window
        event.xclient.message_type = x11.XInternAtom(self.handle, b"WM_PROTOCOLS", 0)
        event.xclient.format = 32
        event.xclient.data[0] = x11.XInternAtom(self.handle, b"WM_DELETE_WINDOW", 0)
        event.xclient.data[1] = 0  # CurrentTime
        x11.XSendEvent(self.handle, window, 0, 0, ctypes.byref(event))
        x11.XFlush(self.handle)


def start_game(display, command, cwd, extra_env=None):
    env = display.env()
    env.update(extra_env or {})
    # A bare name is looked up on the PATH, as a shell would.
    if os.sep in command[0]:
        command = [os.path.abspath(command[0])] + list(command[1:])
    game = subprocess.Popen(command, cwd=cwd, env=env)
    display.find_window()
    return game


def wait_exit(game, timeout=10):
    try:
        return game.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        game.kill()
        game.wait()
        raise Failure("the program did not end within %d s" % timeout) from None


# --- What the screen shows -------------------------------------------------

def count(screen, colour, ys=None, xs=None):
    area = screen[slice(*ys) if ys else slice(None), slice(*xs) if xs else slice(None)]
    return int(np.count_nonzero(area == colour))


def title_words_shown(screen):
    # Three words of six or seven 40-pixel letters in light red on white.
    return screen[5, 5] == WHITE and count(screen, LIGHT_RED) > 2000


def title_words_hidden(screen):
    return screen[5, 5] == WHITE and count(screen, LIGHT_RED) == 0 and count(screen, WHITE) > 250000


def title_screen(screen):
    return screen[5, 5] == WHITE and count(screen, LIGHT_GREEN) == 0


def green_length(screen, side):
    """Length of a health bar's green part, measured along the bar's middle row
    from its inner end; -1 when the bar's row is not a green run followed by
    black (and nothing else) out to the outer end."""
    row = screen[27]
    if side == "left":
        cells = row[LEFT_BAR_X[0]:LEFT_BAR_X[1]][::-1]
    else:
        cells = row[RIGHT_BAR_X[0]:RIGHT_BAR_X[1]]
    n = 0
    while n < len(cells) and cells[n] == LIGHT_GREEN:
        n += 1
    if np.any(cells[n:] != BLACK):
        return -1
    # The whole bar height must agree with its middle row.
    xs = (LEFT_BAR_X[1] - n, LEFT_BAR_X[1]) if side == "left" else (RIGHT_BAR_X[0],
                                                                    RIGHT_BAR_X[0] + n)
    if count(screen, LIGHT_GREEN, BAR_Y, xs) != n * (BAR_Y[1] - BAR_Y[0]):
        return -1
    return n


def bars(screen):
    return green_length(screen, "left"), green_length(screen, "right")


def announcement(screen):
    """Which round-opening call shows in the band y 200..240: 'ROUND 1',
    'READY', 'FIGHT!', None for nothing, or '?' for text the game does not
    draw there. Told apart by colour and by where the text's pixels start and
    end: the calls are drawn at x 170, 210 and 190 with 7, 5 and 6 letters."""
    band = screen[ANNOUNCE_Y[0]:ANNOUNCE_Y[1]]
    white = np.nonzero(band == WHITE)[1]
    yellow = np.nonzero(band == YELLOW)[1]
    if len(white) < 50 and len(yellow) < 50:
        return None
    if len(yellow) >= 50 and len(white) < 50:
        if 190 <= yellow.min() < 215 and 400 < yellow.max() < 430:
            return "FIGHT!"
        return "?"
    if len(yellow) < 50:
        if 170 <= white.min() < 195 and 420 < white.max() < 450:
            return "ROUND 1"
        if 210 <= white.min() < 235 and 380 < white.max() < 410:
            return "READY"
    return "?"


# --- Waiting for what the screen shows -------------------------------------

class Session:
    """One display, one log folder and the last screen seen, kept for failure
    reports."""

    def __init__(self, name, size=(640, 480)):
        require_tools()
        self.name = name
        self.work = tempfile.mkdtemp(prefix="vqd_" + name + "_")
        self.display = Display(self.work, size)
        self.last = None
        self.game = None

    def start_game(self, command, cwd, extra_env=None):
        self.game = start_game(self.display, command, cwd, extra_env)
        return self.game

    def wait_exit(self, timeout=10):
        code = wait_exit(self.game, timeout)
        self.game = None
        return code

    def close(self):
        if self.game is not None and self.game.poll() is None:
            self.game.kill()
            self.game.wait()
        self.display.close()

    def grab(self):
        self.last = self.display.grab()
        return self.last

    def wait_for(self, what, check, timeout=15.0, interval=0.03):
        deadline = time.monotonic() + timeout
        while True:
            screen = self.grab()
            if check(screen):
                return screen
            if time.monotonic() > deadline:
                self.fail("waited %.0f s for %s" % (timeout, what))
            time.sleep(interval)

    def fail(self, message):
        path = os.path.join(self.work, "last_screen.png")
        if self.last is not None:
            save_png(self.last, path)
            message += " (last screen: %s)" % path
        raise Failure(message)

    def check(self, condition, message):
        if not condition:
            self.fail(message)


def to_image(screen):
    from PIL import Image
    rgb = np.stack([(screen >> 16) & 255, (screen >> 8) & 255, screen & 255], axis=-1)
    return Image.fromarray(rgb.astype(np.uint8), "RGB")


def save_png(screen, path):
    to_image(screen).save(path)


def run(name, steps, size=(640, 480)):
    """Runs a test's steps in a fresh session; prints each step's outcome and
    exits 0 only when all passed."""
    session = Session(name, size)
    try:
        steps(session)
    except Failure as failure:
        print("FAIL:", failure)
        sys.exit(1)
    finally:
        session.close()
    # The folder is kept after a failure for its logs and last screen.
    shutil.rmtree(session.work, ignore_errors=True)
    print(name, "passed")
