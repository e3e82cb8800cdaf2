#!/usr/bin/env python3
# live_bench.py -- what the running game costs while it waits, and how soon a press shows.
#
# Plays the built game in a real X window under Xvfb with real X input (the window test's
# player) and prints, per screen, the processor share and the wake-ups a second of the
# whole process (every thread) and of its main thread, then each thread's own figures, then
# the time from an X key event (and a button press) to the pad's flash seen in the window.
# A benchmark, not a test: it asserts nothing about the figures.
#
#   /usr/bin/python3 bench/live_bench.py --binary build/pathsong \
#       --inspector build/tools/picture-inspect/picture-inspect --assets assets [--runs 3]
import os
import shutil
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "window"))

from Xlib import X, XK  # noqa: E402
from Xlib.ext import xtest  # noqa: E402

from audio import DiskAudioRecorder  # noqa: E402
from reference import References, region_changed  # noqa: E402
from window_test import (LIT, PAD_CLICKS, PADS, PARK, Player, game_arguments, kill_if_running,  # noqa: E402
                         picture_folder)
from xwindow import GameWindow, VirtualDisplay, wait_for  # noqa: E402

WINDOW = 5.0          # seconds a waiting screen is measured
SHORT_WINDOW = 2.0    # the set-up delay (3 s) and a pad choice (5 s to its time-out) are shorter
KEY_PRESSES = 20
CLICK_PRESSES = 5
LEVEL = "3"           # a goal of 8 steps leaves turns enough for all the presses


def thread_sample(pid):
    """Per thread of the process: (name, processor nanoseconds, voluntary and involuntary
    switches). A switch away is a sleep begun, so the switches count the wake-ups."""
    threads = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        base = f"/proc/{pid}/task/{tid}"
        try:
            with open(f"{base}/comm") as f:
                name = f.read().strip()
            with open(f"{base}/schedstat") as f:
                run_ns = int(f.read().split()[0])
            switches = 0
            with open(f"{base}/status") as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        switches += int(line.split()[1])
        except (FileNotFoundError, ProcessLookupError):
            continue  # a thread that ended while we looked
        threads[int(tid)] = (name, run_ns, switches)
    return threads


def measure(pid, seconds):
    """Over `seconds`: the processor share of one core and the wake-ups a second of the
    whole process and of its main thread, and per thread name (share, wake-ups a second)."""
    t0 = time.monotonic()
    before = thread_sample(pid)
    time.sleep(seconds)
    after = thread_sample(pid)
    span = time.monotonic() - t0
    per_thread = {}
    for tid, (name, run_ns, switches) in after.items():
        _, run0, sw0 = before.get(tid, (name, 0, 0))
        key = "main" if tid == pid else name
        share, wakes = per_thread.get(key, (0.0, 0.0))
        per_thread[key] = (share + 100 * (run_ns - run0) / 1e9 / span, wakes + (switches - sw0) / span)
    total_cpu = sum(s for s, _ in per_thread.values())
    total_wakes = sum(w for _, w in per_thread.values())
    main_cpu, main_wakes = per_thread.get("main", (0.0, 0.0))
    return total_cpu, main_cpu, total_wakes, main_wakes, per_thread


class Bench(Player):
    def pad_lit(self, pad):
        rect = PADS[pad]
        field = self.refs.picture("playfld.pic")
        return region_changed(self.window.screenshot(rect), field, rect, 3) > LIT

    def press_and_time(self, pad, by_key):
        """Presses `pad` once the pad choice listens; the seconds from the X event to the
        flash seen in the window."""
        wait_for("the pointer of the pad choice", self.pointer_at_rest, 10)
        time.sleep(0.3)  # a person's reaction, and the pad choice's key flush is long over
        dpy = self.window.dpy
        if by_key:
            code = dpy.keysym_to_keycode(XK.string_to_keysym(str(pad)))
            down, up, detail = X.KeyPress, X.KeyRelease, code
        else:
            self.window.move_mouse(*PAD_CLICKS[pad])
            time.sleep(0.05)
            down, up, detail = X.ButtonPress, X.ButtonRelease, 1
        xtest.fake_input(dpy, down, detail)
        dpy.sync()
        start = time.monotonic()
        deadline = start + 5
        while not self.pad_lit(pad):
            if time.monotonic() > deadline:
                raise RuntimeError(f"pad {pad} did not light")
        latency = time.monotonic() - start
        xtest.fake_input(dpy, up, detail)
        dpy.sync()
        self.window.move_mouse(*PARK)
        wait_for(f"pad {pad} to go dark", lambda: not self.pad_lit(pad), 5, interval=0.005)
        return latency


