#!/usr/bin/env python3
# process_test.py -- the built game started and stopped the ways a desktop and a shell do.
#
# Each case starts the game in a real X window, waits for the title picture and then stops
# it by a signal; the game must end through its orderly end with status 0. The cases: a
# closed stderr (the display's socket must not take its place), stderr into a pipe nobody
# reads (a failed write, not a killed program), the terminal hanging up (SIGHUP), and a
# graphics driver that cannot be loaded.
#
# Then the signals at the moments of start-up, each found by what the game has done so far:
# its handlers in place (before the window), its window appearing, "Setting Timing" on the
# screen; and a limit on the address space that leaves the window's set-up too little.
import functools
import os
import resource
import signal
import subprocess
import sys
import time

from harness import (ended_afterwards, expect_exit, game_arguments, game_environment,
                     kill_if_running, launch, play_scenarios)
from reference import References
from window_test import Player, text_rows
from Xlib import error as xerror

from xwindow import Failure, GameWindow, wait_for

# An audio driver that does not exist, so the game writes its one line about silence.
NO_AUDIO = "no-such-driver"


def closed_stderr(env):
    return {"preexec": lambda: os.close(2)}, env, signal.SIGTERM


def stderr_into_a_gone_reader(env):
    read_end, write_end = os.pipe()
    os.close(read_end)
    return {"stderr": write_end, "pass_fds": ()}, env, signal.SIGTERM


def hang_up(env):
    return {}, env, signal.SIGHUP


def no_graphics_driver(env):
    """Mesa finds no driver to load: the accelerated renderer fails with an X error, and the
    window must take SDL's software renderer instead of the program ending there."""
    return {}, dict(env, LIBGL_DRIVERS_PATH="/nonexistent-graphics-drivers"), signal.SIGTERM


CASES = (("closed stderr", closed_stderr), ("stderr into a pipe without a reader", stderr_into_a_gone_reader),
         ("hang-up", hang_up), ("no graphics driver to load", no_graphics_driver))


def run_case(setup, args, display, workdir, log):
    options, env, stop = setup(game_environment(workdir, display.name, SDL_AUDIODRIVER=NO_AUDIO))
    game = launch(args.binary, workdir, display.name, env=env, stdout=subprocess.DEVNULL, **options)
    if "stderr" in options:
        os.close(options["stderr"])
    try:
        window = GameWindow(display.name, game.pid)
        Player(window, References(args.inspector, args.assets), log).await_picture(
            "titled.pic", text_rows(29, 30))
        if game.poll() is not None:
            raise Failure(f"the game ended by itself with status {game.returncode}")
        game.send_signal(stop)
        expect_exit(game, signal.Signals(stop).name)
    finally:
        kill_if_running(game)


# The signals sent; the harness starts the game with their default dispositions.
STOP_SIGNALS = (signal.SIGTERM, signal.SIGINT, signal.SIGHUP)
ROUNDS = 3  # each signal at each moment this many times


def main_has_begun(pid, binary):
    """The game runs its main: past exec, and SIGPIPE ignored, which main does at once."""
    try:
        if os.readlink(f"/proc/{pid}/exe") != binary:
            return False
        with open(f"/proc/{pid}/status") as f:
            ignored = next(int(line.split()[1], 16) for line in f if line.startswith("SigIgn:"))
    except (OSError, StopIteration):
        return False
    return bool(ignored & (1 << (signal.SIGPIPE - 1)))


def main_begun(args, display, game, refs):
    wait_for("the game's main to begin", lambda: main_has_begun(game.pid, args.binary), 10,
             interval=0.0005)


def window_appearing(args, display, game, refs):
    GameWindow(display.name, game.pid)


def setting_timing(args, display, game, refs):
    """The calibration's line is on the screen (text in the first row, no picture yet)."""
    window = GameWindow(display.name, game.pid)
    row = (0, 0, 159, 15)
    wait_for('"Setting Timing" on the screen', lambda: lit_pixels(window.screenshot(row), row), 10,
             interval=0.005)


def lit_pixels(shot, rect):
    return bool(shot.pixels(*rect).any())


MOMENTS = (("as main begins", main_begun), ("while the window opens", window_appearing),
           ("during the calibration", setting_timing))


def signal_at(moment, args, display, workdir, log):
    refs = References(args.inspector, args.assets)
    for _ in range(ROUNDS):
        for stop in STOP_SIGNALS:
            game = launch(args.binary, workdir, display.name, variables={"SDL_AUDIODRIVER": "dummy"},
                          stdout=subprocess.DEVNULL)
            with ended_afterwards(game):
                moment(args, display, game, refs)
                game.send_signal(stop)
                expect_exit(game, f"{signal.Signals(stop).name} {moment.__name__.replace('_', ' ')}")
    log(f"{ROUNDS * len(STOP_SIGNALS)} signals, each ended in order with status 0")


