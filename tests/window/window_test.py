#!/usr/bin/env python3
# window_test.py -- plays the built game in a real X window with real X input events.
#
# A test player watches screenshots of the window, learns each sequence from the flash icon
# on the pads and answers with clicks and keys. It plays a level-1 game to the win picture
# and a game lost by a wrong pad, quits with Escape, and closes the window in a second run;
# the tones of the first run go through SDL's disk audio driver and are measured afterwards.
import os
import sys
import time

import numpy

from audio import DiskAudio, DiskAudioRecorder
# The shared harness, also for the scripts that import it from here.
from harness import (ended_afterwards, expect_exit, game_arguments, kill_if_running, launch,  # noqa: F401
                     picture_folder, play_scenarios)
from reference import References, mismatches, region_changed
from xwindow import SCREEN_HEIGHT, SCREEN_WIDTH, Failure, GameWindow, wait_for

PADS = {1: (130, 140, 210, 210), 2: (280, 140, 350, 210), 3: (450, 140, 530, 210),
        4: (130, 270, 210, 340), 5: (280, 270, 350, 340), 6: (450, 270, 530, 340)}
PAD_CLICKS = {1: (150, 166), 2: (305, 166), 3: (477, 166),
              4: (150, 291), 5: (305, 291), 6: (477, 291)}
PAD_HERTZ = {p: 500 * p for p in PADS}
ICON_ONE = (170, 132)
PARK = (600, 440)  # where the mouse rests: on no pad, the pointer fully on the screen
POINTER = 21       # the pointer's saved area is 21 x 21
LIT = 0.12         # a pad whose sampled pixels differ this much from the bare field is lit
PICTURE_WAIT = 10.0
PAD_AREA = (130, 140, 530, 340)  # the six pads' bounding box
REACTION = 0.3     # a person's reaction time: by then a wait has thrown its stale keys away
SEVERAL_LIT = 1.0  # a screen with several pads changed for this long is not the play field
MOVED_ON = 0.05    # a screen whose sampled pixels differ this much from the picture has left it
PRESS_AGAIN = 3.0  # a press the screen has not answered in this time is made again
PRESSES = 3
# The pause between two looks at the pads, so watching does not spin: a flash and the dark
# pause after it last half a second each, fifty such pauses, so a busy machine that
# stretches every look many times over still sees each one.
LOOK_INTERVAL = 0.01


def text_rows(*rows):
    """A skip mask of the pixel rows of the given text rows (counted from 1)."""
    mask = numpy.zeros((SCREEN_HEIGHT, SCREEN_WIDTH), bool)
    for r in rows:
        mask[16 * (r - 1):16 * r] = True
    return mask


def box(x0, y0, size=POINTER):
    """A skip mask of the square of `size` pixels from (x0, y0)."""
    mask = numpy.zeros((SCREEN_HEIGHT, SCREEN_WIDTH), bool)
    mask[y0:y0 + size, x0:x0 + size] = True
    return mask


def either(*masks):
    return numpy.logical_or.reduce(masks)


