#!/usr/bin/env bash
# Plays the shop input script in the real hub, then starts the game again on the same data
# folder: the purchases must have reached the store and must come back unchanged. The board
# must be shut after its close (10.5 s) and open after the tap that follows (12 s).
set -euo pipefail
game="$1"; script="$2"
dir=$(mktemp -d); trap 'rm -rf "$dir"' EXIT
printf '# draugheim store 1\nMoneyAmount=100\n' > "$dir/profile.store"
"$game" --headless --scene Longhouse_2 --seed 1 --seconds 12 --input "$script" --data-dir "$dir" --dump-file "$dir/first.json" 2>/dev/null
expect() { grep -qx "$1" "$dir/profile.store" || { echo "store lacks $1:"; cat "$dir/profile.store"; exit 1; }; }
expect "MoneyAmount=1"; expect "MaxHealth=130"; expect "HealthPrice=42"; expect "MaxDamage=23"; expect "AttackPrice=26"
# Whether the board's panel is showing in a dump (its rows are filled from the start, so only
# the panel's own state tells whether the board was opened).
panel_shown() {
  python3 - "$1" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
panel = next(e for e in d["entities"] if e["path"] == "ScoreBoard/ScorePanel")
sys.exit(0 if panel["activeInHierarchy"] else 1)
PY
}
panel_shown "$dir/first.json" || { echo "the board is not open at the end: the second tap did not open it"; exit 1; }
mkdir "$dir/again"
printf '# draugheim store 1\nMoneyAmount=100\n' > "$dir/again/profile.store"
"$game" --headless --scene Longhouse_2 --seed 1 --seconds 10.5 --input "$script" --data-dir "$dir/again" --dump-file "$dir/closed.json" 2>/dev/null
! panel_shown "$dir/closed.json" || { echo "the board is open after its close: the pointer resting on it opened it again"; exit 1; }
"$game" --headless --scene Longhouse_2 --seconds 0.1 --data-dir "$dir" --dump-file "$dir/second.json" 2>/dev/null
for kv in '"currentMoney": 1' '"maxHealth": 130' '"healthPrice": 42' '"maxDamage": 23' '"attackPrice": 26'; do
  grep -q "$kv" "$dir/second.json" || { echo "after a restart the profile lacks $kv"; exit 1; }
done
echo "shop purchases survive a restart"
