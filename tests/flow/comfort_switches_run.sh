#!/usr/bin/env bash
# The comfort switches change only what is shown: a seeded battle fought by the same input
# script with a switch off dumps, every five seconds, exactly what it dumps with every switch
# on, except the switched effect's own fields (the shake: the camera and the backgrounds that
# follow it; the hit flash: sprites' colours). Hit-stop is left out: it slows the game's own
# clock, so by design it changes when things happen (README).
set -euo pipefail
game="$1"; script="$2"
dir=$(mktemp -d); trap 'rm -rf "$dir"' EXIT
run() {  # name, options-file line
  mkdir "$dir/$1"
  printf '# draugheim store 1\nMaxHealth=1000\nMaxDamage=60\n' > "$dir/$1/profile.store"
  [ -z "$2" ] || printf '%s\n' "$2" > "$dir/$1/options.store"
  "$game" --headless --scene SampleScene --seed 2 --seconds 40 --input "$script" --data-dir "$dir/$1" \
    --dump-every 5 --dump-file "$dir/$1/dumps.jsonl" 2>"$dir/$1/log.txt"
  if grep -q "^ERROR" "$dir/$1/log.txt"; then echo "errors in the log of $1:"; grep "^ERROR" "$dir/$1/log.txt" | head; exit 1; fi
}
run all-on "" & run no-shake "ScreenShake=0" & run no-flash "HitFlash=0" & run large-text "LargeText=1" & wait
python3 - "$dir" <<'PY'
import json, sys, os

def flat(v, path, out):
    if isinstance(v, dict):
        for k, x in v.items(): flat(x, path + (k,), out)
    elif isinstance(v, list) and v and isinstance(v[0], dict):
        for i, x in enumerate(v): flat(x, path + (x.get("class", str(i)),), out)
    else:
        out[path] = v

def entities(dump):
    out = {}
    for e in dump["entities"]:
        fields = {}
        flat(e, (), fields)
        out[e["path"]] = fields
    return out

# What each switch may change: a predicate on (entity path, its fields, field path).
def follows_camera(ents, path):
    parts = path.split("/")
    for n in range(1, len(parts) + 1):
        p = "/".join(parts[:n])
        if any(len(k) > 1 and k[0] == "scripts" and k[1] in ("ParallaxBackground", "MoveBackground") for k in ents.get(p, {})): return True
    return path == "Main Camera"
allowed = {
    "no-shake": lambda ents, path, key: key[0] == "position" and follows_camera(ents, path),
    "no-flash": lambda ents, path, key: key[0] == "sprite" and key[-1] in ("color", "tint"),
    "large-text": lambda ents, path, key: False,
}
load = lambda name: [json.loads(l) for l in open(os.path.join(sys.argv[1], name, "dumps.jsonl"))]
base = load("all-on")
bad = []
for name, ok in allowed.items():
    other = load(name)
    if len(other) != len(base): bad.append("%s: %d dumps against %d" % (name, len(other), len(base)))
    for a, b in zip(base, other):
        ea, eb = entities(a), entities(b)
        for path in sorted(set(ea) | set(eb)):
            if path not in ea or path not in eb:
                bad.append("%s at %.1f s: %s is in one run only" % (name, a["realTime"], path)); continue
            fa, fb = ea[path], eb[path]
            for key in sorted(set(fa) | set(fb), key=str):
                if fa.get(key) != fb.get(key) and not ok(ea, path, key):
                    bad.append("%s at %.1f s: %s %s: %s against %s" % (name, a["realTime"], path, "/".join(key), fa.get(key), fb.get(key)))
if bad:
    print("\n".join(bad[:30])); sys.exit(1)
print("every switch changed only its own effect over %d dumps" % len(base))
PY
