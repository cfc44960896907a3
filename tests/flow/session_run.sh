#!/usr/bin/env bash
# Plays a whole session from an input script (session_keyboard.input, session_pad.input) with
# a profile of 25 coins and one hit point: the start menu, the shop (a purchase, then one it
# refuses), the portal, the battle's pause menu, Settings and Controls and back one level at
# a time, the fall, the game-over screen and home. Checks every step in the dumps, and that
# the log holds no error.
set -euo pipefail
game="$1"; script="$2"
dir=$(mktemp -d); trap 'rm -rf "$dir"' EXIT
printf '# draugheim store 1\nMaxHealth=1\nMoneyAmount=25\n' > "$dir/profile.store"
"$game" --headless --seed 3 --seconds 26 --input "$script" --data-dir "$dir" \
  --dump-every 0.25 --dump-file "$dir/dumps.jsonl" 2>"$dir/log.txt"
if grep -q "^ERROR" "$dir/log.txt"; then echo "errors in the log:"; grep "^ERROR" "$dir/log.txt" | head; exit 1; fi
python3 - "$dir/dumps.jsonl" "$(basename "$script")" <<'PY'
import json, sys

def state(d):
    s = {"scene": d["scene"], "shown": set(), "focus": None, "text": {}, "timeScale": d["timeScale"]}
    def walk(es):
        for e in es:
            if e.get("activeInHierarchy"):
                s["shown"].add(e["name"])
                ui = e.get("ui", {})
                if ui.get("focus") == "shown": s["focus"] = e["name"]
                if "text" in ui: s["text"][e["name"]] = ui["text"]
            walk(e.get("children", []))
    walk(d["entities"])
    return s

dumps = [json.loads(l) for l in open(sys.argv[1])]
at = lambda t: state(min(dumps, key=lambda d: abs(d["realTime"] - t)))
# (time, scene, shown, not shown, marked widget, time scale, {label: text})
steps = [
    (0.25, "StartMenu", ["PlayButton", "SettingsButton"], [], None, 1, {}),
    (3.25, "Longhouse_2", ["ShopWindow"], [], "ShopBuyHealthButton", None, {"HubMoneyText": "25"}),
    (3.95, "Longhouse_2", ["ShopWindow"], [], "ShopBuyDamageButton", None, {"HubMoneyText": "5", "ShopMoneyText": "5"}),
    (4.15, "Longhouse_2", ["ShopWindow"], [], "ShopBuyHealthButton", None, {}),
    (4.5, "Longhouse_2", ["ShopWindow"], [], None, None, {"ShopHint": "Not enough coins"}),
    (5.0, "Longhouse_2", [], ["ShopWindow"], None, None, {"HubMoneyText": "5"}),
    (8.75, "Longhouse_2", ["PortalDialog"], [], None, None, {}),
    (10.25, "SampleScene", ["PauseMenu"], ["PauseButton"], "ResumeButton", 0, {}),
    (11.0, "SampleScene", ["SettingsPanel"], ["PauseMenu"], "MusicSlider", 0, {}),
    (12.05, "SampleScene", ["SettingsPanel"], [], "ControlsButton", 0, {}),
    (12.5, "SampleScene", ["ControlsPanel"], ["SettingsPanel"], None, 0, {}),
    (13.0, "SampleScene", ["SettingsPanel"], ["ControlsPanel", "PauseMenu"], None, 0, {}),
    (13.4, "SampleScene", ["PauseMenu"], ["SettingsPanel"], "ResumeButton", 0, {}),
    (13.8, "SampleScene", ["PauseButton"], ["PauseMenu"], None, 1, {}),
    (21.0, "SampleScene", ["GameOverScreen"], ["AdDialog", "PauseMenu"], "GameOverRestartButton", None, {"AdsMoneyText": "0"}),
    (24.2, "SampleScene", ["GameOverScreen"], [], "GameOverHomeButton", None, {}),
    (25.5, "Longhouse_2", [], ["ShopWindow"], None, 1, {"HubMoneyText": "5"}),
]
bad = []
for t, scene, shown, hidden, focus, scale, texts in steps:
    s = at(t)
    want = lambda ok, what: ok or bad.append("at %.2f s: %s (scene %s, marked %s)" % (t, what, s["scene"], s["focus"]))
    want(s["scene"] == scene, "scene %s expected" % scene)
    for n in shown: want(n in s["shown"], n + " should show")
    for n in hidden: want(n not in s["shown"], n + " should be hidden")
    if focus: want(s["focus"] == focus, focus + " should be marked")
    if scale is not None: want(s["timeScale"] == scale, "time scale %s expected, got %s" % (scale, s["timeScale"]))
    for n, text in texts.items(): want(s["text"].get(n) == text, "%s should read %r, reads %r" % (n, text, s["text"].get(n)))
if bad:
    print("\n".join(bad)); sys.exit(1)
print("the whole session of %s: every step as expected" % sys.argv[2])
PY
