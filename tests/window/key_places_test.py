#!/usr/bin/env python3
"""key_places_test.py -- a French keyboard plays by the unshifted top row.

The test's own X server has the French layout, where the keys in the places of 1 to 6 type
& é " ' ( - without Shift. Real X key events of those key codes, with no modifier held,
choose locked icons (the places of 4 to 6, each refused), the icon, the level and every pad
of a level-1 game won, and the wrong pad of a game lost after it.

The server starts with the layout: on this Xvfb a later `setxkbmap fr` (or xkbcomp) leaves
the keyboard as it was, so the server is given an XKB folder of its own whose default
layout is the French one."""
import os
import shutil
import sys
import time

from Xlib import X, XK
from Xlib.ext import xtest

from harness import (ended_by_signal, expect_exit, game_arguments, kill_if_running, launch,
                     picture_folder)
from reference import References, region_changed
from window_test import PAD_AREA, PARK, REACTION, Player
from xwindow import Failure, GameWindow, VirtualDisplay, wait_for

SYSTEM_XKB = "/usr/share/X11/xkb"
WIGGLES = 30       # moves of the mouse a player makes to find the pointer again
WIGGLE_LOOK = 0.5  # seconds a look for it after each takes

# What the French layout types without Shift on the keys in the places of 1 to 6.
FRENCH_TOP_ROW = ("ampersand", "eacute", "quotedbl", "apostrophe", "parenleft", "minus")


class FrenchDisplay(VirtualDisplay):
    """An Xvfb whose keyboard is French from its start: the system's XKB folder, but with
    the French symbols where the server's default layout looks for its own."""

    def __init__(self, workdir):
        self.xkb = os.path.join(workdir, "xkb")
        super().__init__(arguments=("-xkbdir", self.xkb))

    def __enter__(self):
        os.makedirs(os.path.join(self.xkb, "symbols"))
        for part in os.listdir(SYSTEM_XKB):
            if part != "symbols":
                os.symlink(os.path.join(SYSTEM_XKB, part), os.path.join(self.xkb, part))
        symbols = os.path.join(SYSTEM_XKB, "symbols")
        for name in os.listdir(symbols):
            if name != "us":
                os.symlink(os.path.join(symbols, name), os.path.join(self.xkb, "symbols", name))
        shutil.copy(os.path.join(symbols, "fr"), os.path.join(self.xkb, "symbols", "us"))
        return super().__enter__()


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

    def __init__(self, window):
        self.window = window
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
    # A home and settings of the scratch folder, never the player's own (the harness's).
    return launch(args.binary, workdir, display.name, variables={"SDL_AUDIODRIVER": "dummy"})


def play_by_place(args, display, workdir, refs, log):
    game = start(args, workdir, display)
    try:
        window = GameWindow(display.name, game.pid)
        player = Player(window, refs, log)
        top_row = TopRow(window)
        log(f"top row key codes: {top_row.codes}")

        # The places of 4 to 6 choose locked icons, each refused; then the icon by " (the
        # place of 3), the level by & (the place of 1).
        player.through_intro()
        refuse_locked_icons(player, top_row)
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
        time.sleep(REACTION)  # the wait throws away the keys of its first polls
        window.key("Escape")
        expect_exit(game, "Escape")
    finally:
        kill_if_running(game)


def refuse_locked_icons(player, top_row):
    """Presses the places of 4, 5 and 6 on the icon screen, each once its pointer is up. Only
    the key 4, 5 or 6 is refused, which takes the pointer away until the mouse moves (the
    characters those places type would be dropped and leave the pointer where it is)."""
    picture = player.refs.picture("choosed.pic")
    at = PARK
    for place in (4, 5, 6):
        rect = (at[0], at[1], at[0] + 17, at[1] + 18)
        time.sleep(REACTION)
        top_row.press(place)
        wait_for(f"icon {place} refused",
                 lambda: region_changed(player.window.screenshot(rect), picture, rect, 1) == 0, 5)
        at = wiggle_until_pointer(player, picture, (at[0] - 30, at[1]) if place < 6 else PARK)
    player.log("the places of 4, 5 and 6 chose locked icons, each refused")


def wiggle_until_pointer(player, picture, spot):
    """Moves the mouse to `spot` and a pixel beside it, as a person wiggles it, until the
    pointer shows there: after a refused icon the grid takes the pointer's place afresh when
    it listens again, and draws the pointer at the next move after that. Returns where."""
    for attempt in range(WIGGLES):
        at = (spot[0] - attempt % 2, spot[1])
        rect = (at[0], at[1], at[0] + 17, at[1] + 18)
        player.window.move_mouse(*at)
        try:
            wait_for("the pointer", lambda: region_changed(player.window.screenshot(rect), picture,
                                                           rect, 1) > 0.1, WIGGLE_LOOK)
            return at
        except Failure:
            pass
    raise Failure(f"no pointer on the icon screen after {WIGGLES} moves of the mouse")


def answer(player, top_row, pad, wrong=False):
    """As Player.answer by key, with the key in the pad's place. After a wrong pad the
    game-over picture may follow its flash before the pad is seen dark."""
    wait_for("the pointer of the pad choice", player.pointer_at_rest, 10)
    time.sleep(REACTION)
    top_row.press(pad)
    wait_for(f"pad {pad} to light", lambda: player.lit_pad(player.window.screenshot(PAD_AREA)) == pad, 5)
    if not wrong:
        wait_for(f"pad {pad} to go dark",
                 lambda: not player.lit_pads(player.window.screenshot(PAD_AREA)), 5)


def main():
    args = game_arguments(__doc__).parse_args()
    log = lambda text: print(text, flush=True)
    ended_by_signal()
    workdir = picture_folder(args.assets, "pathsong-places-")
    refs = References(args.inspector, args.assets)
    try:
        with FrenchDisplay(workdir) as display:
            play_by_place(args, display, workdir, refs, log)
        log("French top row: passed")
        return 0
    except Failure as failure:
        log(f"French top row: FAILED: {failure}")
        return 1
    finally:
        shutil.rmtree(workdir, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
