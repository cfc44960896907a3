#!/usr/bin/env bash
# Five minutes of the real battle, fought by an input script with a strong profile that
# lives through them (the first boss fight comes within them): kills, coins, money and score
# must add up in the end-of-run dump, and the log must hold no error.
set -euo pipefail
game="$1"; script="$2"
dir=$(mktemp -d); trap 'rm -rf "$dir"' EXIT
no_errors() {
  if grep -q "^ERROR" "$1"; then echo "errors in the log of $2:"; grep "^ERROR" "$1" | sort | uniq -c | head; exit 1; fi
}
printf '# draugheim store 1\nMaxHealth=1000\nMaxDamage=60\n' > "$dir/profile.store"
"$game" --headless --scene SampleScene --seed 2 --seconds 300 --input "$script" --data-dir "$dir" --dump-file "$dir/dump.json" 2>"$dir/log.txt"
no_errors "$dir/log.txt" "the battle"
# Nor does one of a player far stronger still, whose blows land on enemies in their very
# first frame.
mkdir "$dir/strong"
printf '# draugheim store 1\nMaxHealth=100000\nMaxDamage=1000\n' > "$dir/strong/profile.store"
"$game" --headless --scene SampleScene --seed 7 --seconds 300 --input "$script" --data-dir "$dir/strong" 2>"$dir/strong.txt"
no_errors "$dir/strong.txt" "the battle of a far stronger player"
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
# Coins count by their value (5 each), as the money does.
[ "$coins" -ge 5 ] && [ "$coins" -le $((kills * 5)) ] || { echo "coins picked up out of range"; exit 1; }
[ "$money" -eq "$coins" ] || { echo "money stored does not match the coins"; exit 1; }
grep -q "MoneyAmount=$money" "$dir/profile.store" || { echo "money not in the store"; exit 1; }
