#!/usr/bin/env python3
"""Plays the game with the bot over data folders that say no, and checks that nothing is lost.

    hostile_disk.py GAME [--seconds S] [--rounds N]

Each case prepares the data folder (a profile with 100 coins and MaxHealth 200), plays S
seconds of game time headless with the bot (it fights, picks up coins, goes home and shops),
and checks what the case promises:

- a profile that cannot be read (no permission, a pipe in its place, an I/O error as it is read)
  is left exactly as it was, never set aside, and the run ends normally;
- a read-only folder keeps the old profile whole, and the failing save is told once;
- a folder that can be written but not listed (0333) saves, and logs no failed save.

Permission cases run as the ordinary user "nobody" (root passes every permission check); where
that user cannot be taken on they are skipped with a line saying so. Exits non-zero on any
failure.
"""
import argparse
import os
import shutil
import stat
import subprocess
import sys
import tempfile

PROFILE = "# draugheim store 1\nMaxHealth=200\nMoneyAmount=100\n"


def as_nobody():
    if os.geteuid() != 0:
        return []
    if shutil.which("setpriv") is None:
        return None
    return ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"]


def run(game, data, seconds, prefix):
    cmd = prefix + [game, "--headless", "--bot", "average", "--seed", "5", "--seconds", str(seconds), "--data-dir", data]
    try:
        p = subprocess.run(cmd, capture_output=True, text=True, timeout=600)
    except subprocess.TimeoutExpired:
        return None, "timed out (a hang)"
    return p.returncode, p.stderr


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("game")
    ap.add_argument("--seconds", type=float, default=600)
    ap.add_argument("--rounds", type=int, default=1)
    a = ap.parse_args()
    game = os.path.abspath(a.game)
    nobody = as_nobody()

    def unreadable(d):
        path = os.path.join(d, "profile.store")
        open(path, "w").write(PROFILE)
        os.chmod(path, 0o600)
        os.chmod(d, 0o777)

    def pipe(d):
        os.mkfifo(os.path.join(d, "profile.store"))

    # A link to the game's own memory, which reads from address 0 with EIO: a file the disk
    # fails to read, from outside the game.
    def io_error(d):
        os.symlink("/proc/self/mem", os.path.join(d, "profile.store"))

    def read_only(d):
        path = os.path.join(d, "profile.store")
        open(path, "w").write(PROFILE)
        os.chmod(path, 0o644)
        os.chmod(d, 0o555)

    def write_only(d):
        path = os.path.join(d, "profile.store")
        open(path, "w").write(PROFILE)
        os.chmod(path, 0o666)
        os.chmod(d, 0o333)

    def unchanged(d, err):
        path = os.path.join(d, "profile.store")
        if open(path).read() != PROFILE:
            return "the profile changed"
        if any(n.startswith("profile.store.damaged") for n in os.listdir(d)):
            return "the profile was set aside as damaged"
        return ""

    def still_pipe(d, err):
        if not stat.S_ISFIFO(os.stat(os.path.join(d, "profile.store")).st_mode):
            return "the pipe was replaced"
        return "" if "not a plain file" in err else "the pipe is not named in the log"

    def still_link(d, err):
        if os.readlink(os.path.join(d, "profile.store")) != "/proc/self/mem":
            return "the profile was replaced"
        if any(n.startswith("profile.store.") for n in os.listdir(d)):
            return "something was written beside the profile"
        return "" if "cannot be read (Input/output error)" in err else "the I/O error is not named in the log"

    def told_once(d, err):
        problem = unchanged(d, err)
        if problem:
            return problem
        n = err.count("not saved:")
        return "" if n == 1 else f"{n} lines of 'not saved', not one"

    def saved(d, err):
        if "not saved" in err:
            return "a save was reported failed"
        text = open(os.path.join(d, "profile.store")).read()
        return "" if text.startswith("# draugheim store 1\n") and "MaxHealth=" in text else "the profile does not read back"

    cases = [
        ("unreadable profile", unreadable, True, unchanged),
        ("a pipe for the profile", pipe, False, still_pipe),
        ("an I/O error reading the profile", io_error, False, still_link),
        ("read-only folder", read_only, True, told_once),
        ("write-only folder (0333)", write_only, True, saved),
    ]
    failures = 0
    for rnd in range(a.rounds):
        for name, prepare, needs_user, check in cases:
            if needs_user and nobody is None:
                print(f"SKIP {name}: cannot run as the user 'nobody' here (no setpriv)")
                continue
            root = tempfile.mkdtemp(prefix="draug-hostile-")
            os.chmod(root, 0o755)
            data = os.path.join(root, "data")
            os.mkdir(data)
            try:
                prepare(data)
                code, err = run(game, data, a.seconds, nobody if needs_user else [])
                os.chmod(data, 0o755)
                problem = err if code is None else ""
                if not problem and code != 0:
                    problem = f"exit {code}"
                if not problem and "terminate called" in err:
                    problem = "terminate called"
                if not problem:
                    problem = check(data, err)
                print(f"{'FAIL' if problem else 'ok  '} round {rnd + 1}: {name}{': ' + problem if problem else ''}")
                if problem:
                    failures += 1
                    tail = "\n".join(line for line in (err or "").splitlines() if "ERROR" in line or "WARN" in line)[-2000:]
                    print(tail)
            finally:
                os.chmod(data, 0o755)
                shutil.rmtree(root, ignore_errors=True)
    print(f"hostile disk: {failures} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