def one_run(args, display, workdir, rows, log):
    recorder = DiskAudioRecorder(os.path.join(workdir, "tones.raw")) if args.audio == "disk" else None
    env = dict(os.environ, DISPLAY=display.name, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER=args.audio,
               SDL_DISKAUDIOFILE=recorder.fifo if recorder else "/dev/null",
               XDG_CONFIG_HOME=os.path.join(workdir, "config"))
    game = subprocess.Popen([args.binary, *args.game_options], cwd=workdir, env=env)
    try:
        window = GameWindow(display.name, game.pid)
        bench = Bench(window, References(args.inspector, args.assets), log)
        bench.await_prompt("titled.pic", (29, 30))
        time.sleep(0.5)
        rows.setdefault("title", []).append(measure(game.pid, WINDOW))
        bench.through_intro()
        time.sleep(0.5)
        rows.setdefault("icon choice", []).append(measure(game.pid, WINDOW))
        bench.leave("choosed.pic", lambda: window.key("1"))
        window.move_mouse(*PARK)
        bench.await_pointer("level.pic")
        rows.setdefault("level choice", []).append(measure(game.pid, WINDOW))
        bench.leave("level.pic", lambda: window.key(LEVEL))
        bench.await_play_field()
        time.sleep(0.3)
        rows.setdefault("set-up delay", []).append(measure(game.pid, SHORT_WINDOW))
        keys, clicks, previous, turn = [], [], [], 0
        while len(keys) < KEY_PRESSES or len(clicks) < CLICK_PRESSES:
            turn += 1
            sequence = bench.watch_demonstration(turn)
            if sequence[:-1] != previous:
                raise RuntimeError(f"turn {turn} showed {sequence} after {previous}")
            if turn == 1:
                wait_for("the pointer of the pad choice", bench.pointer_at_rest, 10)
                rows.setdefault("pad choice", []).append(measure(game.pid, SHORT_WINDOW))
            for pad in sequence:
                by_key = len(keys) < KEY_PRESSES
                (keys if by_key else clicks).append(bench.press_and_time(pad, by_key))
            previous = sequence
        # The next demonstration, then a wrong pad: the game-over picture.
        shown = bench.watch_demonstration(turn + 1)
        wait_for("the pointer of the pad choice", bench.pointer_at_rest, 10)
        time.sleep(0.3)
        window.key(str(shown[0] % 6 + 1))
        bench.await_prompt("gameover.pic", (29, 30), others=(26,))
        time.sleep(1.0)  # the error beep sounds to its end
        rows.setdefault("game-over picture", []).append(measure(game.pid, WINDOW))
        window.key("Escape")
        game.wait(timeout=10)
        return keys, clicks
    finally:
        kill_if_running(game)
        if recorder:
            recorder.finish()


def main():
    parser = game_arguments(__doc__)
    parser.add_argument("--runs", type=int, default=1)
    parser.add_argument("--audio", default="dummy", help="SDL audio driver (dummy or disk)")
    parser.add_argument("--keep-audio", help="with --audio disk: where to keep the tones heard")
    parser.add_argument("--game-option", dest="game_options", action="append", default=[],
                        help="an option for the game (say --volume=100); may be repeated")
    args = parser.parse_args()
    log = lambda text: print(text, file=sys.stderr, flush=True) if os.environ.get("BENCH_LOG") else None
    workdir = picture_folder(args.assets, "pathsong-bench-")
    rows, keys, clicks = {}, [], []
    with VirtualDisplay() as display:
        for _ in range(args.runs):
            k, c = one_run(args, display, workdir, rows, log)
            keys += k
            clicks += c
            if args.keep_audio and os.path.exists(os.path.join(workdir, "tones.raw")):
                shutil.copy(os.path.join(workdir, "tones.raw"), args.keep_audio)
    shutil.rmtree(workdir, ignore_errors=True)
    print(f"{'screen':<20} {'CPU % process':>14} {'CPU % main':>11} {'wake-ups/s process':>19} "
          f"{'wake-ups/s main':>16}   ({args.runs} run(s))")
    for screen, samples in rows.items():
        cpu = "/".join(f"{s[0]:.2f}" for s in samples)
        main_cpu = "/".join(f"{s[1]:.2f}" for s in samples)
        wakes = "/".join(f"{s[2]:.0f}" for s in samples)
        main_wakes = "/".join(f"{s[3]:.0f}" for s in samples)
        print(f"{screen:<20} {cpu:>14} {main_cpu:>11} {wakes:>19} {main_wakes:>16}")
    print("per thread (CPU %, wake-ups/s; the first run; threads that stayed asleep left out):")
    for screen, samples in rows.items():
        threads = ", ".join(f"{name} {share:.2f} % {wakes:.0f}/s"
                            for name, (share, wakes) in sorted(samples[0][4].items())
                            if share >= 0.005 or wakes >= 0.5)
        print(f"  {screen:<18} {threads}")
    for what, values in (("X key event to flash seen", keys), ("X button press to flash seen", clicks)):
        ms = sorted(1000 * v for v in values)
        print(f"{what}: median {statistics.median(ms):.1f} ms, worst {ms[-1]:.1f} ms, "
              f"best {ms[0]:.1f} ms over {len(ms)} presses")
    return 0


if __name__ == "__main__":
    sys.exit(main())
