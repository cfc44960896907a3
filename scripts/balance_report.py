#!/usr/bin/env python3
"""The balance report: many battles of the player bot, headless and in parallel, in tables.

Single battles: every skill fights BATTLES battles of the arena on a fresh profile, one seed
each, until it dies or the time limit ends the battle. For each skill a table gives the
median and the quartiles of the time survived, the kills, the coins, the wave and the boss
fights reached; how often it reached the first boss fight, met it within five minutes, died
in the first 20 seconds; and what killed it. Then, per wave, how long the waves lasted (from
their first spawn to their boss; a wave the battle ended in counts once it had lasted longer
than that), the health each boss fight cost, how often each wave was reached within given
times, and how many battles ended by death within the hour.

Series: every skill starts SERIES times from the longhouse on a fresh profile and plays
battle after battle, shopping in between, for SERIES_LENGTH battles (or until the run's time,
that many battle limits, runs out). The table gives how many battles it took to beat the first
boss and the play time until it first met and first beat a boss; then, battle by battle, how
often each boss was beaten, and the time survived by the upgrades bought before the battle
(battles the run's time cut short left out).

    scripts/balance_report.py                       # 200 battles and 40 series per skill
    scripts/balance_report.py --battles 50 --series 10 --skills good
    scripts/balance_report.py --json out.json       # also the raw records

The game is build/release/src/draugheim if it exists (cmake --build --preset release),
else the debug build; --game chooses another.
"""
import argparse
import concurrent.futures
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile
from collections import Counter
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
# Where each run's data folder goes: memory-backed where the machine has it, else the temp folder.
RAM_DIR = "/dev/shm" if os.path.isdir("/dev/shm") and os.access("/dev/shm", os.W_OK) else None
LINE = re.compile(
    r"bot: battle (?P<battle>\d+) over: survived (?P<survived>[\d.]+) s, kills (?P<kills>\d+), "
    r"coins (?P<coins>\d+), wave (?P<wave>\d+), boss fights (?P<bosses>\d+), "
    r"first boss fight at (?P<first_boss>-?[\d.]+) s, first boss beaten at (?P<first_beaten>-?[\d.]+) s, "
    r"died in boss fight (?P<died_at_boss>\d+), "
    r"killed by (?P<killer>\S+)")
WAVES = re.compile(
    r"bot: battle (?P<battle>\d+) waves: upgrades (?P<upgrades>\d+), wave starts (?P<starts>[-\d. ]+), "
    r"boss fights at (?P<fights>[-\d. ]+), health lost (?P<lost>[-\d ]+)")
SKILLS = ["beginner", "average", "good"]


def find_game(given):
    if given:
        return given
    for preset in ("release", "debug"):
        exe = ROOT / "build" / preset / "src" / "draugheim"
        if exe.exists():
            return str(exe)
    sys.exit("no draugheim built: cmake --preset release && cmake --build --preset release")


def run(game, skill, seed, scene, battles, seconds):
    """One run of the game; returns the records of its battles."""
    # The data folder is thrown away after the run: in memory where the machine has it, so a
    # coin's save does not wait on the disk.
    with tempfile.TemporaryDirectory(prefix="draug-balance-", dir=RAM_DIR) as data:
        args = [game, "--headless", "--bot", skill, "--seed", str(seed), "--bot-battles", str(battles),
                "--seconds", str(seconds), "--data-dir", data]
        if scene:
            args += ["--scene", scene]
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        done = subprocess.run(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                              errors="replace", check=False)
    records, errors = [], []
    numbers = lambda text: [float(v) for v in text.split() if v != "-"]
    for line in done.stderr.splitlines():
        m = LINE.search(line)
        w = WAVES.search(line)
        if m:
            r = {k: (v if k == "killer" else float(v)) for k, v in m.groupdict().items()}
            records.append(r)
        elif w and records and int(w["battle"]) == int(records[-1]["battle"]):
            records[-1].update(upgrades=int(w["upgrades"]), wave_starts=numbers(w["starts"]),
                               boss_fights_at=numbers(w["fights"]), health_lost=numbers(w["lost"]))
        elif "ERROR" in line:
            errors.append(line)
    return {"skill": skill, "seed": seed, "rc": done.returncode, "records": records, "errors": errors}


def quartiles(values):
    if not values:
        return "-"
    if len(values) == 1:
        return f"{values[0]:.0f}"
    q1, q2, q3 = statistics.quantiles(values, n=4, method="inclusive")
    return f"{q2:.0f} ({q1:.0f}-{q3:.0f})"


