# xwindow.py -- a real X display for the window tests: Xvfb, screenshots, input, close.
#
# Everything goes through the X server as a player's desktop would: XTest for keys and the
# mouse, GetImage for what the window shows, WM_DELETE_WINDOW for the close button.
import ctypes
import os
import signal
import subprocess
import time

import numpy
from Xlib import X, XK, display, error, protocol
from Xlib.ext import xtest

SCREEN_WIDTH = 640
SCREEN_HEIGHT = 480
BGRX_TO_RGB = numpy.array([2, 1, 0])


class Failure(Exception):
    """A window test found something other than what it waited for."""


def wait_for(what, predicate, timeout, interval=0.01):
    """Polls predicate until it returns a true value; fails with `what` after `timeout`."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout:.1f} s waiting for {what}")
        time.sleep(interval)


PR_SET_PDEATHSIG = 1


def _ended_with_its_parent():
    """In Xvfb's process before it starts: it ends when the test does, even a test killed
    at its time-out that never reaches its own clean-up."""
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


class VirtualDisplay:
    """An Xvfb server on a display number it chooses itself (-displayfd), ended with the
    context. No fixed number and no lock files of a wrapper: two tests never meet."""

    def __init__(self, width=800, height=600, arguments=()):
        self.size = (width, height)
        self.arguments = list(arguments)  # more of Xvfb's options
        self.process = None
        self.name = None

    def __enter__(self):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
             f"{self.size[0]}x{self.size[1]}x24", "-nolisten", "tcp", *self.arguments],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=_ended_with_its_parent)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            self._end()
            raise Failure("Xvfb did not start")
        self.name = f":{number}"
        return self

    def __exit__(self, *exc):
        self._end()

    def _end(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


class Shot:
    """One screenshot of the window, addressed in pixels of the game's 640x480 screen: each
    screen pixel is read at the centre of the square it is scaled to."""

    def __init__(self, data, stride, scale, offset):
        self.image = numpy.frombuffer(data, numpy.uint8).reshape(-1, stride)
        self.scale, self.offset = scale, offset

    def pixels(self, x1, y1, x2, y2, step=1):
        """The (r, g, b) of every `step`-th screen pixel of the rectangle, both corners
        included, as an array of rows."""
        s = self.scale
        rows = self.offset[1] + numpy.arange(y1, y2 + 1, step) * s + s // 2
        columns = self.offset[0] + numpy.arange(x1, x2 + 1, step) * s + s // 2
        bytes_at = columns[:, None] * 4 + BGRX_TO_RGB  # BGRX in a 24-bit visual
        return self.image[rows[:, None, None], bytes_at[None, :, :]]


class GameWindow:
    """The game's window on a display: find it by process id, look at it, drive it."""

    def __init__(self, display_name, pid, timeout=15):
        self.dpy = display.Display(display_name)
        self.root = self.dpy.screen().root
        self.pid = pid
        self.window = wait_for("the game's window", self._find, timeout=timeout)
        self.net_wm_pid = self.dpy.intern_atom("_NET_WM_PID")

    def _find(self):
        pid_atom = self.dpy.intern_atom("_NET_WM_PID")
        for child in self.root.query_tree().children:
            try:
                prop = child.get_full_property(pid_atom, X.AnyPropertyType)
                viewable = child.get_attributes().map_state == X.IsViewable
            except error.BadWindow:
                continue  # a window that went away while we looked
            if prop and prop.value[0] == self.pid and viewable:
                return child
        return None

    def geometry(self):
        """Window origin on the root, scale and letterbox offset of the 640x480 screen."""
        g = self.window.get_geometry()
        origin = self.window.translate_coords(self.root, 0, 0)
        scale = max(1, min(g.width // SCREEN_WIDTH, g.height // SCREEN_HEIGHT))
        offset_x = (g.width - SCREEN_WIDTH * scale) // 2
        offset_y = (g.height - SCREEN_HEIGHT * scale) // 2
        return (-origin.x, -origin.y), scale, (offset_x, offset_y), (g.width, g.height)

    def screenshot(self, area=None):
        """What the window shows now, read through Shot.pixels in 640x480 screen pixels.

        With `area` = (x1, y1, x2, y2) only that part of the screen is fetched, which keeps
        the frequent looks at the pads quick on a busy machine."""
        _, scale, (ox, oy), (w, h) = self.geometry()
        x1, y1, x2, y2 = area or (0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1)
        left, top = ox + x1 * scale, oy + y1 * scale
        width, height = (x2 - x1 + 1) * scale, (y2 - y1 + 1) * scale
        image = self.window.get_image(left, top, width, height, X.ZPixmap, 0xFFFFFFFF)
        return Shot(image.data, len(image.data) // height, scale, (ox - left, oy - top))

    def _to_root(self, x, y):
        (wx, wy), scale, (ox, oy), _ = self.geometry()
        return wx + ox + x * scale + scale // 2, wy + oy + y * scale + scale // 2

    def move_mouse(self, x, y):
        rx, ry = self._to_root(x, y)
        xtest.fake_input(self.dpy, X.MotionNotify, x=rx, y=ry)
        self.dpy.sync()

    def click(self, x, y, hold=0.1):
        """Moves to (x, y) and presses the left button for `hold` seconds."""
        self.move_mouse(x, y)
        time.sleep(0.02)
        xtest.fake_input(self.dpy, X.ButtonPress, 1)
        self.dpy.sync()
        time.sleep(hold)
        xtest.fake_input(self.dpy, X.ButtonRelease, 1)
        self.dpy.sync()

    def key(self, name):
        """Presses and releases one key, named as X names it ("space", "1", "Escape")."""
        code = self.dpy.keysym_to_keycode(XK.string_to_keysym(name))
        if code == 0:
            raise Failure(f"no key code for {name}")
        xtest.fake_input(self.dpy, X.KeyPress, code)
        self.dpy.sync()
        time.sleep(0.03)
        xtest.fake_input(self.dpy, X.KeyRelease, code)
        self.dpy.sync()

    def key_chord(self, held, name):
        """Presses `name` while `held` is down ("Alt_L", "Return"), as a person does."""
        codes = [self.dpy.keysym_to_keycode(XK.string_to_keysym(k)) for k in (held, name)]
        if 0 in codes:
            raise Failure(f"no key code for {held} or {name}")
        for kind, code in ((X.KeyPress, codes[0]), (X.KeyPress, codes[1]),
                           (X.KeyRelease, codes[1]), (X.KeyRelease, codes[0])):
            xtest.fake_input(self.dpy, kind, code)
            self.dpy.sync()
            time.sleep(0.03)

    def focus(self):
        """Gives the window the keyboard focus, as a window manager does when it is chosen."""
        wait_for("the window to be viewable",
                 lambda: self.window.get_attributes().map_state == X.IsViewable, 5)
        self.dpy.set_input_focus(self.window, X.RevertToParent, X.CurrentTime)
        self.dpy.sync()

    def close(self):
        """Asks the window to close, as a window manager's close button does."""
        protocols = self.dpy.intern_atom("WM_PROTOCOLS")
        delete = self.dpy.intern_atom("WM_DELETE_WINDOW")
        event = protocol.event.ClientMessage(
            window=self.window, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        self.window.send_event(event, event_mask=0)
        self.dpy.sync()


class OtherWindow:
    """Another application's window on the display, shown while the context lasts; focus()
    gives it the keyboard, as a player who turns to it does."""

    def __init__(self, display_name):
        self.dpy = display.Display(display_name)
        screen = self.dpy.screen()
        self.window = screen.root.create_window(0, 0, 100, 100, 0, screen.root_depth,
                                                background_pixel=screen.white_pixel)

    def __enter__(self):
        self.window.map()
        self.dpy.sync()
        return self

    def focus(self):
        wait_for("the other window to be viewable",
                 lambda: self.window.get_attributes().map_state == X.IsViewable, 5)
        self.dpy.set_input_focus(self.window, X.RevertToParent, X.CurrentTime)
        self.dpy.sync()

    def __exit__(self, *exc):
        self.window.destroy()
        self.dpy.close()
