#!/usr/bin/env python3
# stop_signals_test.py -- SIGTERM, SIGINT and SIGHUP end the built game at once at every screen.
#
# Each case plays a fresh game to one screen (a picture waiting for a key, the icon choice, a
# demonstration, a pad choice, the window out of sight, the window without the keyboard
# focus), sends one stop signal there and waits for the end, which must be the orderly one,
# with status 0. The game sleeps at these screens for up to a second, or without any timer
# at all, so a signal that only set a flag could leave it asleep for good; how long each end
# took is printed as a "measure:" line (a few milliseconds where the signal wakes the wait),
# never judged here, since a busy machine may stretch it. A SIGHUP the game was started
# ignoring stays ignored.
import os
import signal
import subprocess
import sys
import time

from harness import game_arguments, kill_if_running, play_scenarios, scenarios_of
from reference import References
from window_test import Player
from xwindow import Failure, GameWindow, OtherWindow, wait_for

# Far above any quiet screen's own sleep: a game still running by then missed the signal.
ENDED = 10
STOP_SIGNALS = (signal.SIGTERM, signal.SIGINT, signal.SIGHUP)


def title(player, window, display):
    player.await_prompt("titled.pic", (29, 30))
    time.sleep(1)  # the title's wait has settled into its sleep


def credits(player, window, display):
    player.await_prompt("titled.pic", (29, 30))
    player.leave("titled.pic", lambda: window.key("space"))
    player.await_picture("credits.pic")
    time.sleep(1)


def icon_choice(player, window, display):
    player.through_intro()
    time.sleep(1)


def to_the_play_field(player, window):
    player.through_intro()
    player.choose(icon_by_click=False, level_key="1")


def demonstration(player, window, display):
    to_the_play_field(player, window)
    wait_for("the first flash", lambda: player.lit_pad(window.screenshot((130, 140, 530, 340))),
             10, interval=0.005)


def pad_choice(player, window, display):
    to_the_play_field(player, window)
    player.watch_demonstration(1)
    wait_for("the pointer of the pad choice", player.pointer_at_rest, 10)
    time.sleep(1)


def out_of_sight(player, window, display):
    pad_choice(player, window, display)
    subprocess.run(["xdotool", "windowunmap", str(window.window.id)], check=True,
                   env=dict(os.environ, DISPLAY=display.name))
    time.sleep(1)


def without_the_focus(player, window, display):
    pad_choice(player, window, display)
    other = OtherWindow(display.name).__enter__()
    other.focus()
    time.sleep(1)
    return other


# Each screen with the signals sent there, by part: the intro's screens, the play field's,
# and the window out of sight or without the focus.
SCREENS = {
    "intro": (("the title", title, STOP_SIGNALS), ("the credits", credits, (signal.SIGINT,)),
              ("the icon choice", icon_choice, (signal.SIGHUP,))),
    "play": (("a demonstration", demonstration, (signal.SIGTERM,)),
             ("a pad choice", pad_choice, STOP_SIGNALS)),
    "away": (("the window out of sight", out_of_sight, (signal.SIGINT, signal.SIGTERM)),
             ("the window without the focus", without_the_focus, (signal.SIGHUP, signal.SIGTERM))),
}


def seconds_to_end(game, timeout=ENDED):
    """The time from now until the game ends, looked at every millisecond."""
    start = time.monotonic()
    while game.poll() is None:
        if time.monotonic() - start > timeout:
            raise Failure(f"the game did not end within {timeout} s")
        time.sleep(0.001)
    return time.monotonic() - start


def signal_at(screen, stop, args, display, workdir, log):
    env = dict(os.environ, DISPLAY=display.name, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy",
               XDG_CONFIG_HOME=os.path.join(workdir, "config"), HOME=workdir)
    game = subprocess.Popen([args.binary], cwd=workdir, env=env, stdout=subprocess.DEVNULL)
    other = None
    try:
        window = GameWindow(display.name, game.pid)
        window.focus()
        player = Player(window, References(args.inspector, args.assets), log)
        other = screen(player, window, display)
        if game.poll() is not None:
            raise Failure(f"the game ended by itself with status {game.returncode}")
        game.send_signal(stop)
        took = seconds_to_end(game)
        name = signal.Signals(stop).name
        log(f"measure: {name} at {screen.__name__.replace('_', ' ')} ended the game in "
            f"{1000 * took:.1f} ms")
        if game.returncode != 0:
            raise Failure(f"{name} ended the game with status {game.returncode}, not 0")
    finally:
        if other:
            other.__exit__(None, None, None)
        kill_if_running(game)


def ignored_signals(pid):
    with open(f"/proc/{pid}/status") as f:
        return next(int(line.split()[1], 16) for line in f if line.startswith("SigIgn:"))


def hang_up_ignored(args, display, workdir, log):
    """Started with SIGHUP ignored (nohup), the game keeps it ignored: a hang-up at the title
    leaves it playing, and SIGTERM then ends it at once."""
    env = dict(os.environ, DISPLAY=display.name, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy",
               XDG_CONFIG_HOME=os.path.join(workdir, "config"), HOME=workdir)
    game = subprocess.Popen([args.binary], cwd=workdir, env=env, stdout=subprocess.DEVNULL,
                            preexec_fn=lambda: signal.signal(signal.SIGHUP, signal.SIG_IGN))
    try:
        window = GameWindow(display.name, game.pid)
        title(Player(window, References(args.inspector, args.assets), log), window, display)
        if not ignored_signals(game.pid) & (1 << (signal.SIGHUP - 1)):
            raise Failure("the game no longer ignores the SIGHUP it was started ignoring")
        game.send_signal(signal.SIGHUP)
        time.sleep(1)
        if game.poll() is not None:
            raise Failure(f"an ignored SIGHUP ended the game with status {game.returncode}")
        game.send_signal(signal.SIGTERM)
        took = seconds_to_end(game)
        log(f"measure: SIGTERM after an ignored SIGHUP ended the game in {1000 * took:.1f} ms")
        if game.returncode != 0:
            raise Failure(f"SIGTERM ended the game with status {game.returncode}, not 0")
    finally:
        kill_if_running(game)


def main():
    args = game_arguments(__doc__).parse_args()
    parts = {part: [(f"{signal.Signals(stop).name} at {name}",
                     lambda *a, screen=screen, stop=stop: signal_at(screen, stop, *a))
                    for name, screen, stops in screens for stop in stops]
             for part, screens in SCREENS.items()}
    parts["intro"].append(("SIGHUP ignored from the start", hang_up_ignored))
    return play_scenarios(args, scenarios_of(args, parts), "pathsong-signals-")


if __name__ == "__main__":
    sys.exit(main())
