#!/usr/bin/env python3
# full_screen_test.py -- full screen on a display that has no window manager to give it.
#
# Without a window manager nobody makes the window fill the screen; the game must then stay
# a window that shows the whole picture, not draw for a screen size it never got. Each case
# compares what the real window shows with the decoded picture: once started with
# --fullscreen, and after each of two Alt+Enter presses (each followed by a press that moves
# the game on, so the toggle has certainly been handled before the next picture is judged).
import functools
import sys

from harness import ended_afterwards, expect_exit, game_arguments, launch, play_scenarios
from reference import References
from window_test import Player
from xwindow import GameWindow, SCREEN_HEIGHT, SCREEN_WIDTH, Failure


def start(binary, workdir, display_name, *options):
    return launch(binary, workdir, display_name, *options, variables={"SDL_AUDIODRIVER": "dummy"})


def expect_window_size(window, log):
    """The window kept its own size: nothing claimed the screen for it."""
    *_, (width, height) = window.geometry()
    log(f"window {width} x {height}")
    if (width, height) != (SCREEN_WIDTH, SCREEN_HEIGHT):
        raise Failure(f"the window is {width} x {height}, not {SCREEN_WIDTH} x {SCREEN_HEIGHT}")


def alt_enter(window):
    window.key_chord("Alt_L", "Return")


def run_case(options, presses, args, display, workdir, log):
    with ended_afterwards(start(args.binary, workdir, display.name, *options)) as game:
        window = GameWindow(display.name, game.pid)
        player = Player(window, References(args.inspector, args.assets), log)
        player.await_prompt("titled.pic", (29, 30))
        expect_window_size(window, log)
        # Each toggle, then a press that leaves the screen: the next picture is drawn after
        # the toggle was taken, and must show whole.
        screens = (("titled.pic", lambda: window.key("space"), "credits.pic", None),
                   ("credits.pic", lambda: window.click(320, 240, hold=0.4), "reg.pic", (30,)))
        for shown, leave, following, rows in screens[:presses]:
            alt_enter(window)
            player.leave(shown, leave)
            if rows:
                player.await_prompt(following, rows)
            else:
                player.await_picture(following)
            expect_window_size(window, log)
        window.close()
        expect_exit(game, "closing the window")


def main():
    args = game_arguments(__doc__).parse_args()
    scenarios = (("started with --fullscreen", functools.partial(run_case, ["--fullscreen"], 0)),
                 ("Alt+Enter twice", functools.partial(run_case, [], 2)),
                 ("--fullscreen, then Alt+Enter twice",
                  functools.partial(run_case, ["--fullscreen"], 2)))
    return play_scenarios(args, scenarios, "pathsong-full-screen-")


if __name__ == "__main__":
    sys.exit(main())
