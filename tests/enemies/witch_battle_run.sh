#!/usr/bin/env bash
# Two minutes of the real battle with its witches, fought by the five-minute input script and
# dumped every half second. Across the dumps: witches come out of portals, they throw bolts,
# bolts hurt the player, and witches are killed and counted by the spawner and the score.
set -euo pipefail
game="$1"; script="$2"
dir=$(mktemp -d); trap 'rm -rf "$dir"' EXIT
"$game" --headless --scene SampleScene --seed 2 --seconds 120 --input "$script" --data-dir "$dir" \
  --dump-every 0.5 --dump-file "$dir/dumps.jsonl" 2>"$dir/log.txt"
if grep -q "^ERROR" "$dir/log.txt"; then grep "^ERROR" "$dir/log.txt" | head -5; echo "errors in the log"; exit 1; fi
python3 - "$dir/dumps.jsonl" <<'PY'
import json, sys

def snapshot(line):
    d = json.loads(line)
    s = {"t": d["time"], "portals": [], "witches": [], "bolts": 0, "bursts": [], "player": None}
    for e in d["entities"]:
        if "/" in e["path"]:
            continue
        name, x = e["name"], e["position"][0]
        if name == "WitchSpawnPortal(Clone)": s["portals"].append(x)
        if name == "WitchLightningBolt(Clone)": s["bolts"] += 1
        if name == "WitchBoltExplosion(Clone)": s["bursts"].append(x)
        for sc in e["scripts"]:
            f = sc["fields"]
            if sc["class"] == "EnemySpawnerScript": s["kills"], s["witchCounter"] = f["killCounter"], f["witchCounter"]
            if sc["class"] == "LevelManagerScript": s["score"] = f["currentScore"]
            if sc["class"] == "PlayerStatus": s["player"], s["health"] = x, f["currentHealth"]
            if sc["class"] == "EnemyHealth" and name == "EnemyWitch(Clone)" and not f["dead"]: s["witches"].append(x)
    return s

snaps = [snapshot(line) for line in open(sys.argv[1])]
problems = []
if "kills" not in snaps[-1]: problems.append("the spawner is gone: the player died")
portals = arrivals = unexplained = thrown = bolt_hits = witch_kills = 0
for prev, cur in zip(snaps, snaps[1:]):
    portals += len(cur["portals"]) > len(prev["portals"])
    # A witch that was not there before stands where a portal is open, now or half a second ago.
    if len(cur["witches"]) > len(prev["witches"]):
        arrivals += 1
        if not any(abs(w - p) < 1.0 for w in cur["witches"] for p in cur["portals"] + prev["portals"]):
            unexplained += 1
    thrown += max(0, cur["bolts"] - prev["bolts"])
    if cur.get("health", 0) < prev.get("health", 0) and any(abs(b - cur["player"]) < 1.5 for b in cur["bursts"]):
        bolt_hits += 1
    if cur.get("witchCounter", 0) == prev.get("witchCounter", 0) - 1:
        witch_kills += 1
        if cur["kills"] <= prev["kills"] or cur["score"] < prev["score"] + 100:
            problems.append(f"at {cur['t']:.1f} s a witch went from the count without a kill and its score")
print(f"{portals} portals, {arrivals} witches arrived, {thrown} bolts thrown, {bolt_hits} bolt hits on the player, "
      f"{witch_kills} witches killed; at the end {snaps[-1].get('kills')} kills, score {snaps[-1].get('score')}")
if portals < 2: problems.append("fewer than two portals")
if arrivals < 2 or unexplained: problems.append(f"{arrivals} witches arrived, {unexplained} of them not at a portal")
if thrown < 5: problems.append("fewer than five bolts")
if bolt_hits < 1: problems.append("no bolt hurt the player")
if witch_kills < 1: problems.append("no witch was killed")
first = next((s["t"] for s in snaps if s["witches"]), None)
if first is None or first > 60: problems.append(f"the first witch came at {first} s, not within the first minute")
if problems:
    print("; ".join(problems)); sys.exit(1)
PY
