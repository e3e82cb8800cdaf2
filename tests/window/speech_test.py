#!/usr/bin/env python3
"""speech_test.py -- the game heard, not seen: speech through a real speech-dispatcher.

Each scenario starts its own daemon (its own configuration and socket, and an output module
that appends what it would say to a file) and the built game in a real X window. A player
who never looks at the window wins a level-1 game by what the daemon was given to say and
by the tones the game plays (pad n sounds n x 500 Hz), with keys alone; the lines spoken over
the game are checked in order. Ctrl+S turns speech on and off, says so and is remembered;
--no-speak holds for its run; with --speak and no daemon to answer, one terminal line says
so and the game plays on."""
import array
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

from Xlib import X, XK
from Xlib.ext import xtest

from reference import References
from window_test import Player, expect_exit, game_arguments, kill_if_running, play_scenarios, text_rows
from xwindow import Failure, GameWindow, wait_for

RATE = 48000
SILENCE = 1e-3
GAP = int(0.002 * RATE)
QUIET_DEVICE = 0.3    # the driver writes a buffer at a time; this long without one, a tone has ended
REACTION = 0.3        # a person's pause before acting on what was said
AFTER_OWN_TONE = 1.0  # from hearing the own answer's tone to the next answer
HEARD_WAIT = 20.0
PRESS_AGAIN = 3.0     # a press that nothing answers in this time is made again
PRESSES = 3

PROMPT = "Press Any Key Or Left Mouse Button To Continue"
TONE_ORDER = "Pad 1 has the lowest tone and pad 6 the highest."


def with_prompt(words):
    return f"{words} {PROMPT}"


# What the game says over a level-1 game won with icon 1, written out as a player hears it.
def won_game_words(scores):
    words = [
        with_prompt("Pathsong  version 1.0. A game of memory, light and tone. " + TONE_ORDER),
        with_prompt("Credits. Pathsong, a six-pad memory game. Made by the Pathsong team: game "
                    "flow, input, pictures, sound and art. Plays in a window or a web browser. "
                    "Pictures drawn by the game's own generator, in the game's own 8x16 lettering. "
                    "Thank you for playing!"),
        with_prompt("How to play. Watch: the pads light up in turn, each with its tone. " + TONE_ORDER +
                    " Repeat: click them in the same order, or press 1 to 6. Grow: every round the "
                    "sequence is one pad longer. D redraws the field, R restarts, Esc quits the game. "
                    "Five idle seconds while it is your turn end the game. Reach your level's goal "
                    "length to win: level 1, 4 pads; level 2, 6 pads; level 3, 8 pads. Your turn "
                    "begins when the pointer appears, and you hear \"Your turn.\" Good luck!"),
        "Choose your flash icon. Click an icon or press 1, 2 or 3: 1, a music note; 2, a star; 3, "
        "a heart. Icons 4 to 9 are locked. Your icon lights up the pads as the game plays.",
        "Choose a level. How many pads must you repeat to win? 1, Easy: 4 pads. 2, Steady: 6 "
        "pads. 3, Master: 8 pads. Click a bright bar or press 1, 2 or 3. Each round adds one pad "
        "to the sequence.",
        "Chosen level: 1.",
        "The play field: pads 1, 2 and 3 above, 4, 5 and 6 below. Goal length: 4.",
    ]
    for turn, score in enumerate(scores[:4], 1):
        words += [f"Turn {turn} of 4. Score: {score}. Listen.", "Your turn."]
    words.append(with_prompt(f"You win! You repeated the whole sequence. Score: {scores[4]}. Well "
                             "played! Play again, at this level or another."))
    return words


def flat(text):
    return " ".join(text.split())


