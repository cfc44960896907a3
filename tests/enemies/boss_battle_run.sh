#!/usr/bin/env bash
# More than ten minutes of the real battle with a strong profile, fought by an input script
# and dumped every ten seconds: two boss fights are won, after which the third wave runs with
# its enemies 1.15 x 1.15 = 1.3225 times as tough and spawning going again; at the end the player lives and
# every count agrees with the boss fights won so far (a third may have come by then), and the
# log holds no error.
set -euo pipefail
game="$1"; script="$2"
dir=$(mktemp -d); trap 'rm -rf "$dir"' EXIT
# Strong enough to outlive the crows that come after the first boss fight and a third boss
# fight that may begin before the end.
printf '# draugheim store 1\nMaxHealth=2000\nMaxDamage=60\n' > "$dir/profile.store"
"$game" --headless --scene SampleScene --seed 2 --seconds 640 --input "$script" --data-dir "$dir" \
  --dump-every 10 --dump-file "$dir/dumps.jsonl" 2>"$dir/log.txt"
if grep -q "^ERROR" "$dir/log.txt"; then grep "^ERROR" "$dir/log.txt" | sort | uniq -c | head -5; echo "errors in the log"; exit 1; fi
python3 - "$dir/dumps.jsonl" <<'PY'
import json, sys

def state(line):
    d = json.loads(line)
    s = {"t": d["time"]}
    for e in d["entities"]:
        for sc in e["scripts"]:
            if sc["class"] in ("EnemySpawnerScript", "LevelManagerScript", "PlayerStatus"):
                s[sc["class"]] = sc["fields"]
    return s

dumps = [state(line) for line in open(sys.argv[1])]
last = dumps[-1]
problems = []
if last["t"] < 600: problems.append(f"the run ended at {last['t']:.0f} s")
if "EnemySpawnerScript" not in last or last["PlayerStatus"]["isDead"]: problems.append("the player died")

def third_wave(s):
    sp, lm = s.get("EnemySpawnerScript"), s.get("LevelManagerScript")
    return (sp and sp["bossLevel"] == 2 and sp["waveCount"] == 3 and not sp["bossFightStarting"]
            and not sp["bossFightStarted"] and sp["draugCounter"] > 0
            and all(abs(lm[m] - 1.3225) < 1e-5 for m in ("enemyHealthMultiplier", "enemyDamageMultiplier")))

wave3 = [s for s in dumps if third_wave(s)]
if not wave3: problems.append("no dump shows the third wave spawning after two boss fights won")
else:
    s = wave3[0]; sp = s["EnemySpawnerScript"]
    print(f"at {s['t']:.0f} s: boss fights won {sp['bossLevel']}, wave {sp['waveCount']}, kills {sp['killCounter']}, "
          f"multipliers {s['LevelManagerScript']['enemyHealthMultiplier']:.4f}, draugs alive {sp['draugCounter']}")
if "EnemySpawnerScript" in last:
    sp, lm = last["EnemySpawnerScript"], last["LevelManagerScript"]
    print(f"at {last['t']:.0f} s: boss fights won {sp['bossLevel']}, wave {sp['waveCount']}, kills {sp['killCounter']} "
          f"(next boss at {sp['bossLevelTrigger']}), multipliers {lm['enemyHealthMultiplier']:.4f}, "
          f"player health {last['PlayerStatus']['currentHealth']}")
    if sp["bossLevel"] < 2 or sp["waveCount"] != sp["bossLevel"] + 1: problems.append("the waves do not follow the boss fights")
    if abs(lm["enemyHealthMultiplier"] - 1.15 ** sp["bossLevel"]) > 1e-4: problems.append("the multiplier does not follow the boss fights")
if problems:
    print("; ".join(problems)); sys.exit(1)
PY
