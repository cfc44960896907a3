#!/usr/bin/env bash
# Out of the longhouse's side door to the wild trail and back in, played by an input script:
# the demon and Fenrir fought and killed, their coins in the profile, the longhouse showing
# the money, and no error in the log.
set -euo pipefail
game="$1"; script="$2"
dir=$(mktemp -d); trap 'rm -rf "$dir"' EXIT
"$game" --headless --scene Longhouse_2 --input "$script" --seed 1 --seconds 40 --data-dir "$dir" \
  --dump-every 0.5 --dump-file "$dir/dumps.jsonl" 2>"$dir/log.txt"
python3 - "$dir/dumps.jsonl" "$dir/log.txt" <<'PY'
import json, sys
dumps = [json.loads(line) for line in open(sys.argv[1])]
log = open(sys.argv[2]).read().splitlines()
problems = []

scenes = []
for d in dumps:
    if not scenes or scenes[-1] != d["scene"]: scenes.append(d["scene"])
if scenes != ["Longhouse_2", "WildTrail", "Longhouse_2"]:
    problems.append(f"scenes {scenes}, expected the longhouse, the trail, the longhouse")

def entity(d, path):
    return next((e for e in d["entities"] if e["path"] == path), None)
def fields(e, cls):
    return next(s["fields"] for s in e["scripts"] if s["class"] == cls)

killed = {}
for d in dumps:
    if d["scene"] != "WildTrail": continue
    for path in ("DemonGuard/Demon", "Fenrir"):
        e = entity(d, path)
        if e and fields(e, "EnemyHealth")["dead"]: killed[path] = d["time"]
for path in ("DemonGuard/Demon", "Fenrir"):
    if path not in killed: problems.append(f"{path} was not killed")
player = [entity(d, "Player") for d in dumps if d["scene"] == "WildTrail"]
if any(fields(p, "PlayerStatus")["isDead"] for p in player): problems.append("the player died on the trail")
if min(fields(p, "PlayerStatus")["currentHealth"] for p in player) >= 100: problems.append("neither enemy hurt the player")

last = dumps[-1]
money = fields(entity(last, "GameManager"), "GameManagerScript")["currentMoney"]
shown = entity(last, "Shopkeeper/HubMoney/HubMoneyText")["ui"]["text"]
# Two kill coins of 5 at least, and the trail's own coins on top.
if money < 15: problems.append(f"money {money}, expected the two kill coins and a trail coin (15 or more)")
if shown != str(money): problems.append(f"the longhouse shows {shown!r}, the profile holds {money}")
errors = [l for l in log if "ERROR" in l]
if errors: problems.append(f"{len(errors)} errors in the log, the first: {errors[0]}")

print(f"scenes {' -> '.join(scenes)}; killed {killed}; money {money}, shown {shown}")
if problems:
    print("; ".join(problems)); sys.exit(1)
PY