class SpeechDaemon:
    """A speech-dispatcher of the test's own whose output module writes what it would say,
    one line a piece, into `spoken`; ended with the context."""

    def __init__(self, folder):
        self.folder = folder
        self.conf = os.path.join(folder, "speechd")
        self.socket = os.path.join(folder, "speechd.sock")
        self.spoken = os.path.join(folder, "spoken.txt")
        self.home = os.path.join(folder, "daemon-home")
        self.process = None

    def __enter__(self):
        os.makedirs(os.path.join(self.conf, "modules"))
        os.makedirs(self.home)
        with open(os.path.join(self.conf, "speechd.conf"), "w") as f:
            f.write('AddModule "recorder" "sd_generic" "recorder.conf"\n'
                    'DefaultModule recorder\nAudioOutputMethod "libao"\n')
        with open(os.path.join(self.conf, "modules", "recorder.conf"), "w") as f:
            f.write(f'GenericExecuteSynth "printf \'%s\\\\n\' \\\'$DATA\\\' >> {self.spoken}"\n'
                    'AddVoice "en" "MALE1" "recorder"\n')
        open(self.spoken, "w").close()
        env = dict(os.environ, HOME=self.home, XDG_RUNTIME_DIR=self.home,
                   XDG_CONFIG_HOME=os.path.join(self.home, "config"),
                   XDG_CACHE_HOME=os.path.join(self.home, "cache"))
        self.process = subprocess.Popen(
            ["speech-dispatcher", "-s", "-t", "30", "-C", self.conf, "-S", self.socket,
             "-c", "unix_socket"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True)
        wait_for("the speech daemon's socket", lambda: os.path.exists(self.socket), 10)
        return self

    def __exit__(self, *exc):
        try:
            os.killpg(self.process.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        self.process.wait(timeout=10)

    @property
    def address(self):
        return f"unix_socket:{self.socket}"

    def text(self):
        """Everything said so far, as one line (the module says long texts in pieces)."""
        with open(self.spoken) as f:
            return flat(f.read())


class LiveTones:
    """The tones of SDL's disk audio driver as they are played: the driver writes into a
    FIFO, reopened at every opening of the device, and each pad's tone is told by its pitch
    and by the silence around it (a flash's tone lasts a sixth of a second)."""

    def __init__(self, folder):
        self.fifo = os.path.join(folder, "tones.fifo")
        os.mkfifo(self.fifo)
        self.pads = []  # the pads heard, in order
        self.measured = []  # (hertz, seconds) of each, for the log
        self._lock = threading.Lock()
        self._stopping = False
        self._loud, self._crossings, self._quiet, self._last = 0, 0, 0, 0.0
        self._thread = threading.Thread(target=self._read, daemon=True)
        self._thread.start()

    def _read(self):
        while not self._stopping:
            device = os.open(self.fifo, os.O_RDONLY)  # waits for the next opening
            carried = b""
            try:
                while True:
                    # The device pauses after a tone without writing the silence after it:
                    # longer than a buffer without samples ends the tone too.
                    if not select.select([device], [], [], QUIET_DEVICE)[0]:
                        self._end_tone()
                        continue
                    chunk = os.read(device, 4096)
                    if not chunk:
                        break
                    chunk, whole = carried + chunk, (len(carried) + len(chunk)) // 4 * 4
                    carried = chunk[whole:]
                    samples = array.array("f")
                    samples.frombytes(chunk[:whole])
                    self._take(samples)
            finally:
                os.close(device)
            self._end_tone()

    def _take(self, samples):
        for s in samples:
            # A rise through zero counts however near zero its samples fall.
            if self._loud and self._last < 0 <= s:
                self._crossings += 1
            if abs(s) > SILENCE:
                self._loud += 1 + self._quiet if self._loud else 1
                self._quiet = 0
            elif self._loud:
                self._quiet += 1
                if self._quiet > GAP:
                    self._end_tone()
            self._last = s

    def _end_tone(self):
        with self._lock:
            self._end_tone_locked()

    def _end_tone_locked(self):
        if self._loud > RATE // 50 and self._crossings > 2:
            hertz = self._crossings * RATE / self._loud
            pad = round(hertz / 500)
            if 1 <= pad <= 6 and abs(hertz - 500 * pad) < 0.05 * 500 * pad:
                self.pads.append(pad)
                self.measured.append((round(hertz), round(self._loud / RATE, 3),
                                      round(time.monotonic() % 1000, 2)))
        self._loud, self._crossings, self._quiet = 0, 0, 0

    def heard(self):
        with self._lock:
            return list(self.pads)

    def finish(self):
        self._stopping = True
        try:
            os.close(os.open(self.fifo, os.O_WRONLY | os.O_NONBLOCK))
        except OSError:
            pass
        self._thread.join(timeout=5)
        os.unlink(self.fifo)


def key_chord(window, modifier, name):
    codes = [window.dpy.keysym_to_keycode(XK.string_to_keysym(n)) for n in (modifier, name)]
    for kind, code in ((X.KeyPress, codes[0]), (X.KeyPress, codes[1]),
                       (X.KeyRelease, codes[1]), (X.KeyRelease, codes[0])):
        xtest.fake_input(window.dpy, kind, code)
        window.dpy.sync()
        time.sleep(0.03)


def start(args, display, folder, daemon_address, tones_fifo, *options, env=None):
    """The game in its own home and settings, speaking to `daemon_address`."""
    home = os.path.join(folder, "home")
    os.makedirs(home, exist_ok=True)
    # A daemon the speech library starts by itself (when none answers) keeps its files here
    # too, never in the player's own folders.
    env = dict(os.environ, DISPLAY=display.name, SDL_VIDEODRIVER="x11", HOME=home,
               XDG_CONFIG_HOME=os.path.join(folder, "config"), XDG_CACHE_HOME=os.path.join(home, "cache"),
               XDG_RUNTIME_DIR=home, SPEECHD_ADDRESS=daemon_address,
               SDL_AUDIODRIVER="disk" if tones_fifo else "dummy",
               SDL_DISKAUDIOFILE=tones_fifo or "/dev/null", **(env or {}))
    return subprocess.Popen([args.binary, *options], cwd=args.pictures, env=env,
                            stderr=subprocess.PIPE, text=True)


def settings_of(folder):
    path = os.path.join(folder, "config", "pathsong", "settings")
    if not os.path.exists(path):
        return {}
    with open(path) as f:
        return dict(line.strip().split("=", 1) for line in f if "=" in line)


class Listener:
    """Follows what the daemon said, one cue after another, as a blind player does."""
    CUES = re.compile(r"Turn (\d) of \d\.|Your turn\.|" + re.escape(PROMPT) +
                      r"|Choose your flash icon\.|Choose a level\.|You win!|Game over\.|Timeout!|"
                      r"Chosen level: \d\.|The play field:|"
                      r"Speech on\.|Speech off\.|Pathsong has ended\.")

    def __init__(self, daemon):
        self.daemon, self.position = daemon, 0

    def next_cue(self, timeout=HEARD_WAIT, until=None):
        """The next cue said after the last one taken; None when `until` says to stop."""
        deadline = time.monotonic() + timeout
        while True:
            match = self.CUES.search(self.daemon.text(), self.position)
            if match:
                self.position = match.end()
                return match
            if until and until():
                return None
            if time.monotonic() > deadline:
                raise Failure(f"nothing more was said after: ...{self.daemon.text()[-120:]!r}")
            time.sleep(0.01)


def play_by_ear(window, listener, tones, log):
    """From the title to the win, by the cues and the tones alone; the answers given."""
    answers, turn, asked, pressed = [], 0, False, None
    while True:
        try:
            cue = listener.next_cue(timeout=PRESS_AGAIN if pressed else HEARD_WAIT)
        except Failure:
            if not pressed or pressed[1] >= PRESSES:
                raise
            log(f"nothing said after pressing {pressed[0]}: pressing again")
            window.key(pressed[0])
            pressed = (pressed[0], pressed[1] + 1)
            continue
        pressed = None
        said = cue.group(0)
        log(f"{time.monotonic() % 1000:.2f} heard {said!r}")
        if said.startswith("Turn"):
            turn, asked = int(cue.group(1)), True
            continue
        if said == "Your turn." and not asked:
            continue  # the help's own words, or said again after the turn was answered
        time.sleep(REACTION)
        if said == PROMPT:
            if turn:
                return answers
            window.key("space")
            pressed = ("space", 1)
        elif said.startswith("Choose"):
            window.key("1")  # the icon, then the level
            pressed = ("1", 1)
        elif said == "Your turn.":
            asked = False
            # The turn's demonstration: the last `turn` pads heard, one a tone.
            demo = tones.heard()[-turn:]
            log(f"turn {turn}: heard {demo}")
            for step, pad in enumerate(demo):
                answer(window, listener, tones, pad, log)
                answers.append(pad)
                if step + 1 < len(demo):
                    time.sleep(AFTER_OWN_TONE)
        elif said in ("Game over.", "Timeout!"):
            raise Failure(f"the game ended with {said!r} after the answers {answers}; "
                          f"tones {tones.measured}")
        elif said.startswith("Chosen level") and tones.heard():
            raise Failure(f"tones before the game: {tones.heard()}")


def answer(window, listener, tones, pad, log):
    """Presses the pad's key until its tone sounds: an answer given before the game listened
    is thrown away, and the game then says "Your turn." again."""
    again = re.compile(r"Your turn\.|Game over\.|Timeout!")
    before = len(tones.heard())
    log(f"{time.monotonic() % 1000:.2f} pressing {pad}")
    window.key(str(pad))
    deadline = time.monotonic() + HEARD_WAIT
    while time.monotonic() < deadline:
        if len(tones.heard()) > before:
            return
        match = again.search(listener.daemon.text(), listener.position)
        if match:
            listener.position = match.end()
            if match.group(0) != "Your turn.":
                raise Failure(f"the game ended with {match.group(0)!r}; tones {tones.measured}")
            time.sleep(REACTION)
            if len(tones.heard()) > before:
                return  # the answer had been taken after all
            log(f"asked again for pad {pad}: answering again")
            window.key(str(pad))
        time.sleep(0.01)
    raise Failure(f"neither the tone of pad {pad} nor the game's voice came")


def spoken_win(args, display, folder, log):
    with SpeechDaemon(folder) as daemon:
        tones = LiveTones(folder)
        game = start(args, display, folder, daemon.address, tones.fifo, "--speak")
        try:
            window = GameWindow(display.name, game.pid)
            answers = play_by_ear(window, Listener(daemon), tones, log)
            log(f"won by ear with the answers {answers}")
            window.key("space")  # leave the win picture; the next title ends the run
            wait_for("the next title said", lambda: daemon.text().count("Pathsong version") >= 2,
                     HEARD_WAIT)
            time.sleep(REACTION)
            window.key("Escape")
            expect_exit(game, "Escape at the title")
            wait_for("the last words", lambda: daemon.text().endswith("Pathsong has ended."), 10)
        finally:
            kill_if_running(game)
            tones.finish()
        said = daemon.text()
        game_text = said[: said.index("Pathsong version", 1)].strip()
        expected = flat(" ".join(won_game_words([0, 5, 15, 30, 50])))
        if game_text != expected:
            common = os.path.commonprefix([game_text, expected])
            raise Failure(f"spoken differently from {len(common)} characters on: "
                          f"{game_text[len(common):][:160]!r}, expected {expected[len(common):][:160]!r}")
        log("every screen and turn was spoken, in order, and the end")
        # SDL's own warnings about its disk driver aside, the terminal heard nothing.
        ours = [line for line in game.stderr.read().splitlines() if line.startswith("pathsong")]
        if ours:
            raise Failure(f"the game said on the terminal: {ours}")


def toggled_and_remembered(args, display, folder, log):
    with SpeechDaemon(folder) as daemon:
        game = start(args, display, folder, daemon.address, None)
        try:
            window = GameWindow(display.name, game.pid)
            player = Player(window, References(args.inspector, args.assets), log)
            player.await_picture("titled.pic", text_rows(29, 30))
            time.sleep(1.0)
            if daemon.text():
                raise Failure(f"spoken without being asked: {daemon.text()!r}")
            key_chord(window, "Control_L", "s")
            wait_for('"Speech on."', lambda: daemon.text() == "Speech on.", 10)
            if settings_of(folder).get("speak") != "yes":
                raise Failure(f"speech on was not remembered: {settings_of(folder)}")
            key_chord(window, "Control_R", "s")
            wait_for('"Speech off."', lambda: daemon.text() == "Speech on. Speech off.", 10)
            if settings_of(folder).get("speak") != "no":
                raise Failure(f"speech off was not remembered: {settings_of(folder)}")
            key_chord(window, "Control_L", "s")
            wait_for('"Speech on." again', lambda: daemon.text().endswith("Speech off. Speech on."), 10)
            # The keys never reached the game: the title is still up.
            player.await_picture("titled.pic", text_rows(29, 30), timeout=2)
            window.key("Escape")
            expect_exit(game, "Escape at the title")
        finally:
            kill_if_running(game)
        log("Ctrl+S turned speech on, off and on, said so each time, and was kept")
        before = len(daemon.text())
        game = start(args, display, folder, daemon.address, None)
        try:
            window = GameWindow(display.name, game.pid)
            wait_for("the title said by the remembered setting",
                     lambda: "Pathsong version" in daemon.text()[before:], HEARD_WAIT)
            time.sleep(REACTION)
            window.key("Escape")
            expect_exit(game, "Escape at the title")
        finally:
            kill_if_running(game)
        log("the next run spoke from its first screen")
        before = len(daemon.text())
        game = start(args, display, folder, daemon.address, None, "--no-speak")
        try:
            window = GameWindow(display.name, game.pid)
            Player(window, References(args.inspector, args.assets), log).await_picture(
                "titled.pic", text_rows(29, 30))
            time.sleep(1.0)
            window.key("Escape")
            expect_exit(game, "Escape at the title")
        finally:
            kill_if_running(game)
        if daemon.text()[before:]:
            raise Failure(f"--no-speak spoke: {daemon.text()[before:]!r}")
        if settings_of(folder).get("speak") != "yes":
            raise Failure("--no-speak changed the remembered setting")
        log("--no-speak was silent for its run and left the setting as it was")


def no_daemon(args, display, folder, log):
    nowhere = f"unix_socket:{os.path.join(folder, 'no-such-folder', 'speechd.sock')}"
    # Built with the sanitizers (tests/sanitizers/run.sh), the speech library's failed
    # connection keeps its error text, allocated through glib, whose frames the sanitizer's
    # fast unwinder cannot trace back to the library that lsan.supp names: this one run
    # leaves the leak check out.
    quiet_leaks = {"ASAN_OPTIONS": os.environ["ASAN_OPTIONS"] + ":detect_leaks=0"} \
        if "ASAN_OPTIONS" in os.environ else {}
    game = start(args, display, folder, nowhere, None, "--speak", env=quiet_leaks)
    try:
        window = GameWindow(display.name, game.pid)
        player = Player(window, References(args.inspector, args.assets), log)
        player.await_picture("titled.pic", text_rows(29, 30))
        time.sleep(REACTION)
        key_chord(window, "Control_L", "s")
        key_chord(window, "Control_L", "s")
        player.leave("titled.pic", lambda: window.key("space"))
        player.await_picture("credits.pic")
        time.sleep(REACTION)  # the wait throws away the keys of its first polls
        window.key("Escape")
        expect_exit(game, "Escape at the credits")
    finally:
        kill_if_running(game)
    lines = game.stderr.read().splitlines()
    log(f"the terminal said: {lines}")
    spoken = [line for line in lines if "speech" in line]
    if len(spoken) != 1 or not spoken[0].startswith("pathsong: cannot speak: "):
        raise Failure(f"without a daemon the terminal said {lines}, not one line about speech")
    log("without a daemon: one line, and the game played on")


def main():
    args = game_arguments(__doc__).parse_args()
    root = tempfile.mkdtemp(prefix="pathsong-speech-")
    args.pictures = os.path.join(root, "pictures")
    os.makedirs(args.pictures)
    for name in os.listdir(args.assets):
        if name.endswith(".pic"):
            shutil.copy(os.path.join(args.assets, name), args.pictures)

    def scenario(run):
        def each(args, display, _workdir, log):
            folder = tempfile.mkdtemp(dir=root)
            run(args, display, folder, log)
        return each

    try:
        return play_scenarios(args, (("spoken win", scenario(spoken_win)),
                                     ("toggled and remembered", scenario(toggled_and_remembered)),
                                     ("no daemon", scenario(no_daemon))), "pathsong-speech-work-")
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
