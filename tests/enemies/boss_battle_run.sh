#!/usr/bin/env bash
# More than ten minutes of the real battle with a strong profile, fought by an input script:
# the end-of-run dump must show two boss fights won, the third wave under way with its
# enemies 1.44 times as tough, and spawning running again.
set -euo pipefail
game="$1"; script="$2"
dir=$(mktemp -d); trap 'rm -rf "$dir"' EXIT
printf '# draugheim store 1\nMaxHealth=1000\nMaxDamage=60\n' > "$dir/profile.store"
"$game" --headless --scene SampleScene --seed 2 --seconds 640 --input "$script" --data-dir "$dir" --dump-file "$dir/dump.json" 2>/dev/null
python3 - "$dir/dump.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
scripts = {s["class"]: s["fields"] for e in d["entities"] for s in e["scripts"]}
sp, lm, ps = scripts["EnemySpawnerScript"], scripts["LevelManagerScript"], scripts["PlayerStatus"]
before = sp["bossLevelTrigger"] / sp["bossLevelTriggerMultiplier"]  # the second fight's threshold
print(f"boss fights won {sp['bossLevel']}, wave {sp['waveCount']}, kills {sp['killCounter']} "
      f"(next boss at {sp['bossLevelTrigger']}), multipliers {lm['enemyHealthMultiplier']:.4f} / "
      f"{lm['enemyDamageMultiplier']:.4f}, draugs alive {sp['draugCounter']}, player health {ps['currentHealth']}")
problems = []
if ps["isDead"]: problems.append("the player died")
if sp["bossLevel"] != 2 or sp["waveCount"] != 3: problems.append("not in the wave after the second boss fight")
for m in ("enemyHealthMultiplier", "enemyDamageMultiplier"):
    if abs(lm[m] - 1.44) > 1e-5: problems.append(f"{m} is not 1.44")
if sp["bossFightStarting"] or sp["bossFightStarted"]: problems.append("a boss fight is on its way")
if sp["draugCounter"] < 1 or sp["killCounter"] <= before + 1: problems.append("the third wave has not spawned and been fought")
if problems:
    print("; ".join(problems)); sys.exit(1)
PY
