#!/usr/bin/env bash
# The real battle with crows switched on by a content override (crow_battle/: one crow in the
# arena from the start, crowLimit 1, no draugs or witches), fought by crow_battle.input. Two
# runs of the same seed and input, each read through --dump: in the first the crow has just
# released its bomb; at the end of the second the player has been hurt by that one bomb, the
# crow has been killed and counted, and the spawner's next crow is in the air.
set -euo pipefail
game="$1"; script="$2"
override="$(dirname "$0")/crow_battle"
dir=$(mktemp -d); trap 'rm -rf "$dir"' EXIT
run() {  # run SECONDS NAME
  "$game" --headless --scene SampleScene --seed 3 --seconds "$1" --input "$script" --override "$override" \
    --data-dir "$dir/$2" --dump-file "$dir/$2.json" 2>"$dir/$2.log"
  if grep -q "ERROR" "$dir/$2.log"; then grep "ERROR" "$dir/$2.log"; echo "errors in the log"; exit 1; fi
}
mkdir -p "$dir/early" "$dir/end"
run 3.5 early
run 21 end
python3 - "$dir/early.json" "$dir/end.json" "$(dirname "$0")/../../content/templates/CrowBomb.json" <<'PY'
import json, sys
bomb_damage = next(s["fields"]["damageAmount"] for s in json.load(open(sys.argv[3]))["entity"]["scripts"]
                   if s["class"] == "EnemyAttackDamage")

def load(path):
    d = json.load(open(path))
    by = {}
    for e in d["entities"]:
        e["s"] = {s["class"]: s["fields"] for s in e["scripts"]}
        by.setdefault(e["name"], []).append(e)
    return d, by

failures = []
def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok: failures.append(what)

d, by = load(sys.argv[1])
crows = by.get("EnemyCrow(Clone)", [])
bombs = by.get("CrowBomb(Clone)", [])
player = by["Player"][0]
check(len(crows) == 1, f"{d['time']:.1f} s: one crow in the arena ({len(crows)})")
check(len(bombs) == 1, f"{d['time']:.1f} s: a bomb dropped and falling ({len(bombs)})")
if crows and bombs:
    crow, bomb = crows[0], bombs[0]
    check(crow["s"]["CrowControllerScript"]["attaking"], "the crow is in its drop attack")
    check(bomb["position"][1] < crow["position"][1] - 2, "the bomb is below the bird")
    check(abs(bomb["position"][0] - player["position"][0]) < 1, "over the player")
    check(bomb["velocity"][1] < 0, "falling")
check(player["s"]["PlayerStatus"]["currentHealth"] == 100, "the player is not hurt yet")

d, by = load(sys.argv[2])
spawner = by["EnemySpawner"][0]["s"]["EnemySpawnerScript"]
level = by["LevelManager"][0]["s"]["LevelManagerScript"]
player = by["Player"][0]["s"]["PlayerStatus"]
crows = by.get("EnemyCrow(Clone)", [])
check(player["currentHealth"] == 100 - bomb_damage, f"the player hurt by one bomb (health {player['currentHealth']})")
check(spawner["killCounter"] == 1, f"the crow killed and counted (kills {spawner['killCounter']})")
check(level["currentScore"] == 100, f"its score added ({level['currentScore']})")
check(level["moneyEarned"] == 5, "its coin fell to the ground and was picked up")
check(len(crows) == 1, f"the dead crow removed, its replacement spawned ({len(crows)} crows)")
if crows:
    health = crows[0]["s"]["EnemyHealth"]
    check(not health["dead"] and health["currenHealth"] == health["maxHealth"], "the new crow is alive and unhurt")
check(spawner["crowCounter"] == 1, "the spawner counts it")
if failures:
    sys.exit(1)
PY
