#!/usr/bin/env bash
# Five minutes of the real battle, fought by an input script with a strong profile that
# lives through them (the first boss fight comes within them): kills, coins, money and score
# must add up in the end-of-run dump.
set -euo pipefail
game="$1"; script="$2"
dir=$(mktemp -d); trap 'rm -rf "$dir"' EXIT
printf '# draugheim store 1\nMaxHealth=1000\nMaxDamage=60\n' > "$dir/profile.store"
"$game" --headless --scene SampleScene --seed 2 --seconds 300 --input "$script" --data-dir "$dir" --dump-file "$dir/dump.json" 2>/dev/null
read -r kills score coins money expected < <(python3 - "$dir/dump.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
v = {}
for e in d["entities"]:
    for s in e["scripts"]:
        f = s["fields"]
        if s["class"] == "EnemySpawnerScript": v["kills"] = f["killCounter"]; v["bosses"] = f["bossLevel"]
        if s["class"] == "LevelManagerScript": v["score"] = f["currentScore"]; v["coins"] = f["moneyEarned"]
        if s["class"] == "GameManagerScript": v["money"] = f["currentMoney"]
# A draug's kill scores 100; the Draug boss and the Peikko, 1000 and 1500.
bosses = v.get("bosses", 0)
print(v.get("kills", -1), v.get("score", -1), v.get("coins", -1), v.get("money", -1), (v.get("kills", 0) - bosses) * 100 + [0, 1000, 2500][bosses])
PY
)
echo "kills $kills, score $score, coins $coins, money $money"
[ "$kills" -ge 5 ] || { echo "too few kills"; exit 1; }
[ "$score" -eq "$expected" ] || { echo "score does not match the kills"; exit 1; }
[ "$coins" -ge 1 ] && [ "$coins" -le "$kills" ] || { echo "coins picked up out of range"; exit 1; }
[ "$money" -eq $((coins * 5)) ] || { echo "money stored does not match the coins"; exit 1; }
grep -q "MoneyAmount=$money" "$dir/profile.store" || { echo "money not in the store"; exit 1; }
