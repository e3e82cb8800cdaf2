#!/usr/bin/env python3
# small_screen_test.py -- the built game on a screen smaller than its own 640 x 480.
#
# On a 320 x 240 display, without a window manager and under each of twm and openbox, the
# game's window must lie wholly on the screen, at most of the size that fits, and show the
# whole title picture shrunk into it (letterboxed), its prompt included.
import os
import shutil
import signal
import subprocess
import sys
import time

import numpy

from reference import References
from window_test import expect_exit, game_arguments, kill_if_running, play_scenarios
from Xlib import X, display, error
from xwindow import BGRX_TO_RGB, Failure, VirtualDisplay, wait_for

SMALL = (320, 240)
SCREEN_WIDTH, SCREEN_HEIGHT = 640, 480
# The picture is shrunk to at least this share of the largest size the screen could hold
# (the rest is the window manager's frame and the margin the first size leaves).
LEAST_SHARE = 0.75
# Shrunk without smoothing, each window pixel is one of the screen pixels it covers: one
# that is none of the pixels around its place stands for a cut or shifted picture.
MOST_STRAY = 0.02


def game_windows(dpy, pid):
    """The game's viewable windows anywhere in the tree (a window manager reparents them)."""
    pid_atom = dpy.intern_atom("_NET_WM_PID")
    found, pending = [], [dpy.screen().root]
    while pending:
        window = pending.pop()
        try:
            children = window.query_tree().children
            prop = window.get_full_property(pid_atom, X.AnyPropertyType)
            viewable = window.get_attributes().map_state == X.IsViewable
        except error.BadWindow:
            continue
        if prop and prop.value[0] == pid and viewable:
            found.append(window)
        pending.extend(children)
    return found


def placement(dpy, window):
    """The window's rectangle on the root: x, y, width, height."""
    g = window.get_geometry()
    origin = window.translate_coords(dpy.screen().root, 0, 0)
    return -origin.x, -origin.y, g.width, g.height


def window_pixels(window, width, top, height):
    """The window's rows from `top`, `height` of them, as an array of BGRX bytes."""
    image = window.get_image(0, top, width, height, X.ZPixmap, 0xFFFFFFFF)
    return numpy.frombuffer(image.data, numpy.uint8).reshape(height, -1)[:, :width * 4]


def stray_share(dpy, window, picture, rows):
    """The share of sampled screen pixels (of the pixel rows `rows`) that the window does not
    show where the shrunk, letterboxed picture puts them."""
    _, _, width, height = placement(dpy, window)
    scale = min(width / SCREEN_WIDTH, height / SCREEN_HEIGHT)
    left = (width - SCREEN_WIDTH * scale) / 2
    top = (height - SCREEN_HEIGHT * scale) / 2
    data = window_pixels(window, width, 0, height)
    ys, xs = numpy.arange(rows[0], rows[1], 7), numpy.arange(0, SCREEN_WIDTH, 7)
    wy = (top + (ys + 0.5) * scale).astype(int)
    wx = (left + (xs + 0.5) * scale).astype(int)
    shown = data[wy[:, None, None], wx[None, :, None] * 4 + BGRX_TO_RGB]
    # Shown where any picture pixel within two of its place has its colour (places beyond
    # the edge stand for the edge's own pixels, which count anyway).
    around = numpy.zeros(shown.shape[:2], bool)
    for dy in range(-2, 3):
        for dx in range(-2, 3):
            ny = numpy.clip(ys + dy, 0, SCREEN_HEIGHT - 1)
            nx = numpy.clip(xs + dx, 0, SCREEN_WIDTH - 1)
            around |= (picture[ny[:, None], nx[None, :]] == shown).all(axis=2)
    return float(1 - around.mean())


def lit_share(dpy, window, rows):
    """The share of window pixels, over the screen rows `rows`, that are not black."""
    _, _, width, height = placement(dpy, window)
    scale = min(width / SCREEN_WIDTH, height / SCREEN_HEIGHT)
    top = int((height - SCREEN_HEIGHT * scale) / 2 + rows[0] * scale)
    bottom = int((height - SCREEN_HEIGHT * scale) / 2 + rows[1] * scale)
    data = window_pixels(window, width, top, max(1, bottom - top))
    return float(data.reshape(-1, 4)[:, :3].any(axis=1).mean())


def on_a_small_screen(manager, args, display_name, workdir, log):
    helper = None
    if manager:
        if not shutil.which(manager):
            if os.environ.get("CI") == "true":
                raise Failure(f"{manager} is not installed")
            log(f"skipped: {manager} is not installed")
            return
        helper = subprocess.Popen([manager], env=dict(os.environ, DISPLAY=display_name),
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1)  # the window manager takes over the screen
    env = dict(os.environ, DISPLAY=display_name, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy",
               XDG_CONFIG_HOME=os.path.join(workdir, "config"), HOME=workdir)
    game = subprocess.Popen([args.binary], cwd=workdir, env=env, stdout=subprocess.DEVNULL)
    dpy = display.Display(display_name)
    try:
        window = wait_for("the game's window", lambda: game_windows(dpy, game.pid), 15)[0]
        picture = References(args.inspector, args.assets).picture("titled.pic")
        # The picture above the prompt's rows, then the prompt over them.
        wait_for("the whole title picture in the window",
                 lambda: stray_share(dpy, window, picture, (0, 448)) < MOST_STRAY, 10)
        wait_for("the title's prompt in the window",
                 lambda: lit_share(dpy, window, (456, 480)) > 0.05, 10)
        time.sleep(2.5)  # the window manager's placing is over; look again
        x, y, width, height = placement(dpy, window)
        log(f"measure: under {manager or 'no window manager'} the window is {width} x {height} "
            f"at ({x}, {y})")
        if x < 0 or y < 0 or x + width > SMALL[0] or y + height > SMALL[1]:
            raise Failure(f"the window {width} x {height} at ({x}, {y}) is not wholly on the "
                          f"{SMALL[0]} x {SMALL[1]} screen")
        largest = min(SMALL[0] / SCREEN_WIDTH, SMALL[1] / SCREEN_HEIGHT)
        share = min(width / SCREEN_WIDTH, height / SCREEN_HEIGHT) / largest
        if share < LEAST_SHARE:
            raise Failure(f"the picture is shrunk to {share:.2f} of the size that fits")
        stray = stray_share(dpy, window, picture, (0, 448))
        log(f"{100 * stray:.1f} % of the sampled pixels stray from the shrunk picture")
        if stray >= MOST_STRAY:
            raise Failure("the whole picture no longer shows after the window was placed")
        game.send_signal(signal.SIGTERM)
        expect_exit(game, "SIGTERM")
    finally:
        kill_if_running(game)
        dpy.close()
        if helper:
            helper.terminate()
            helper.wait(timeout=10)


def main():
    args = game_arguments(__doc__).parse_args()

    def each_on_its_own_display(manager):
        def scenario(args, _display, workdir, log):
            with VirtualDisplay(*SMALL) as small:
                on_a_small_screen(manager, args, small.name, workdir, log)
        return scenario

    scenarios = [(f"320 x 240 under {manager or 'no window manager'}",
                  each_on_its_own_display(manager)) for manager in (None, "twm", "openbox")]
    return play_scenarios(args, scenarios, "pathsong-small-")


if __name__ == "__main__":
    sys.exit(main())