def share(count, total):
    return f"{100.0 * count / total:.0f} %" if total else "-"


def battle_table(skill, runs, limit):
    recs = [r["records"][0] for r in runs if r["records"]]
    n = len(recs)
    print(f"\n{skill}: {n} battles (limit {limit:.0f} s of game time)")
    print(f"  {'':34} median (quartiles)")
    for key, label in (("survived", "survived, s"), ("kills", "kills"), ("coins", "coins"), ("wave", "wave"),
                       ("bosses", "boss fights reached")):
        print(f"  {label:34} {quartiles([r[key] for r in recs])}")
    met = [r["first_boss"] for r in recs if r["first_boss"] >= 0]
    print(f"  {'first boss fight met at, s':34} {quartiles(met)}")
    print(f"  {'reached the first boss fight':34} {share(len(met), n)}")
    print(f"  {'... within 5 minutes':34} {share(sum(1 for t in met if t <= 300), n)}")
    print(f"  {'beat the first boss':34} {share(sum(1 for r in recs if r['wave'] >= 2), n)}")
    print(f"  {'died in the first 20 s':34} {share(sum(1 for r in recs if r['killer'] != 'none' and r['survived'] < 20), n)}")
    print(f"  {'alive at the limit':34} {share(sum(1 for r in recs if r['killer'] == 'none'), n)}")
    # Each boss fight: of the battles that reached it, how many beat it and how many died in it.
    for k in range(1, int(max((r["bosses"] for r in recs), default=0)) + 1):
        reached = [r for r in recs if r["bosses"] >= k]
        beaten = sum(1 for r in reached if r["wave"] > k)
        lost = sum(1 for r in reached if r["died_at_boss"] == k)
        print(f"  {f'boss fight {k}: reached / beaten / died':34} {share(len(reached), n)} / "
              f"{share(beaten, len(reached))} / {share(lost, len(reached))}")
    deaths = Counter(r["killer"] for r in recs if r["killer"] != "none")
    if deaths:
        print(f"  {'killed by':34} " + ", ".join(f"{k} {share(v, n)}" for k, v in deaths.most_common()))
    wave_table(recs, limit)


def wave_spans(rec):
    """(wave, seconds from its first spawn to its boss, finished) for every wave it played."""
    starts = [0.0] + rec.get("wave_starts", [])
    fights = rec.get("boss_fights_at", [])
    spans = []
    for k, start in enumerate(starts):
        if k < len(fights):
            spans.append((k + 1, fights[k] - start, True))
        elif rec["survived"] > start:
            spans.append((k + 1, rec["survived"] - start, False))
    return spans


def wave_table(recs, limit, long_wave=240, within=(10, 20, 40, 60)):
    n = len(recs)
    if not n or "wave_starts" not in recs[0]:
        return
    top = int(max(r["wave"] for r in recs))
    print(f"  {'wave: s from first spawn to boss':34} median (quartiles) of the waves finished; "
          f"ended in it after more than {long_wave} s")
    for k in range(1, top + 1):
        done = [t for r in recs for w, t, fin in wave_spans(r) if w == k and fin]
        stuck = sum(1 for r in recs for w, t, fin in wave_spans(r) if w == k and not fin and t > long_wave)
        print(f"  {f'  wave {k}':34} {quartiles(done):18} {len(done)} finished, {stuck} ended in it after {long_wave} s")
    finished = [t for r in recs for w, t, fin in wave_spans(r) if fin]
    over = sum(1 for t in finished if t > long_wave) + sum(
        1 for r in recs for w, t, fin in wave_spans(r) if not fin and t > long_wave)
    print(f"  {'every wave: s (median)':34} {quartiles(finished)}; {over} waves over {long_wave} s")
    fights = max((len(r.get("health_lost", [])) for r in recs), default=0)
    for k in range(fights):
        lost = [r["health_lost"][k] for r in recs if len(r.get("health_lost", [])) > k]
        print(f"  {f'health lost in boss fight {k + 1}':34} {quartiles(lost)} ({len(lost)} fights)")
    for minutes in within:
        if minutes * 60 > limit:
            continue
        reached = []
        for k in range(2, top + 1):
            got = sum(1 for r in recs if len(r.get("wave_starts", [])) >= k - 1 and r["wave_starts"][k - 2] <= minutes * 60)
            if got:
                reached.append(f"{k}: {share(got, n)}")
        print(f"  {f'waves reached within {minutes} min':34} " + (", ".join(reached) or "-"))
    hour = min(limit, 3600)
    print(f"  {f'ended by death within {hour / 60:.0f} min':34} "
          f"{share(sum(1 for r in recs if r['killer'] != 'none' and r['survived'] <= hour), n)}")


