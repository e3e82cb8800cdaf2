#!/usr/bin/env python3
# process_test.py -- the built game started and stopped the ways a desktop and a shell do.
#
# Each case starts the game in a real X window, waits for the title picture and then stops
# it by a signal; the game must end through its orderly end with status 0. The cases: a
# closed stderr (the display's socket must not take its place), stderr into a pipe nobody
# reads (a failed write, not a killed program), and the terminal hanging up (SIGHUP).
import functools
import os
import signal
import subprocess
import sys

from reference import References
from window_test import Player, expect_exit, game_arguments, play_scenarios, text_rows
from xwindow import Failure, GameWindow

# An audio driver that does not exist, so the game writes its one line about silence.
NO_AUDIO = "no-such-driver"


def closed_stderr(env):
    return {"preexec_fn": lambda: os.close(2)}, env, signal.SIGTERM


def stderr_into_a_gone_reader(env):
    read_end, write_end = os.pipe()
    os.close(read_end)
    return {"stderr": write_end, "pass_fds": ()}, env, signal.SIGTERM


def hang_up(env):
    return {}, env, signal.SIGHUP


CASES = (("closed stderr", closed_stderr), ("stderr into a pipe without a reader", stderr_into_a_gone_reader),
         ("hang-up", hang_up))


def run_case(setup, args, display, workdir, log):
    env = dict(os.environ, DISPLAY=display.name, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER=NO_AUDIO,
               XDG_CONFIG_HOME=os.path.join(workdir, "config"))
    options, env, stop = setup(env)
    game = subprocess.Popen([args.binary], cwd=workdir, env=env, stdout=subprocess.DEVNULL, **options)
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
        if game.poll() is None:
            game.kill()
            game.wait()


def main():
    args = game_arguments(__doc__).parse_args()
    scenarios = [(name, functools.partial(run_case, setup)) for name, setup in CASES]
    return play_scenarios(args, scenarios, "pathsong-process-")


if __name__ == "__main__":
    sys.exit(main())
