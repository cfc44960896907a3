#!/usr/bin/env bash
# Runs the real game headless with the player bot and checks what its battles came to.
#   bot_run.sh GAME battle   a 90-second battle of the average bot, which may end at the
#                            first boss
#   bot_run.sh GAME loop     a beginner from the start menu through the shop and two battles
#   bot_run.sh GAME long     thirty minutes of play for the good bot from the longhouse, battle
#                            after battle with shopping: it reaches the third boss fight (the
#                            Fallen God)
#   bot_run.sh GAME report   the balance report, small: it reads every battle's record
set -euo pipefail
game="$1"; what="$2"
dir=$(mktemp -d); trap 'rm -rf "$dir"' EXIT
log="$dir/log.txt"
fail() { echo "FAIL: $*"; grep "bot:" "$log" || true; exit 1; }

# Every error or warning in the log of a played game is a fault, such as a press on a button
# that is not showing (the bot only presses what it sees).
check_log() {
    if grep -E "ERROR|CRITICAL|UI press|WARN" "$log"; then fail "the log has errors or warnings"; fi
}
# Field N (kills, coins, ...) of battle B's line.
field() { sed -n "s/.*bot: battle $1 over: .*$2 \([0-9.]*\).*/\1/p" "$log"; }

case "$what" in
battle)
    "$game" --headless --scene SampleScene --bot average --seed 3 --bot-battles 1 --seconds 90 \
        --data-dir "$dir" 2>"$log"
    check_log
    grep -q "bot: battle 1 over" "$log" || fail "no record of the battle"
    kills=$(field 1 kills); coins=$(field 1 coins)
    echo "kills $kills, coins $coins"
    [ "$kills" -ge 5 ] || fail "too few kills"
    # Coins count by their value (5 each), as the money does.
    [ "$coins" -ge 15 ] && [ "$coins" -le $((kills * 5)) ] || fail "coins picked up out of range"
    # A battle lost to a boss ends on the game-over screen, where the bot takes the rewarded
    # video: it adds the coins picked up to the money once more.
    money=$coins
    if grep -q "Video started" "$log"; then money=$((money + coins)); fi
    grep -q "MoneyAmount=$money" "$dir/profile.store" || fail "the coins are not in the money"
    ;;
loop)
    # Money for two upgrades, and so little health that a battle surely ends in a death.
    printf '# draugheim store 1\nMoneyAmount=40\nMaxHealth=10\n' >"$dir/profile.store"
    "$game" --headless --bot beginner --seed 1 --bot-battles 2 --seconds 900 --data-dir "$dir" 2>"$log"
    check_log
    grep "bot:" "$log"
    grep -q "bot: bought 2 upgrades" "$log" || fail "the money did not buy two upgrades"
    grep -qE "bot: battle 1 over: .*killed by (Enemy|Witch|Crow|Draug|Peikko|FallenGod)" "$log" || fail "the first battle did not end in a death by an enemy"
    grep -q "bot: battle 2 over" "$log" || fail "no second battle through the hub and the portal"
    ;;
long)
    "$game" --headless --scene Longhouse_2 --bot good --seed 3 --seconds 1800 --data-dir "$dir" 2>"$log"
    check_log
    grep "bot: battle" "$log" || fail "no record of a battle"
    most=$(sed -n 's/.*bot: battle [0-9]* over: .*boss fights \([0-9]*\),.*/\1/p' "$log" | sort -n | tail -1)
    [ "${most:-0}" -ge 3 ] || fail "no battle reached the third boss fight (at most ${most:-0})"
    ;;
report)
    python3 "$(dirname "$0")/../../scripts/balance_report.py" --game "$game" --skills beginner,good \
        --battles 3 --series 2 --series-length 2 --seconds 40 --jobs 4 >"$log" 2>&1 || { cat "$log"; fail "the report failed"; }
    cat "$log"
    for skill in beginner good; do
        grep -q "^$skill: 3 battles" "$log" || fail "no table of 3 battles for $skill"
        grep -q "^$skill: 2 series" "$log" || fail "no table of 2 series for $skill"
    done
    # Every battle killed something in 40 s: the records were read, not left empty.
    [ "$(grep -cE '^  kills +[1-9]' "$log")" -eq 2 ] || fail "kills missing from a table"
    ;;
*) echo "unknown run '$what'"; exit 2 ;;
esac
echo "passed"
