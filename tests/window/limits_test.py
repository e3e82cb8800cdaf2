#!/usr/bin/env python3
# limits_test.py -- the built game under a small limit on the user's processes or on its
# address space, as a normal user: it plays, or ends in order with one line and status 1,
# and SIGTERM ends it in order; never a crash or a hang.
#
# Threads count against the limit on the user's processes: with one to eight left, the
# renderer, the sound device and the stop signals' watcher cannot all have theirs. Under
# root the game is started as a user id of this test's own, whom the limit binds (root it
# does not) and who has no other process anywhere (nobody may: another run of this test, a
# daemon), so the limit counts the game's alone; the folder it runs in and its settings
# folder are made that user's to use.
import os
import pwd
import resource
import signal
import subprocess
import sys
import time

from harness import game_arguments, kill_if_running, play_scenarios, scenarios_of
from reference import References
from window_test import Player, text_rows
from Xlib import error as xerror
from xwindow import Failure, GameWindow

PROCESS_LIMITS = range(1, 9)
ADDRESS_LIMITS_MIB = range(30, 61, 2)
# A limit the game plays under is played to the first pad choice at these, so a tone sounds
# and the sound device closes after it, when it may find no thread left to close it with.
PLAYED_FURTHER = (2, 3, 4)
SIGTERM_WITHIN = 5.0
# What a silent start says besides: a line of its own, never the end's.
SILENT = "pathsong: no audio device"


# Far above the ids that systems hand out to people and daemons; the process id makes it
# this run's own.
OWN_USER_IDS = 3_000_000


def normal_user():
    """The user the game runs as: under root an unused user id of this run's own, in the
    group nobody uses; else the test's own user."""
    if os.geteuid() != 0:
        return None
    return pwd.struct_passwd(("pathsong-limits", "x", OWN_USER_IDS + os.getpid(),
                              pwd.getpwnam("nobody").pw_gid, "", "/nonexistent", "/bin/false"))


def limited(kind, value, user):
    def set_up():
        resource.setrlimit(kind, (value, value))
        if user:
            os.setgroups([])
            os.setgid(user.pw_gid)
            os.setuid(user.pw_uid)
    return set_up


def seconds_to_end(game, timeout):
    start = time.monotonic()
    try:
        game.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        raise Failure(f"the game did not end within {timeout:.0f} s of SIGTERM")
    return time.monotonic() - start


def title_or_end(args, display, game, log):
    """The game's window once the title shows in it; None when the game ended first (just
    above what it needs, its window may open and the set-up after it find too little: a
    window that goes away while it is looked at is looked for again)."""
    deadline = time.monotonic() + 30
    while game.poll() is None:
        try:
            window = GameWindow(display.name, game.pid, timeout=0.5)
            Player(window, References(args.inspector, args.assets), log).await_picture(
                "titled.pic", text_rows(29, 30), timeout=20)
            return window
        except (Failure, xerror.XError):
            if time.monotonic() > deadline:
                raise Failure("under the limit the game neither showed its title nor ended")
    return None


def to_a_pad_choice(args, window, log):
    player = Player(window, References(args.inspector, args.assets), log)
    player.through_intro()
    player.choose(icon_by_click=False, level_key="1")
    player.watch_demonstration(1)
    time.sleep(1.5)  # past the second after the tone, when the sound device closes


def sanitized(binary):
    """Whether the build carries AddressSanitizer, which reserves terabytes of address space
    for its shadow memory and so cannot start under any limit of it."""
    return subprocess.run([binary, "--version"], stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL,
                          preexec_fn=limited(resource.RLIMIT_AS, 1 << 30, None)).returncode != 0


def run_under(what, kind, value, args, display, workdir, log, further=False):
    user = normal_user()
    # The game starts in the scratch folder before it becomes `user` (Popen changes folder
    # first), so it finds its pictures there even when the temporary folder above is the
    # runner's private one (mktemp -d); its settings folder is named through that start
    # folder for the same reason.
    home = "/proc/self/cwd" if user else workdir
    env = dict(os.environ, DISPLAY=display.name, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy",
               XDG_CONFIG_HOME=os.path.join(home, "config"), HOME=home)
    if sanitized(args.binary):
        # The leak check at the end needs a thread of its own, which these limits deny;
        # leaks are the other tests' to find.
        env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
    game = subprocess.Popen([args.binary], cwd=workdir, env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True, errors="replace",
                            preexec_fn=limited(kind, value, user))
    try:
        window = title_or_end(args, display, game, log)
        played = window is not None
        took = None
        if played and further:
            to_a_pad_choice(args, window, log)
        if game.poll() is None:
            game.send_signal(signal.SIGTERM)
            took = seconds_to_end(game, SIGTERM_WITHIN)
        lines = [line for line in game.stderr.read().splitlines() if not line.startswith(SILENT)]
        how = ("played to a pad choice" if further else "played") if played else "ended"
        log(f"{what}: {how}, status {game.returncode}, {lines}" +
            (f", SIGTERM ended it in {1000 * took:.0f} ms" if took is not None else ""))
        if game.returncode < 0:
            raise Failure(f"{what}: the game died of {signal.Signals(-game.returncode).name}")
        if played and took is None:
            raise Failure(f"{what}: the game ended by itself with status {game.returncode}")
        if played and (game.returncode != 0 or lines):
            raise Failure(f"{what}: after playing, status {game.returncode} and {lines}")
        if not played and (game.returncode != 1 or len(lines) != 1):
            raise Failure(f"{what}: ended with status {game.returncode} and {len(lines)} lines")
        return played
    finally:
        kill_if_running(game)


def shared_with(user, workdir):
    """The scratch folder made usable by `user`: the pictures readable, a settings folder of
    its own."""
    if user is None:
        return
    os.chmod(workdir, 0o755)
    config = os.path.join(workdir, "config")
    os.makedirs(config, exist_ok=True)
    os.chown(config, user.pw_uid, user.pw_gid)


def few_processes(args, display, workdir, log):
    shared_with(normal_user(), workdir)
    for limit in PROCESS_LIMITS:
        run_under(f"ulimit -u {limit}", resource.RLIMIT_NPROC, limit, args, display, workdir, log,
                  further=limit in PLAYED_FURTHER)


def little_address_space(args, display, workdir, log):
    shared_with(normal_user(), workdir)
    played = 0
    for mib in ADDRESS_LIMITS_MIB:
        played += run_under(f"ulimit -v {mib * 1024}", resource.RLIMIT_AS, mib << 20, args,
                            display, workdir, log)
    if not played:
        raise Failure(f"the game played under none of {ADDRESS_LIMITS_MIB[0]}-"
                      f"{ADDRESS_LIMITS_MIB[-1]} MiB")


def main():
    args = game_arguments(__doc__).parse_args()
    parts = {"processes": [("one to eight processes left", few_processes)], "memory": []}
    if not sanitized(args.binary):
        parts["memory"].append(("30 to 60 MiB of address space", little_address_space))
    elif args.part != "processes":
        print("address-space limits skipped: this build cannot start under any (a sanitizer's)")
    return play_scenarios(args, scenarios_of(args, parts), "pathsong-limits-")


if __name__ == "__main__":
    sys.exit(main())