class Player:
    def __init__(self, window, refs, log):
        self.window, self.refs, self.log = window, refs, log

    def await_picture(self, name, skip=None, timeout=PICTURE_WAIT):
        picture = self.refs.picture(name)
        wait_for(f'"{name}" on the screen',
                 lambda: mismatches(self.window.screenshot(), picture, skip) == 0, timeout)
        self.log(f"showing {name}")

    def await_prompt(self, name, rows, others=()):
        """The picture `name` with its prompt printed over the text rows `rows` (and text of
        its own over the rows `others`)."""
        self.await_picture(name, text_rows(*rows, *others))
        picture = self.refs.picture(name)
        band = (0, 16 * (min(rows) - 1), 639, 16 * max(rows) - 1)
        wait_for(f'the prompt over "{name}"',
                 lambda: region_changed(self.window.screenshot(band), picture, band, 1) > 0,
                 PICTURE_WAIT)

    def await_pointer(self, name, at=PARK):
        """The pointer drawn over the picture `name`: its selection loop is listening."""
        picture = self.refs.picture(name)
        rect = (at[0], at[1], at[0] + 17, at[1] + 18)
        wait_for(f'the pointer over "{name}"',
                 lambda: region_changed(self.window.screenshot(rect), picture, rect, 1) > 0.1,
                 PICTURE_WAIT)

    def leave(self, name, press):
        """Answers the screen showing `name` as a person does: after a reaction time, and
        again if the screen has not moved on, so a press the game threw away costs nothing."""
        picture = self.refs.picture(name)
        moved_on = lambda: (mismatches(self.window.screenshot(), picture, step=4)
                            > MOVED_ON * (640 // 4) * (480 // 4))
        time.sleep(REACTION)
        for attempt in range(PRESSES):
            press()
            try:
                wait_for(f'the game to leave "{name}"', moved_on, PRESS_AGAIN)
                return
            except Failure:
                self.log(f'"{name}" did not answer press {attempt + 1}')
        raise Failure(f'"{name}" stayed on the screen after {PRESSES} presses')

    def await_play_field(self):
        """The play field of a new game, before its first demonstration is watched."""
        pads = [box(x1, y1, x2 - x1 + 1) for x1, y1, x2, _ in PADS.values()]
        self.await_picture("playfld.pic",
                           either(*pads, box(555, 5, 67), box(*PARK), text_rows(27)))

    def lit_pads(self, shot):
        """The pads that differ from the bare field in `shot`."""
        field = self.refs.picture("playfld.pic")
        return [p for p, rect in PADS.items() if region_changed(shot, field, rect, 3) > LIT]

    def lit_pad(self, shot):
        """The one lit pad, or None; a look at several at once is no answer yet (None)."""
        lit = self.lit_pads(shot)
        return lit[0] if len(lit) == 1 else None

    def screen_now(self):
        """The picture the whole screen is closest to, for a message."""
        shot = self.window.screenshot()
        names = sorted(n for n in os.listdir(self.refs.assets) if n.endswith(".pic"))
        return min(names, key=lambda name: mismatches(shot, self.refs.picture(name), step=8))

    def watch_demonstration(self, length, timeout=30.0):
        """The pads flashed by one demonstration of `length` steps, in order. A look that
        finds several pads changed at once caught the window between two frames, or another
        screen: the next look tells, and one that stays so is a failure."""
        flashes, lit, several_since = [], None, None
        deadline = time.monotonic() + timeout
        while len(flashes) < length or lit is not None:
            if time.monotonic() > deadline:
                raise Failure(f"saw only {flashes} of a {length}-step demonstration")
            pads = self.lit_pads(self.window.screenshot(PAD_AREA))
            if len(pads) > 1:
                several_since = several_since or time.monotonic()
                if time.monotonic() - several_since > SEVERAL_LIT:
                    raise Failure(f"pads {pads} lit at once for {SEVERAL_LIT:.0f} s; "
                                  f"the screen is closest to {self.screen_now()}")
            else:
                if several_since is not None:
                    self.log(f"a look saw several pads changed at once; "
                             f"{time.monotonic() - several_since:.2f} s later one look saw {pads}")
                    several_since = None
                current = pads[0] if pads else None
                if current is not None and current != lit:
                    flashes.append(current)
                lit = current
            time.sleep(LOOK_INTERVAL)
        return flashes

    def pointer_at_rest(self):
        field = self.refs.picture("playfld.pic")
        rect = (PARK[0], PARK[1], PARK[0] + 17, PARK[1] + 18)
        return region_changed(self.window.screenshot(rect), field, rect, 1) > 0.1

    def answer(self, pad, by_key, wrong=False):
        """Waits for the pad choice, answers `pad`, and returns the time until it lit. After
        a `wrong` pad the game-over picture follows its flash, so no dark pads may come."""
        wait_for("the pointer of the pad choice", self.pointer_at_rest, 10)
        time.sleep(REACTION)  # a person sees the pointer before answering
        start = time.monotonic()
        if by_key:
            self.window.key(str(pad))
        else:
            self.window.click(*PAD_CLICKS[pad], hold=0.1)
        wait_for(f"pad {pad} to light", lambda: self.lit_pad(self.window.screenshot(PAD_AREA)) == pad, 5)
        latency = time.monotonic() - start
        self.window.move_mouse(*PARK)
        if not wrong:
            wait_for(f"pad {pad} to go dark",
                     lambda: not self.lit_pads(self.window.screenshot(PAD_AREA)), 5)
        return latency

    def through_intro(self):
        """From the title to the icon choice, the pointer resting off the icons."""
        self.await_prompt("titled.pic", (29, 30))
        self.leave("titled.pic", lambda: self.window.key("space"))
        self.await_picture("credits.pic")
        # A wait wants a deliberate press: a hold well past its 201 polls.
        self.leave("credits.pic", lambda: self.window.click(320, 240, hold=0.4))
        self.await_prompt("reg.pic", (30,))
        self.window.move_mouse(*PARK)
        self.leave("reg.pic", lambda: self.window.key("Return"))
        self.await_pointer("choosed.pic")
        self.await_picture("choosed.pic", box(*PARK))

    def choose(self, icon_by_click, level_key):
        """Chooses the flash icon and the level once each screen's pointer is up."""
        if icon_by_click:
            self.leave("choosed.pic", lambda: self.window.click(*ICON_ONE, hold=0.1))
        else:
            self.leave("choosed.pic", lambda: self.window.key("2"))
        self.window.move_mouse(*PARK)
        self.await_pointer("level.pic")
        self.leave("level.pic", lambda: self.window.key(level_key))
        self.await_play_field()


def start_game(binary, workdir, display_name, audio_file):
    """The game on the display, its tones into `audio_file` through SDL's disk driver."""
    return launch(binary, workdir, display_name,
                  variables={"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": audio_file})


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def peak_memory_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def play_run(args, display, workdir, log):
    audio_file = os.path.join(workdir, "tones.raw")
    recorder = DiskAudioRecorder(audio_file)
    started = time.monotonic()
    game = start_game(args.binary, workdir, display.name, recorder.fifo)
    try:
        window = GameWindow(display.name, game.pid)
        player = Player(window, References(args.inspector, args.assets), log)
        player.await_picture("titled.pic", text_rows(29, 30))
        log(f"measure: start-up to the title picture {time.monotonic() - started:.2f} s")
        before = cpu_seconds(game.pid)
        time.sleep(3)
        log(f"measure: CPU while waiting at the title {100 * (cpu_seconds(game.pid) - before) / 3:.1f} %")

        # A level-1 game played to the win picture, turns 1-2 by mouse, 3-4 by keys.
        player.through_intro()
        player.choose(icon_by_click=True, level_key="1")
        previous, latencies = [], []
        for turn in range(1, 5):
            sequence = player.watch_demonstration(turn)
            log(f"turn {turn}: demonstrated {sequence}")
            if sequence[:-1] != previous:
                raise Failure(f"turn {turn} showed {sequence} after {previous}")
            for pad in sequence:
                latencies.append(player.answer(pad, by_key=turn > 2))
            previous = sequence
        player.await_prompt("win.pic", (29, 30))
        key_latencies = latencies[3:]
        log(f"measure: key press to flash on the pad {1000 * min(key_latencies):.0f}-"
            f"{1000 * max(key_latencies):.0f} ms")

        # A second game, lost by a wrong pad at the first step.
        player.leave("win.pic", lambda: window.key("space"))
        player.through_intro()
        player.choose(icon_by_click=False, level_key="1")
        shown = player.watch_demonstration(1)[0]
        wrong = shown % 6 + 1
        player.answer(wrong, by_key=False, wrong=True)
        player.await_prompt("gameover.pic", (29, 30), others=(26,))
        time.sleep(1)  # let the error beep sound to its end before quitting
        log(f"measure: peak memory {peak_memory_kib(game.pid) / 1024:.1f} MiB")
        window.key("Escape")
        expect_exit(game, "Escape")
        log("Escape ended the game with status 0")
    finally:
        kill_if_running(game)
        recorder.finish()
    check_tones(DiskAudio(audio_file), previous[0], wrong, log)


def check_tones(audio, first_pad, wrong, log):
    """The first tone is the first demonstrated pad's; the wrong pad sounds, then the beep."""
    tones = audio.tones()
    log(f"tones heard: {[round(t.hertz) for t in tones]}")
    beeps = [i for i, t in enumerate(tones) if t.hertz < 100]
    if not tones or not beeps or beeps[0] == 0:
        raise Failure("the disk audio holds no pad tone followed by a 50 Hz beep")
    flash, beep = tones[0], tones[beeps[0]]
    expectations = [("the first flash", flash, PAD_HERTZ[first_pad], 99 / 582.6),
                    ("the wrong pad", tones[beeps[0] - 1], PAD_HERTZ[wrong], 99 / 582.6),
                    ("the error beep", beep, 50, 330 / 582.6)]
    for what, tone, hertz, seconds in expectations:
        log(f"{what}: {tone.hertz:.1f} Hz for {tone.seconds:.3f} s (expected {hertz} Hz, {seconds:.3f} s)")
        if abs(tone.hertz - hertz) > 0.02 * hertz or abs(tone.seconds - seconds) > 0.05 * seconds:
            raise Failure(f"{what} sounded {tone.hertz:.1f} Hz for {tone.seconds:.3f} s")


def close_run(args, display, workdir, log):
    game = start_game(args.binary, workdir, display.name, os.path.join(workdir, "close.raw"))
    try:
        window = GameWindow(display.name, game.pid)
        Player(window, References(args.inspector, args.assets), log).await_picture(
            "titled.pic", text_rows(29, 30))
        window.close()
        expect_exit(game, "closing the window")
        log("closing the window ended the game with status 0")
    finally:
        kill_if_running(game)


def main():
    args = game_arguments(__doc__).parse_args()
    return play_scenarios(args, (("play", play_run), ("close", close_run)), "pathsong-window-")


if __name__ == "__main__":
    sys.exit(main())
