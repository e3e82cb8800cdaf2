#!/usr/bin/env python3
"""key_places_test.py -- a French keyboard plays by the unshifted top row.

The test's own X server is given the French layout (setxkbmap fr), where the keys in the
places of 1 to 6 type & é " ' ( - without Shift. Real X key events of those key codes, with
no modifier held, choose the icon, the level and every pad of a level-1 game won, and the
wrong pad of a game lost after it."""
import os
import subprocess
import sys
import time

from Xlib import X, XK
from Xlib.ext import xtest

from reference import References
from window_test import (PAD_AREA, REACTION, Player, expect_exit, game_arguments, kill_if_running,
                         play_scenarios)
from xwindow import Failure, GameWindow, wait_for

# What the French layout types without Shift on the keys in the places of 1 to 6.
FRENCH_TOP_ROW = ("ampersand", "eacute", "quotedbl", "apostrophe", "parenleft", "minus")


def set_french_layout(display, log):
    subprocess.run(["setxkbmap", "-display", display.name, "fr"], check=True)
    log("the X server's layout is French")


def top_row_codes(window):
    """The key codes of the places of 1 to 6, found by what they type unshifted, checked to
    give the digits only with Shift."""
    codes = {}
    for digit, name in enumerate(FRENCH_TOP_ROW, start=1):
        code = window.dpy.keysym_to_keycode(XK.string_to_keysym(name))
        unshifted = window.dpy.keycode_to_keysym(code, 0)
        shifted = window.dpy.keycode_to_keysym(code, 1)
        if code == 0 or unshifted != XK.string_to_keysym(name) or shifted != XK.string_to_keysym(str(digit)):
            raise Failure(f"the layout is not French: no key types {name} unshifted and {digit} with Shift")
        codes[digit] = code
    return codes


class TopRow:
    """Presses the key in the place of a digit, as a person with a French keyboard does."""

    def __init__(self, window, log):
        self.window, self.log = window, log
        self.codes = top_row_codes(window)
        self.used = set()

    def press(self, digit):
        code = self.codes[digit]
        xtest.fake_input(self.window.dpy, X.KeyPress, code)
        self.window.dpy.sync()
        time.sleep(0.03)
        xtest.fake_input(self.window.dpy, X.KeyRelease, code)
        self.window.dpy.sync()
        self.used.add(digit)


def start(args, workdir, display):
    # A home and settings of the scratch folder, never the player's own.
    env = dict(os.environ, DISPLAY=display.name, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="x11",
               HOME=workdir, XDG_CONFIG_HOME=os.path.join(workdir, "config"))
    return subprocess.Popen([args.binary], cwd=workdir, env=env)


def play_by_place(args, display, workdir, log):
    set_french_layout(display, log)
    game = start(args, workdir, display)
    try:
        window = GameWindow(display.name, game.pid)
        player = Player(window, References(args.inspector, args.assets), log)
        top_row = TopRow(window, log)
        log(f"top row key codes: {top_row.codes}")

        # The icon by " (the place of 3), the level by & (the place of 1).
        player.through_intro()
        player.leave("choosed.pic", lambda: top_row.press(3))
        player.await_pointer("level.pic")
        player.leave("level.pic", lambda: top_row.press(1))
        player.await_play_field()
        previous = []
        for turn in range(1, 5):
            sequence = player.watch_demonstration(turn)
            log(f"turn {turn}: demonstrated {sequence}")
            if sequence[:-1] != previous:
                raise Failure(f"turn {turn} showed {sequence} after {previous}")
            for pad in sequence:
                answer(player, top_row, pad)
            previous = sequence
        player.await_prompt("win.pic", (29, 30))
        log(f"level 1 won by the top row's keys {sorted(top_row.used)}")

        # Another game, lost at its first step by a pad the first game did not need.
        player.leave("win.pic", lambda: window.key("space"))
        player.through_intro()
        player.leave("choosed.pic", lambda: top_row.press(1))
        player.await_pointer("level.pic")
        player.leave("level.pic", lambda: top_row.press(1))
        player.await_play_field()
        shown = player.watch_demonstration(1)[0]
        unused = [p for p in range(1, 7) if p not in top_row.used and p != shown]
        wrong = unused[0] if unused else shown % 6 + 1
        answer(player, top_row, wrong, wrong=True)
        player.await_prompt("gameover.pic", (29, 30), others=(26,))
        log(f"pad {wrong} by its place lost the game; places used: {sorted(top_row.used)}")
        window.key("Escape")
        expect_exit(game, "Escape")
    finally:
        kill_if_running(game)


def answer(player, top_row, pad, wrong=False):
    """As Player.answer by key, with the key in the pad's place. After a wrong pad the
    game-over picture may follow its flash before the pad is seen dark."""
    wait_for("the pointer of the pad choice", player.pointer_at_rest, 10)
    time.sleep(REACTION)
    top_row.press(pad)
    wait_for(f"pad {pad} to light", lambda: player.lit_pad(player.window.screenshot(PAD_AREA)) == pad, 5)
    if not wrong:
        wait_for(f"pad {pad} to go dark",
                 lambda: player.lit_pad(player.window.screenshot(PAD_AREA)) is None, 5)


def main():
    args = game_arguments(__doc__).parse_args()
    return play_scenarios(args, (("French top row", play_by_place),), "pathsong-places-")


if __name__ == "__main__":
    sys.exit(main())
