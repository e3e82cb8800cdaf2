#!/usr/bin/env python3
"""sound_window_test.py -- the volume keys in a real X window, kept for the next run.

Under Xvfb with real X key events: Ctrl with Minus, M and the keypad's Plus and Minus change
the sound at the title and never reach the game (the title, which any key leaves, stays);
the game ends, and the next run plays its tones at the volume the keys left; a run with
--mute plays nothing and leaves the settings file as it was."""
import math
import os
import sys
import time

import numpy
from Xlib import X, XK
from Xlib.ext import xtest

from audio import DiskAudio, DiskAudioRecorder
from harness import expect_exit, game_arguments, kill_if_running, launch, play_scenarios
from reference import References, mismatches
from window_test import REACTION, Player, text_rows
from xwindow import Failure, GameWindow, wait_for

FULL_LEVEL = 0.25  # a tone's peak at full volume
DEFAULT_VOLUME = 63


def chord(window, modifier, name):
    """Presses `name` with `modifier` held, as a person does."""
    codes = [window.dpy.keysym_to_keycode(XK.string_to_keysym(n)) for n in (modifier, name)]
    for code in codes:
        xtest.fake_input(window.dpy, X.KeyPress, code)
        window.dpy.sync()
        time.sleep(0.02)
    for code in reversed(codes):
        xtest.fake_input(window.dpy, X.KeyRelease, code)
        window.dpy.sync()
        time.sleep(0.02)


def start(args, display, workdir, audio, *options):
    return launch(args.binary, workdir, display.name, *options,
                  variables={"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": audio})


def settings_file(workdir):
    path = os.path.join(workdir, "config", "pathsong", "settings")
    if not os.path.exists(path):
        return {}
    with open(path) as f:
        return dict(line.strip().split("=", 1) for line in f if "=" in line)


def end(game, window, what):
    window.key("Escape")
    expect_exit(game, what)


def keys_run(args, display, workdir, log):
    game = start(args, display, workdir, "/dev/null")
    try:
        window = GameWindow(display.name, game.pid)
        refs = References(args.inspector, args.assets)
        player = Player(window, refs, log)
        player.await_prompt("titled.pic", (29, 30))
        time.sleep(REACTION)
        for modifier, name in (("Control_L", "minus"), ("Control_L", "minus"), ("Control_R", "m"),
                               ("Control_L", "KP_Subtract"), ("Control_L", "m"),
                               ("Control_L", "KP_Add"), ("Control_L", "minus")):
            chord(window, modifier, name)
            time.sleep(0.1)
        time.sleep(0.5)
        left = mismatches(window.screenshot(), refs.picture("titled.pic"), text_rows(29, 30))
        if left:
            raise Failure(f"the title changed after the volume keys ({left} pixels)")
        log("the volume keys left the title as it was")
        end(game, window, "Escape at the title")
    finally:
        kill_if_running(game)
    kept = settings_file(workdir)
    log(f"the settings file holds {kept}")
    if kept.get("volume") != str(DEFAULT_VOLUME - 30) or kept.get("mute") != "no":
        raise Failure(f"the settings file holds {kept}, not volume {DEFAULT_VOLUME - 30} unmuted")


def first_tone_peak(args, display, workdir, log, *options):
    """Plays to the first demonstration and gives the peak of the tones heard."""
    recorder = DiskAudioRecorder(os.path.join(workdir, "sound.raw"))
    game = start(args, display, workdir, recorder.fifo, *options)
    try:
        window = GameWindow(display.name, game.pid)
        player = Player(window, References(args.inspector, args.assets), log)
        player.through_intro()
        player.choose(icon_by_click=False, level_key="1")
        player.watch_demonstration(1)
        wait_for("the pointer of the pad choice", player.pointer_at_rest, 10)
        time.sleep(REACTION)
        end(game, window, "Escape at the pad choice")
    finally:
        kill_if_running(game)
        recorder.finish()
    samples = DiskAudio(os.path.join(workdir, "sound.raw")).samples
    return float(numpy.abs(samples).max(initial=0.0))


def next_run(args, display, workdir, log):
    peak = first_tone_peak(args, display, workdir, log)
    volume = DEFAULT_VOLUME - 30
    expected = FULL_LEVEL * (volume / 100) ** 2
    log(f"the next run's first tone: peak {peak:.4f} ({20 * math.log10(max(peak, 1e-9)):.1f} dBFS), "
        f"expected {expected:.4f} at volume {volume}")
    if abs(peak - expected) > 0.05 * expected:
        raise Failure(f"the next run played at peak {peak:.4f}, not {expected:.4f}")


def muted_run(args, display, workdir, log):
    before = settings_file(workdir)
    peak = first_tone_peak(args, display, workdir, log, "--mute")
    log(f"with --mute the tones peak at {peak:.6f}")
    if peak != 0.0:
        raise Failure(f"with --mute a tone sounded (peak {peak})")
    if settings_file(workdir) != before:
        raise Failure(f"--mute changed the settings file to {settings_file(workdir)}")


def main():
    args = game_arguments(__doc__).parse_args()
    return play_scenarios(args, (("keys", keys_run), ("next run", next_run), ("muted", muted_run)),
                          "pathsong-sound-")


if __name__ == "__main__":
    sys.exit(main())
