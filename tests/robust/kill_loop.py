#!/usr/bin/env python3
"""Kills the game with SIGKILL at random moments while it buys upgrades and toggles an option,
over and over, and checks what every kill left behind.

    kill_loop.py GAME [--kills N] [--seed S] [--keep DIR]

It goes on until N kills have landed during the purchases (a round whose game ended first,
or whose kill came before the first purchase or after the last, does not count). Each round
starts from a profile with plenty of money, walks to the shopkeeper in the hub,
opens the shop and the settings panel, and then every frame buys health, buys damage or
toggles "Fullscreen". The kill lands at a random moment of that stretch. Then:

- the profile must read as a state that existed: n health and m damage purchases made in
  full (statistics, prices and money all agree), never a purchase half written;
- both stores must read cleanly when the game opens them again (no "damaged" warning);
- once the game has opened them again, no temporary file of the stores may be left.

Prints one line of figures and exits non-zero if anything was torn, damaged or left.
"""
import argparse
import os
import random
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

MONEY = 2_000_000_000
BUYS = ["ShopBuyHealthButton", "ShopBuyDamageButton", "FullscreenButton"]
PURCHASES_FROM = 3.5  # real seconds into the run when the buying starts
PURCHASES_UNTIL = 8.0


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def raised(price):
    # 30 % more in single precision, truncated; stops at the end of the int range.
    r = f32(f32(price) * f32(1.3))
    return 2**31 - 1 if r >= 2**31 else int(r)


def paid_after(n):
    """(money paid for n purchases, the price of the next) from the default price."""
    price, total = 20, 0
    for _ in range(n):
        total += price
        price = raised(price)
    return total, price


def input_script():
    lines = [
        "at 0.50 key Left down", "at 0.50 vaxis Horizontal -1",
        "at 2.40 key Left up", "at 2.40 vaxis Horizontal 0",
        "at 3.00 tap world -14 -2.1",  # open the shop
        # The pause button, not Escape: over the open shop window Escape would close the shop.
        "at 3.10 ui PauseButton", "at 3.30 ui SettingsButton",
    ]
    t, i = PURCHASES_FROM, 0
    while t < PURCHASES_UNTIL:
        lines.append("at %.4f ui %s" % (t, BUYS[i % len(BUYS)]))
        t += 1 / 60
        i += 1
    return "\n".join(lines) + "\n"


def read_store(path):
    """The keys of a store file, or None if it is not one the game wrote."""
    if not os.path.exists(path):
        return {}
    with open(path, "rb") as f:
        data = f.read()
    if not data.endswith(b"\n"):
        return None
    lines = data.decode("utf-8", "replace").split("\n")[:-1]
    if not lines or lines[0] != "# draugheim store 1":
        return None
    values = {}
    for line in lines[1:]:
        key, eq, value = line.partition("=")
        if not eq or not key or key in values:
            return None
        try:
            values[key] = int(value)
        except ValueError:
            return None
    return values


def purchases_in(profile):
    """(health purchases, damage purchases) if the profile is a state that existed, else None."""
    health = profile.get("MaxHealth", 100) - 100
    damage = profile.get("MaxDamage", 20) - 20
    if health % 10 or damage % 3 or health < 0 or damage < 0:
        return None
    nh, nd = health // 10, damage // 3
    paid_h, price_h = paid_after(nh)
    paid_d, price_d = paid_after(nd)
    if profile.get("HealthPrice", 20) != price_h or profile.get("AttackPrice", 20) != price_d:
        return None
    if profile.get("MoneyAmount", 0) != MONEY - paid_h - paid_d:
        return None
    return nh, nd


def temporaries(folder):
    return [n for n in os.listdir(folder) if ".store.tmp-" in n]


def run_game(game, folder, seconds, extra=()):
    return subprocess.Popen(
        [game, "--headless", "--scene", "Longhouse_2", "--seed", "1", "--seconds", str(seconds),
         "--data-dir", folder, *extra],
        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("game")
    ap.add_argument("--kills", type=int, default=500)
    ap.add_argument("--seed", type=int, default=None)
    ap.add_argument("--keep", help="keep the folder of the first bad round here")
    args = ap.parse_args()
    seed = args.seed if args.seed is not None else random.randrange(1 << 30)
    rng = random.Random(seed)

    work = tempfile.mkdtemp(prefix="draug-kills-")
    script = os.path.join(work, "buy.input")
    with open(script, "w") as f:
        f.write(input_script())
    folder = os.path.join(work, "data")

    def fresh():
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        with open(os.path.join(folder, "profile.store"), "w") as f:
            f.write("# draugheim store 1\nMoneyAmount=%d\n" % MONEY)

    # How long the buying stretch takes on this machine: the kills land inside it.
    fresh()
    t0 = time.monotonic()
    run_game(args.game, folder, PURCHASES_FROM, ["--input", script]).communicate()
    start = time.monotonic() - t0
    fresh()
    t0 = time.monotonic()
    run_game(args.game, folder, PURCHASES_UNTIL, ["--input", script]).communicate()
    end = time.monotonic() - t0
    final = purchases_in(read_store(os.path.join(folder, "profile.store")) or {})

    kills = during = torn = damaged = left_after_kill = left_after_open = 0
    t0 = time.monotonic()
    round_no = 0
    # Headless runs go as fast as the processor lets them, so the buying stretch moves as the
    # machine's load changes: a kill that lands before the first purchase moves the next ones
    # later, one that lands after the last (or a game that ended first) moves them earlier.
    scale = 1.0
    while during < args.kills and round_no < 20 * args.kills:
        round_no += 1
        fresh()
        game = run_game(args.game, folder, PURCHASES_UNTIL + 1, ["--input", script])
        time.sleep(scale * rng.uniform(start * 0.9, end * 0.95))
        if game.poll() is not None:
            scale /= 1.15
            continue  # finished before the kill: not a kill
        game.send_signal(signal.SIGKILL)
        game.communicate()
        kills += 1
        left_after_kill += bool(temporaries(folder))

        bad = []
        profile = read_store(os.path.join(folder, "profile.store"))
        options = read_store(os.path.join(folder, "options.store"))
        if profile is None or options is None:
            damaged += 1
            bad.append("a store is not one the game writes")
        else:
            state = purchases_in(profile)
            if state is None:
                torn += 1
                bad.append("torn purchase: %r" % profile)
            elif state == (0, 0):
                scale *= 1.15
            elif state == final:
                scale /= 1.15
            else:
                during += 1
            if options.get("Fullscreen", 0) not in (0, 1):
                damaged += 1
                bad.append("options: %r" % options)
        # The game opens both stores again: they read cleanly and the leftovers go.
        _, err = run_game(args.game, folder, 0).communicate()
        if b"damaged" in err or b"cannot be read" in err:
            damaged += 1
            bad.append(err.decode(errors="replace"))
        if temporaries(folder):
            left_after_open += 1
            bad.append("left: %r" % temporaries(folder))
        if bad:
            print("round %d: %s" % (round_no, "; ".join(bad)), file=sys.stderr)
            if args.keep and not os.path.exists(args.keep):
                shutil.copytree(folder, args.keep)

    print("kill loop (seed %d): %d rounds, %d kills in %.0f s, %d during purchases (between none and all %r); "
          "%d torn purchases, %d damaged stores, %d temporary files left by a kill, %d left once reopened"
          % (seed, round_no, kills, time.monotonic() - t0, during, final, torn, damaged, left_after_kill, left_after_open))
    shutil.rmtree(work, ignore_errors=True)
    ok = during >= args.kills and torn == 0 and damaged == 0 and left_after_open == 0
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
