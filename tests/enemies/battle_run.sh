#!/usr/bin/env bash
# Five minutes of the real battle, fought by an input script: kills, coins, money and score
# must add up in the end-of-run dump.
set -euo pipefail
game="$1"; script="$2"
dir=$(mktemp -d); trap 'rm -rf "$dir"' EXIT
"$game" --headless --scene SampleScene --seed 2 --seconds 300 --input "$script" --data-dir "$dir" --dump-file "$dir/dump.json" 2>/dev/null
read -r kills score coins money < <(python3 - "$dir/dump.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
v = {}
for e in d["entities"]:
    for s in e["scripts"]:
        f = s["fields"]
        if s["class"] == "EnemySpawnerScript": v["kills"] = f["killCounter"]
        if s["class"] == "LevelManagerScript": v["score"] = f["currentScore"]; v["coins"] = f["moneyEarned"]
        if s["class"] == "GameManagerScript": v["money"] = f["currentMoney"]
print(v.get("kills", -1), v.get("score", -1), v.get("coins", -1), v.get("money", -1))
PY
)
echo "kills $kills, score $score, coins $coins, money $money"
[ "$kills" -ge 5 ] || { echo "too few kills"; exit 1; }
[ "$score" -eq $((kills * 100)) ] || { echo "score does not match the kills"; exit 1; }
[ "$coins" -ge 1 ] && [ "$coins" -le "$kills" ] || { echo "coins picked up out of range"; exit 1; }
[ "$money" -eq $((coins * 5)) ] || { echo "money stored does not match the coins"; exit 1; }
grep -q "MoneyAmount=$money" "$dir/profile.store" || { echo "money not in the store"; exit 1; }
