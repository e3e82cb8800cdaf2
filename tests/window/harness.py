# harness.py -- what every test that starts the built game shares: its options, a scratch
# folder holding the pictures, the game's own environment, its start and end, and the loop
# over a test's scenarios on one virtual display.
#
# A new window test takes game_arguments(), runs its scenarios through play_scenarios() and
# starts the game with launch(): the game then sees a display of the test's own, a settings
# folder and a home inside the scratch folder (never the runner's own settings), and the
# default dispositions of the stop signals whatever the runner ignores or blocks (a test
# started under nohup or as a background job). The scratch folder goes when the test ends.
import argparse
import contextlib
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from xwindow import Failure, VirtualDisplay

# The signals a desktop or a shell sends to end a program.
DEFAULT_SIGNALS = (signal.SIGTERM, signal.SIGINT, signal.SIGHUP, signal.SIGQUIT)

# The runner's own folders, which the game would otherwise find through them; without them
# they follow HOME.
RUNNER_FOLDERS = ("XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "WAYLAND_DISPLAY")


def game_arguments(description):
    """The options every script driving the built game takes: the game, the picture
    inspector that decodes the references, and the folder of the pictures. Relative paths
    are taken from where the script starts, not from the folder the game then runs in."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--binary", required=True, type=os.path.abspath)
    parser.add_argument("--inspector", required=True, type=os.path.abspath)
    parser.add_argument("--assets", required=True, type=os.path.abspath)
    parser.add_argument("--part", help="play only this part's scenarios (each part is a test "
                                       "of its own, so the parts play side by side)")
    return parser


def scenarios_of(args, parts):
    """The scenarios of the part named by --part, or of every part without it; `parts`
    maps each part's name to its (name, scenario) pairs. A part that does not exist ends
    the script with status 2, so a mistyped test plays nothing and still fails."""
    if args.part is None:
        return [scenario for scenarios in parts.values() for scenario in scenarios]
    if args.part not in parts:
        sys.exit(f"no part {args.part!r}; the parts are {', '.join(parts)}")
    return list(parts[args.part])


def scratch_folder(prefix):
    """An empty folder in the temporary folder, for the caller to remove."""
    return tempfile.mkdtemp(prefix=prefix)


def picture_folder(assets, prefix):
    """A scratch folder holding the game's pictures, for the game to start in."""
    workdir = scratch_folder(prefix)
    for name in os.listdir(assets):
        if name.endswith(".pic"):
            shutil.copy(os.path.join(assets, name), workdir)
    return workdir


def game_environment(workdir, display_name, **variables):
    """The environment the game starts in: the test's display, X11 (the window tests look at
    an X window), and the settings folder, home and runtime folder of `workdir` (the sound
    libraries keep their sockets there instead of in the temporary folder). `variables`
    come last."""
    home, runtime = os.path.join(workdir, "home"), os.path.join(workdir, "runtime")
    os.makedirs(home, exist_ok=True)
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    env = {k: v for k, v in os.environ.items() if k not in RUNNER_FOLDERS}
    env.update(DISPLAY=display_name, SDL_VIDEODRIVER="x11", HOME=home, XDG_RUNTIME_DIR=runtime,
               XDG_CONFIG_HOME=os.path.join(workdir, "config"))
    env.update(variables)
    return env


def default_signals():
    """In the game's process before it starts: the stop signals as a fresh desktop gives
    them, whatever the runner ignored or blocked."""
    for stop in DEFAULT_SIGNALS:
        signal.signal(stop, signal.SIG_DFL)
    signal.pthread_sigmask(signal.SIG_SETMASK, [])


def launch(binary, workdir, display_name, *options, variables=None, env=None, preexec=None,
           **popen):
    """Starts the game in `workdir` on the display: in game_environment() with `variables`
    (or in `env`, which the caller made from it), with default stop signals and then
    `preexec` run in its process. Other keywords go to Popen."""
    if env is None:
        env = game_environment(workdir, display_name, **(variables or {}))

    def prepare():
        default_signals()
        if preexec:
            preexec()
    return subprocess.Popen([binary, *options], cwd=workdir, env=env, preexec_fn=prepare, **popen)


def kill_if_running(process):
    """After a scenario, whatever happened: the game does not outlive it."""
    if process.poll() is None:
        process.kill()
        process.wait()


@contextlib.contextmanager
def ended_afterwards(game):
    """The game, killed at the end if a failed check left it running."""
    try:
        yield game
    finally:
        kill_if_running(game)


def expect_exit(process, what):
    try:
        status = process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        raise Failure(f"the game did not end after {what}")
    if status != 0:
        raise Failure(f"the game ended with status {status} after {what}, not 0")


def ended_by_signal():
    """SIGTERM (ctest's time-out, a runner stopping) ends the test through its clean-up: the
    game killed, the display ended, the scratch folder removed."""
    signal.signal(signal.SIGTERM, lambda number, frame: sys.exit(128 + number))


def play_scenarios(args, scenarios, prefix):
    """Runs each (name, scenario) in turn on one virtual display and in one picture folder,
    says how each went, and returns the exit status: 1 when any failed. Each scenario is
    called with (args, display, workdir, log)."""
    log = lambda text: print(text, flush=True)
    ended_by_signal()
    workdir = picture_folder(args.assets, prefix)
    failed = 0
    try:
        with VirtualDisplay() as display:
            for name, scenario in scenarios:
                began = time.monotonic()
                try:
                    scenario(args, display, workdir, log)
                    log(f"{name}: passed in {time.monotonic() - began:.1f} s")
                except Failure as failure:
                    failed += 1
                    log(f"{name}: FAILED after {time.monotonic() - began:.1f} s: {failure}")
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    print(f"{len(scenarios) - failed} passed, {failed} failed")
    return 1 if failed else 0


def run_on_display(command):
    """Runs `command` on a virtual display of its own, in an empty scratch folder with its own
    settings folder and home, and prints what it wrote and its exit status."""
    ended_by_signal()
    workdir = scratch_folder("pathsong-display-")
    try:
        with VirtualDisplay() as display:
            done = subprocess.run(command, cwd=workdir, env=game_environment(workdir, display.name),
                                  preexec_fn=default_signals, stdout=subprocess.PIPE,
                                  stderr=subprocess.STDOUT)
        sys.stdout.buffer.write(done.stdout)
        print(f"exit status {done.returncode}", flush=True)
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
