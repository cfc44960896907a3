#!/usr/bin/env bash
# Plays the shop input script in the real hub, then starts the game again on the same data
# folder: the purchases must have reached the store and must come back unchanged.
set -euo pipefail
game="$1"; script="$2"
dir=$(mktemp -d); trap 'rm -rf "$dir"' EXIT
printf '# draugheim store 1\nMoneyAmount=100\n' > "$dir/profile.store"
"$game" --headless --scene Longhouse_2 --seed 1 --seconds 12 --input "$script" --data-dir "$dir" --dump-file "$dir/first.json" 2>/dev/null
expect() { grep -qx "$1" "$dir/profile.store" || { echo "store lacks $1:"; cat "$dir/profile.store"; exit 1; }; }
expect "MoneyAmount=1"; expect "MaxHealth=130"; expect "HealthPrice=42"; expect "MaxDamage=23"; expect "AttackPrice=26"
grep -q '"text": "Bjørn"' "$dir/first.json" || { echo "the board did not open"; exit 1; }
"$game" --headless --scene Longhouse_2 --seconds 0.1 --data-dir "$dir" --dump-file "$dir/second.json" 2>/dev/null
for kv in '"currentMoney": 1' '"maxHealth": 130' '"healthPrice": 42' '"maxDamage": 23' '"attackPrice": 26'; do
  grep -q "$kv" "$dir/second.json" || { echo "after a restart the profile lacks $kv"; exit 1; }
done
echo "shop purchases survive a restart"
