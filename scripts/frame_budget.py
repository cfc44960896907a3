#!/usr/bin/env python3
"""The frame budget through a whole session: the good bot plays from the start menu, through
the scene change into the battle and through the bosses' arrivals, in a real window, while
the game writes every frame's main-thread CPU (DRAUGHEIM_FRAME_TIMES). Every frame after the
first picture must stay within the budget (8.33 ms, a 120 Hz frame). Beside it a plain SDL
loop (bench/frame/bare_loop) draws one of the game's sheets: under emulation (--runner) the
budget is scaled by how much slower that loop runs there than natively, since only that
ratio means anything on an emulated machine.

By default the battle's boss fights come early (after 3 kills, each wave half as many again)
and the profile is strong, so three minutes see all three bosses arrive, the Fallen God's
effect included; --shipped plays the content as it ships. Every run starts with an empty
shader cache of its own, as on a machine that never ran the game (--warm-cache: the
machine's own, as earlier runs left it).

Run it under a display, pinned to cores nobody else uses:
  taskset -c 2-5 xvfb-run -a -s '-screen 0 1280x720x24' scripts/frame_budget.py
  scripts/frame_budget.py --game build/arm64/src/draugheim --bare build/arm64/bench/frame/bare_loop \\
      --runner qemu-aarch64 --seconds 60        (ARM64 under qemu-user)
"""
import argparse, json, os, shlex, shutil, statistics, subprocess, sys, tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUDGET_MS = 1000.0 / 120


def read_frames(path):
    rows = []
    for line in open(path):
        if line.startswith("#"):
            continue
        f, t, cpu, wall = line.split()
        rows.append((int(f), float(t), float(cpu) / 1000, float(wall) / 1000))
    return rows


WARM_CACHE = False


def cold_cache(work, name):
    """The environment of a run whose GL driver starts with an empty shader cache of its own, as
    on a machine that never ran the game: Mesa keeps the code it compiles for each way of
    drawing on disk, so without this a run's figures depend on what earlier runs left there."""
    if WARM_CACHE:
        return dict(os.environ)
    return dict(os.environ, MESA_SHADER_CACHE_DIR=os.path.join(work, name))


def bare(runner, exe, sheet, frames, env):
    out = subprocess.run(runner + [exe, sheet, str(frames)], capture_output=True, text=True, timeout=900, env=env)
    if out.returncode != 0:
        sys.exit(f"frame_budget: {exe} failed ({out.returncode}): {out.stderr.strip()}")
    cpu = [float(l.split()[2]) / 1000 for l in out.stdout.splitlines() if l and not l.startswith("#")]
    return statistics.median(cpu[10:] or cpu)  # past the first frames, which compile and upload


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--game", default=os.path.join(ROOT, "build/release/src/draugheim"))
    p.add_argument("--bare", default=os.path.join(ROOT, "build/release/bench/frame/bare_loop"))
    p.add_argument("--native-bare", default=os.path.join(ROOT, "build/release/bench/frame/bare_loop"),
                   help="the bare loop built for this machine, run without --runner (the scale's yardstick)")
    p.add_argument("--runner", default="", help="a command the game and its bare loop run under, e.g. qemu-aarch64")
    p.add_argument("--content", default=os.path.join(ROOT, "content"))
    p.add_argument("--seconds", type=float, default=180)
    p.add_argument("--reps", type=int, default=1)
    p.add_argument("--seed", type=int, default=3)
    p.add_argument("--shipped", action="store_true", help="the content as it ships (bosses at their own pace)")
    p.add_argument("--check", action="store_true", help="exit 1 when a frame is over the budget")
    p.add_argument("--warm-cache", action="store_true", help="the GL driver's own shader cache, as earlier runs left it")
    a = p.parse_args()
    global WARM_CACHE
    WARM_CACHE = a.warm_cache
    runner = shlex.split(a.runner)
    assets = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(a.game))), "assets")
    sheet = os.path.join(assets, "sprites", "draug.png")

    work = tempfile.mkdtemp(prefix="frame-budget-")
    try:
        scale = 1.0
        if runner:
            native = bare([], a.native_bare, sheet, 300, cold_cache(work, "bare-native-cache"))
            emulated = bare(runner, a.bare, sheet, 300, cold_cache(work, "bare-cache"))
            scale = emulated / native
            print(f"bare loop, ms a frame: native {native:.3f}, under {a.runner} {emulated:.3f}: x{scale:.1f}")
        budget = BUDGET_MS * scale

        content = os.path.join(work, "content")
        shutil.copytree(a.content, content)
        if not a.shipped:
            scene_file = os.path.join(content, "scenes", "SampleScene.json")
            scene = json.load(open(scene_file))
            spawner = next(e for e in scene["entities"] if e.get("name") == "EnemySpawner")
            spawner["scripts"][0]["fields"].update({"bossLevelTrigger": 3, "bossLevelTriggerMultiplier": 1.5})
            json.dump(scene, open(scene_file, "w"))
        maxima, overs = [], []
        for rep in range(a.reps):
            data = os.path.join(work, f"data{rep}")
            os.makedirs(data)
            if not a.shipped:
                open(os.path.join(data, "profile.store"), "w").write("# draugheim store 1\nMaxHealth=1000\nMaxDamage=60\n")
            frames = os.path.join(work, f"frames{rep}.txt")
            env = dict(cold_cache(work, f"cache{rep}"), DRAUGHEIM_FRAME_TIMES=frames)
            run = subprocess.run(runner + [a.game, "--content", content, "--bot", "good", "--seed", str(a.seed + rep),
                                           "--seconds", str(a.seconds), "--data-dir", data],
                                 env=env, capture_output=True, text=True, timeout=a.seconds * 20 + 600)
            log = run.stderr.splitlines()
            errors = [l for l in log if "ERROR" in l or "CRITICAL" in l]
            rows = read_frames(frames)[1:] if os.path.exists(frames) else []  # after the first picture
            if not rows:
                sys.exit(f"frame_budget: {a.game} drew no frame after the first picture (exit {run.returncode}):\n" +
                         "\n".join(log[-10:]))
            cpu = sorted(r[2] for r in rows)
            over = [r for r in rows if r[2] > budget]
            maxima.append(cpu[-1])
            overs.append(len(over))
            print(f"run {rep + 1}: exit {run.returncode}, {len(rows)} frames after the first picture, "
                  f"main-thread CPU ms: median {statistics.median(cpu):.3f}, p99 {cpu[int(len(cpu) * 0.99)]:.3f}, "
                  f"max {cpu[-1]:.3f}; {len(over)} over {budget:.2f} ms; {len(errors)} ERROR lines in the log")
            for f, t, c, w in over[:10]:
                print(f"    frame {f} at game time {t:.2f} s: {c:.2f} ms")
            for l in log:
                if "bot: battle" in l:
                    print("   ", l.split("INFO: ", 1)[-1])
    finally:
        shutil.rmtree(work, ignore_errors=True)
    spread = f"{statistics.median(maxima):.3f} (min {min(maxima):.3f}, max {max(maxima):.3f}, {len(maxima)} runs)"
    verdict = "met" if max(overs) == 0 else "MISSED"
    print(f"longest frame after the first picture, ms       {spread}  goal: none over {budget:.2f}: {verdict}")
    return 1 if a.check and verdict != "met" else 0


if __name__ == "__main__":
    sys.exit(main())
