#!/usr/bin/env bash
# The seeded runs whose dumps must not change when the code is tidied: a battle, the hub's
# shop, the wild trail and back, the bot's battle and the bot's loop through the start menu,
# the shop and two battles. Each writes a dump every second, its profile and options store and
# its log (with the lines that hold wall-clock figures dropped).
#
#   seeded_dumps.sh record GAME DIR        write the runs of GAME into DIR
#   seeded_dumps.sh check GAME BASELINE    run GAME again and compare byte for byte with the
#                                          runs recorded in BASELINE; exits 1 naming each
#                                          file that differs
#   seeded_dumps.sh baseline COMMIT DIR    build COMMIT (exported from git into a folder under
#                                          /tmp, in the debug preset) and record its runs in DIR
#
# The baseline lives outside the repository: make it from the commit the change started from,
#   scripts/seeded_dumps.sh baseline main /tmp/dumps-main
#   scripts/seeded_dumps.sh check build/debug/src/draugheim /tmp/dumps-main
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"

record() {
    local game="$1" out="$2"
    mkdir -p "$out"
    run() {  # name, profile text or "", then the game's arguments
        local name="$1" profile="$2"; shift 2
        local data="$out/$name.data"
        rm -rf "$data"; mkdir -p "$data"
        [ -n "$profile" ] && printf "$profile" >"$data/profile.store"
        "$game" --headless --data-dir "$data" --dump-every 1 --dump-file "$out/$name.jsonl" "$@" \
            2>"$out/$name.rawlog" || echo "exit $?" >>"$out/$name.rawlog"
        # Lines that time the machine, not the game, differ from run to run.
        grep -vE "data: content from|took [0-9.]+ ?ms|[0-9.]+ ms\b" "$out/$name.rawlog" >"$out/$name.log" || true
        rm -f "$out/$name.rawlog"
    }
    run battle '# draugheim store 1\nMaxHealth=1000\nMaxDamage=60\n' --scene SampleScene --seed 2 --seconds 120 \
        --input "$here/tests/enemies/battle.input"
    run hub '# draugheim store 1\nMoneyAmount=100\n' --scene Longhouse_2 --seed 1 --seconds 12 \
        --input "$here/tests/hub/shop.input"
    run trail '' --scene Longhouse_2 --seed 1 --seconds 40 --input "$here/tests/trail/trail.input"
    run bot '' --scene SampleScene --bot average --seed 3 --bot-battles 1 --seconds 90
    run botloop '# draugheim store 1\nMoneyAmount=40\nMaxHealth=10\n' --bot beginner --seed 1 --bot-battles 2 --seconds 300
}

case "${1:-}" in
record)
    [ $# -eq 3 ] || { echo "usage: $0 record GAME DIR"; exit 2; }
    record "$2" "$3"
    ;;
check)
    [ $# -eq 3 ] || { echo "usage: $0 check GAME BASELINE"; exit 2; }
    [ -d "$3" ] || { echo "$0: no baseline folder '$3'"; exit 2; }
    now=$(mktemp -d); trap 'rm -rf "$now"' EXIT
    record "$2" "$now"
    differ=0
    for f in $(cd "$3" && find . -type f | sort); do
        if [ ! -f "$now/$f" ]; then echo "missing now: $f"; differ=1
        elif ! cmp -s "$3/$f" "$now/$f"; then echo "differs: $f"; differ=1; fi
    done
    for f in $(cd "$now" && find . -type f | sort); do
        [ -f "$3/$f" ] || { echo "new now: $f"; differ=1; }
    done
    [ $differ -eq 0 ] || exit 1
    echo "every seeded run's dumps, stores and log are as in $3"
    ;;
baseline)
    [ $# -eq 3 ] || { echo "usage: $0 baseline COMMIT DIR"; exit 2; }
    src=$(mktemp -d /tmp/draug-baseline.XXXXXX)
    git -C "$here" archive "$2" | tar -x -C "$src"
    (cd "$src" && cmake --preset debug >/dev/null && cmake --build --preset debug -j 6 --target draugheim assets >/dev/null)
    game=$(find "$src/build/debug" -type f -name draugheim -perm -u+x | head -1)
    record "$game" "$3"
    echo "recorded the runs of $2 in $3 (its build is in $src)"
    ;;
*)
    sed -n '2,17p' "$0"; exit 2 ;;
esac