def starts_under(binary, limit):
    """Whether the game runs its main under the address-space limit (None: no limit)."""
    done = subprocess.run([binary, "--version"], preexec_fn=limit and limited_to(limit),
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return done.returncode == 0


def lowest_limit_to_start(binary):
    """The smallest address-space limit (to 256 KiB) under which the game runs its main."""
    starts = functools.partial(starts_under, binary)
    low, high = 1 << 20, 1 << 30  # a limit that fails, one that does not
    if not starts(high):
        raise Failure("pathsong --version does not run under 1 GiB")
    while high - low > 256 << 10:
        middle = (low + high) // 2
        low, high = (low, middle) if starts(middle) else (middle, high)
    return high


def limited_to(limit):
    return lambda: resource.setrlimit(resource.RLIMIT_AS, (limit, limit))


def start_limited(args, display, workdir, limit):
    return launch(args.binary, workdir, display.name, variables={"SDL_AUDIODRIVER": "dummy"},
                  preexec=limited_to(limit), stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                  text=True, errors="replace")


def window_or_end(display, game):
    """The game's window once it shows, or None when the game ended first."""
    deadline = time.monotonic() + 30
    while game.poll() is None:
        try:
            return GameWindow(display.name, game.pid, timeout=0.2)
        except Failure:
            if time.monotonic() > deadline:
                raise
    return None


def plays_to_the_title(args, game, window, log):
    Player(window, References(args.inspector, args.assets), log).await_picture(
        "titled.pic", text_rows(29, 30))
    game.send_signal(signal.SIGTERM)
    expect_exit(game, "SIGTERM")


def reaches_the_title(args, display, game, window, log):
    """True once the title shows; False when the game ended first (just above the limit
    it needs, the window may open and the set-up after it still find too little). A window
    that went away while the game goes on is looked for again."""
    while window:
        try:
            Player(window, References(args.inspector, args.assets), log).await_picture(
                "titled.pic", text_rows(29, 30))
            return True
        except xerror.XError:
            pass  # the window went away: the game ended, or opens another
        except Failure:
            if game.poll() is None:
                raise
        window = window_or_end(display, game)
    return False


def too_little_memory_for_the_window(args, display, workdir, log):
    """From just above what the process needs to start, the limit grows until the game plays:
    every limit below that ends with one terminal line and status 1, whichever part of the
    set-up found too little, never with a crash. With room for the game but not for a
    software rasteriser's gigabytes, the game plays."""
    if starts_under(args.binary, None) and not starts_under(args.binary, 1 << 30):
        # AddressSanitizer reserves terabytes of address space for its shadow memory.
        log("skipped: this build cannot start under any limit of the address space "
            "(a sanitizer's build)")
        return
    start = lowest_limit_to_start(args.binary)
    log(f"measure: the process starts under an address-space limit of {start / 2**20:.1f} MiB")
    step = 512 << 10
    for limit in range(start + step // 2, start + (64 << 20), step):
        with ended_afterwards(start_limited(args, display, workdir, limit)) as game:
            window = window_or_end(display, game)
            if window and reaches_the_title(args, display, game, window, log):
                log(f"measure: the game plays under {limit / 2**20:.1f} MiB")
                game.send_signal(signal.SIGTERM)
                expect_exit(game, "SIGTERM")
                break
            # A silent start is told in a line of its own, before whatever then failed.
            lines = [line for line in game.stderr.read().splitlines()
                     if not line.startswith("pathsong: no audio device")]
            log(f"under {limit / 2**20:.1f} MiB: status {game.returncode}, {lines}")
            # The line is the program's own, or the fatal report's once the game runs.
            if game.returncode != 1 or len(lines) != 1 or not lines[0].startswith(
                    ("pathsong: ", "Out of memory in ")):
                raise Failure(f"under {limit / 2**20:.1f} MiB the game ended with status "
                              f"{game.returncode} and {len(lines)} lines: {lines}")
    else:
        raise Failure(f"the game did not play under {(start + (64 << 20)) / 2**20:.0f} MiB")
    ample = start + (256 << 20)
    with ended_afterwards(start_limited(args, display, workdir, ample)) as game:
        plays_to_the_title(args, game, GameWindow(display.name, game.pid), log)
        log(f"the game plays under {ample / 2**20:.0f} MiB")


def main():
    args = game_arguments(__doc__).parse_args()
    scenarios = [(name, functools.partial(run_case, setup)) for name, setup in CASES]
    scenarios += [(f"signals {name}", functools.partial(signal_at, moment))
                  for name, moment in MOMENTS]
    scenarios.append(("too little memory for the window", too_little_memory_for_the_window))
    return play_scenarios(args, scenarios, "pathsong-process-")


if __name__ == "__main__":
    sys.exit(main())
