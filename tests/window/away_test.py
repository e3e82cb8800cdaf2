#!/usr/bin/env python3
# away_test.py -- the built game left alone out of sight: its window unmapped, its process
# stopped.
#
# Each case plays to the first pad choice of a level-1 game, takes the game away for longer
# than the five idle seconds that end a pad choice, brings it back, and answers: the pad
# must light and the second turn's demonstration follow, not the time-out picture. Under
# Xvfb without a window manager, unmapping the window (xdotool windowunmap) is what
# minimising it does on a desktop, and the test gives the keyboard focus as a window
# manager would: to the game's window when it shows, to another window when the player
# turns to it.
import os
import signal
import subprocess
import sys
import time

from harness import expect_exit, game_arguments, kill_if_running, play_scenarios, scenarios_of
from reference import References
from window_test import Player, start_game
from xwindow import Failure, GameWindow, OtherWindow, wait_for

AWAY_UNMAPPED = 8.0
AWAY_UNFOCUSED = 8.0


def xdotool(display, *arguments):
    subprocess.run(["xdotool", *arguments], check=True,
                   env=dict(os.environ, DISPLAY=display.name))


def unmapped(display, game, window, log):
    xdotool(display, "windowunmap", str(window.window.id))
    log(f"window unmapped for {AWAY_UNMAPPED:.0f} s")
    time.sleep(AWAY_UNMAPPED)
    xdotool(display, "windowmap", str(window.window.id))
    window.focus()  # restored, as a window manager gives it the keyboard back


def unfocused(display, game, window, log):
    with OtherWindow(display.name) as other:
        other.focus()
        log(f"the keyboard focus on another window for {AWAY_UNFOCUSED:.0f} s")
        time.sleep(AWAY_UNFOCUSED)
        window.focus()


def stopped(seconds):
    def take_away(display, game, window, log):
        game.send_signal(signal.SIGSTOP)
        log(f"process stopped for {seconds:.0f} s")
        time.sleep(seconds)
        game.send_signal(signal.SIGCONT)
    return take_away


def away_at_a_pad_choice(take_away, args, display, workdir, log):
    game = start_game(args.binary, workdir, display.name, os.path.join(workdir, "away.raw"))
    try:
        window = GameWindow(display.name, game.pid)
        window.focus()
        player = Player(window, References(args.inspector, args.assets), log)
        player.through_intro()
        player.choose(icon_by_click=False, level_key="1")
        pad = player.watch_demonstration(1)[0]
        wait_for("the pointer of the pad choice", player.pointer_at_rest, 10)
        take_away(display, game, window, log)
        # Back in sight: the pad choice is still on, with the pointer where it was.
        wait_for("the pad choice back in sight", player.pointer_at_rest, 5)
        # A timed-out choice would show its picture instead and light no pad. The answer is a
        # key: the keyboard is the game's again.
        player.answer(pad, by_key=True)
        log(f"pad {pad} answered after coming back")
        second = player.watch_demonstration(2)
        if second[0] != pad:
            raise Failure(f"the second turn showed {second}, not beginning with {pad}")
        log(f"the second turn showed {second}: the game went on")
        game.send_signal(signal.SIGTERM)
        expect_exit(game, "SIGTERM")
    finally:
        kill_if_running(game)


def main():
    args = game_arguments(__doc__).parse_args()
    parts = {
        "hidden": (("unmapped at a pad choice", lambda *a: away_at_a_pad_choice(unmapped, *a)),
                   ("the focus lost at a pad choice",
                    lambda *a: away_at_a_pad_choice(unfocused, *a))),
        "stopped": (("stopped 3 s at a pad choice",
                     lambda *a: away_at_a_pad_choice(stopped(3.0), *a)),
                    ("stopped 10 s at a pad choice",
                     lambda *a: away_at_a_pad_choice(stopped(10.0), *a))),
    }
    return play_scenarios(args, scenarios_of(args, parts), "pathsong-away-")


if __name__ == "__main__":
    sys.exit(main())
