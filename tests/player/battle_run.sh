#!/usr/bin/env bash
# The player's moves in the real battle, driven by an input script: walk, jump, strike, roll,
# crouch, keyboard roll and jump. The dump must show where the moves left the player.
set -euo pipefail
game="$1"; script="$2"
dir=$(mktemp -d); trap 'rm -rf "$dir"' EXIT
"$game" --headless --scene SampleScene --input "$script" --seed 1 --seconds 10 --data-dir "$dir" --dump-file "$dir/dump.json" 2>/dev/null
python3 - "$dir/dump.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
player = next(e for e in d["entities"] if e["path"] == "Player")
fields = {s["class"]: s["fields"] for s in player["scripts"]}
x, y = player["position"][0], player["position"][1]
problems = []
if abs(x - (-8.00)) > 0.1: problems.append(f"x {x:.3f}, expected about -8.00")
if y > -3.0: problems.append(f"y {y:.3f}: not back on the ground")
if not fields["PlayerController"]["isGrounded"]: problems.append("not grounded")
if fields["PlayerController"]["isRolling"] or fields["PlayerController"]["crouching"]: problems.append("still rolling or crouched")
if fields["PlayerStatus"]["isDead"]: problems.append("dead")
if player["scale"][0] != -0.5: problems.append(f"facing {player['scale'][0]}, expected left (-0.5)")
print(f"player at ({x:.2f}, {y:.2f}), state {player['animator']['state']}")
if problems:
    print("; ".join(problems)); sys.exit(1)
PY
