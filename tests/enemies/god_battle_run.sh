#!/usr/bin/env bash
# The real battle fought by the good bot with a strong profile to the third boss fight and
# beyond, quickly: a copy of the game's content whose battle starts its boss fights at 3, 7,
# 13 and 22 kills (each wave asks half as many again as the one before). A dump every quarter
# second must show the Fallen God arriving at the third fight together with its arrival
# effect and the god's death starting wave 4 with one more witch allowed, and the log no
# error. Bolts of both kinds must be seen: the player hops all
# the time (god_battle.input), and whether a bolt falls or runs along the ground depends on
# whether it is in the air when the god calls it, so a battle may well show only one kind;
# further battles with other seeds are fought until both kinds have been seen (three at most).
set -euo pipefail
game="$1"; hops="$2"
src="$(dirname "$0")/../../content"
dir=$(mktemp -d); trap 'rm -rf "$dir"' EXIT
cp -r "$src" "$dir/content"
python3 - "$dir/content/scenes/SampleScene.json" <<'PY'
import json, sys
scene = json.load(open(sys.argv[1]))
spawner = next(e for e in scene["entities"] if e.get("name") == "EnemySpawner")
spawner["scripts"][0]["fields"].update({"bossLevelTrigger": 3, "bossLevelTriggerMultiplier": 1.5})
json.dump(scene, open(sys.argv[1], "w"))
PY
mkdir "$dir/data"
printf '# draugheim store 1\nMaxHealth=1000\nMaxDamage=60\n' > "$dir/profile.store"
battle() {
cp "$dir/profile.store" "$dir/data/profile.store"
"$game" --headless --scene SampleScene --content "$dir/content" --bot good --seed "$1" --bot-battles 1 --seconds 170 \
    --input "$hops" --dump-every 0.25 --data-dir "$dir/data" --dump-file "$dir/dumps.jsonl" 2>"$dir/log.txt"
if grep -E "ERROR|CRITICAL" "$dir/log.txt"; then echo "FAIL: the log has errors"; exit 1; fi
python3 - "$dir/dumps.jsonl" <<'PY'
import json, sys
arrival = death = None
kinds = set()
first_witch_limit = None
after = []  # (time, spawner fields) after the first god's death
for line in open(sys.argv[1]):
    d = json.loads(line)
    names = {e["name"] for e in d["entities"]}
    spawner, god_dead = None, None
    for e in d["entities"]:
        for s in e["scripts"]:
            if s["class"] == "EnemySpawnerScript": spawner = s["fields"]
            if s["class"] == "FallenGodLightningScript": kinds.add("falling" if s["fields"]["moveVertical"] else "ground")
            if e["name"] == "FallenGod(Clone)" and s["class"] == "EnemyHealth": god_dead = s["fields"]["dead"]
    if spawner is None: continue  # the player has died: the spawner is gone
    if first_witch_limit is None: first_witch_limit = spawner["witchLimit"]
    if arrival is None and god_dead is not None:
        arrival = (d["time"], spawner["bossLevel"], "GodSpawnEffect(Clone)" in names)
    if arrival and death is None and god_dead: death = d["time"]
    if death is not None: after.append((d["time"], spawner))
problems = []
if arrival is None: problems.append("the Fallen God never came")
else:
    t, level, effect = arrival
    print(f"the Fallen God arrived at {t:.2f} s (boss fights won {level}), arrival effect {'with it' if effect else 'missing'}")
    if level != 2: problems.append("the god was not the boss of the third fight")
    if not effect: problems.append("no arrival effect with the god")
print("bolts seen:", ", ".join(sorted(kinds)) or "none")
print("kinds:", " ".join(sorted(kinds)), file=open(sys.argv[1] + ".kinds", "w"))
if death is None: problems.append("the god did not die")
else:
    wave4 = [s for t, s in after if s["bossLevel"] == 3 and s["waveCount"] == 4 and not s["bossFightStarted"]]
    print(f"the god died at {death:.2f} s; dumps in wave 4: {len(wave4)}")
    if not wave4: problems.append("no wave 4 after the god's death")
    elif wave4[-1]["witchLimit"] != first_witch_limit + 1: problems.append("the witch limit was not raised")
    elif max(s["draugCounter"] for s in wave4) < 1: problems.append("wave 4 spawned no draug")
if problems:
    print("FAIL: " + "; ".join(problems)); sys.exit(1)
PY
cat "$dir/dumps.jsonl.kinds" >> "$dir/kinds.txt"
}
for seed in 4 5 6; do
    echo "battle with seed $seed"
    battle "$seed"
    if grep -q falling "$dir/kinds.txt" && grep -q ground "$dir/kinds.txt"; then echo "passed"; exit 0; fi
done
echo "FAIL: three battles did not show both kinds of bolt"
exit 1