def series_table(skill, runs, length):
    n = len(runs)
    until_beaten, play_to_meet, play_to_beat, never = [], [], [], 0
    for r in runs:
        played, met_at, beaten_in = 0.0, None, None
        for rec in r["records"]:
            if met_at is None and rec["first_boss"] >= 0:
                met_at = played + rec["first_boss"]
            if rec["first_beaten"] >= 0:
                beaten_in = int(rec["battle"])
                played += rec["first_beaten"]
                break
            played += rec["survived"]
        if met_at is not None:
            play_to_meet.append(met_at)
        if beaten_in is None:
            never += 1
        else:
            until_beaten.append(beaten_in)
            play_to_beat.append(played)
    print(f"\n{skill}: {n} series from the longhouse (at most {length} battles, shopping in between)")
    print(f"  {'':34} median (quartiles)")
    print(f"  {'battles until the first boss beaten':34} {quartiles(until_beaten)}")
    print(f"  {'play until the first boss met, s':34} {quartiles(play_to_meet)}")
    print(f"  {'play until the first boss beaten, s':34} {quartiles(play_to_beat)}")
    print(f"  {'first boss not beaten':34} {share(never, n)}")
    length = max((len(r["records"]) for r in runs), default=0)
    for b in range(1, length + 1):
        recs = [r["records"][b - 1] for r in runs if len(r["records"]) >= b]
        beaten = ", ".join(f"{k}: {share(sum(1 for x in recs if x['wave'] > k), len(recs))}" for k in (1, 2, 3))
        print(f"  {f'battle {b}: bosses beaten':34} {beaten} ({len(recs)} battles)")
    # The time survived by the upgrades bought before the battle, in fives. A battle the run's
    # time ran out in (its last, alive at the end) says nothing of how long it would have lasted.
    by = {}
    for r in runs:
        for rec in r["records"]:
            if "upgrades" in rec and rec["killer"] != "none":
                by.setdefault(min(rec["upgrades"] // 5, 5), []).append(rec["survived"])
    for g in sorted(by):
        label = f"{g * 5}-{g * 5 + 4}" if g < 5 else "25 or more"
        print(f"  {f'survived, s, after {label} upgrades':34} {quartiles(by[g])} ({len(by[g])} battles)")


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--game")
    p.add_argument("--skills", default=",".join(SKILLS))
    p.add_argument("--battles", type=int, default=200, help="single battles per skill")
    p.add_argument("--seconds", type=float, default=3600, help="game-time limit of a single battle")
    p.add_argument("--series", type=int, default=40, help="series of battles per skill")
    p.add_argument("--series-length", type=int, default=8, help="battles in a series at most")
    p.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    p.add_argument("--seed", type=int, default=1, help="first seed")
    p.add_argument("--json", help="write every record to this file")
    a = p.parse_args()
    game = find_game(a.game)
    skills = [s for s in a.skills.split(",") if s]

    jobs = []
    for skill in skills:
        jobs += [("battle", skill, a.seed + i, "SampleScene", 1, a.seconds) for i in range(a.battles)]
        jobs += [("series", skill, a.seed + 10000 + i, "Longhouse_2", a.series_length,
                  a.seconds * a.series_length) for i in range(a.series)]
    print(f"{len(jobs)} runs of {game} on {a.jobs} cores", flush=True)
    results = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=a.jobs) as pool:
        futures = {pool.submit(run, game, skill, seed, scene, battles, seconds): (kind, skill)
                   for kind, skill, seed, scene, battles, seconds in jobs}
        for f in concurrent.futures.as_completed(futures):
            results.setdefault(futures[f], []).append(f.result())

    bad = [r for rs in results.values() for r in rs if r["rc"] != 0 or r["errors"] or not r["records"]]
    for skill in skills:
        if a.battles:
            battle_table(skill, results.get(("battle", skill), []), a.seconds)
    for skill in skills:
        if a.series:
            series_table(skill, results.get(("series", skill), []), a.series_length)
    if a.json:
        Path(a.json).write_text(json.dumps({f"{k[0]}:{k[1]}": v for k, v in results.items()}, indent=1))
    if bad:
        print(f"\n{len(bad)} runs failed or logged errors, e.g. {bad[0]['skill']} seed {bad[0]['seed']}: "
              f"rc {bad[0]['rc']}, {bad[0]['errors'][:2]}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
