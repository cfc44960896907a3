#!/usr/bin/env bash
# Plays an input script from the start menu through the longhouse into the battle, its pause
# menu and settings and back out, and checks every step in the dumps: the scene reached, the
# menus shown, the widget marked, the option changed and written; no error in the log.
set -euo pipefail
game="$1"; script="$2"
dir=$(mktemp -d); trap 'rm -rf "$dir"' EXIT
"$game" --headless --seed 3 --seconds 7.5 --input "$script" --data-dir "$dir" \
  --dump-every 0.25 --dump-file "$dir/dumps.jsonl" 2>"$dir/log.txt"
if grep -q "^ERROR" "$dir/log.txt"; then echo "errors in the log:"; grep "^ERROR" "$dir/log.txt" | head; exit 1; fi
python3 - "$dir/dumps.jsonl" "$(basename "$script")" <<'PY'
import json, sys

def state(d):
    s = {"scene": d["scene"], "shown": set(), "focus": None, "music": None}
    def walk(es):
        for e in es:
            if e.get("activeInHierarchy"):
                s["shown"].add(e["name"])
                ui = e.get("ui", {})
                if ui.get("focus") == "shown": s["focus"] = e["name"]
                if e["name"] == "MusicSlider": s["music"] = ui.get("value")
            walk(e.get("children", []))
    walk(d["entities"])
    return s

dumps = [json.loads(l) for l in open(sys.argv[1])]
# Input scripts run on real time; game time stands still while paused.
at = lambda t: state(min(dumps, key=lambda d: abs(d["realTime"] - t)))
# (time, scene, shown, not shown, marked widget, music)
steps = [
    (0.25, "StartMenu", [], [], None, None),
    (1.0, "Longhouse_2", [], ["PauseMenu"], None, None),
    (3.0, "Longhouse_2", ["PortalDialog"], [], None, None),
    (4.25, "SampleScene", ["PauseButton"], ["PauseMenu", "SettingsPanel"], None, None),
    (4.75, "SampleScene", ["PauseMenu"], ["SettingsPanel"], "ResumeButton", None),
    (5.25, "SampleScene", ["PauseMenu"], [], "SettingsButton", None),
    (5.5, "SampleScene", ["SettingsPanel"], ["PauseMenu"], "MusicSlider", 80),
    (5.75, "SampleScene", ["SettingsPanel"], [], "MusicSlider", 90),
    (6.25, "SampleScene", ["PauseMenu"], ["SettingsPanel", "PauseButton"], "ResumeButton", None),
    (6.75, "SampleScene", ["PauseButton"], ["PauseMenu", "SettingsPanel"], None, None),
    (7.25, "SampleScene", ["PauseMenu"], [], "ResumeButton", None),
]
bad = []
for t, scene, shown, hidden, focus, music in steps:
    s = at(t)
    want = lambda ok, what: ok or bad.append("at %.2f s: %s (scene %s, marked %s)" % (t, what, s["scene"], s["focus"]))
    want(s["scene"] == scene, "scene %s expected" % scene)
    for n in shown: want(n in s["shown"], n + " should show")
    for n in hidden: want(n not in s["shown"], n + " should be hidden")
    if focus: want(s["focus"] == focus, focus + " should be marked")
    if music is not None: want(s["music"] is not None and abs(s["music"] - music) < 0.5, "music %s expected, got %s" % (music, s["music"]))
if bad:
    print("\n".join(bad)); sys.exit(1)
print("the whole path of %s: every step as expected" % sys.argv[2])
PY
grep -q "^MusicVolume=90$" "$dir/options.store" || { echo "the music volume was not written"; cat "$dir/options.store"; exit 1; }
