#!/usr/bin/env python3
"""Writes the input scripts of the fights played headless in the battle scene: battle.input
(five minutes) and boss_battle.input (640 s, through two boss fights).

The player sweeps the arena step by step: from the middle to the left wall, across to the
right wall and back, again and again. A step is half a push of the on-screen stick for 0.1 s
(a quarter of a unit), then it stands for 0.8 s. It strikes every 0.4 s with the on-screen
attack button, so a draug it walks up to is struck before the draug's blade reaches it.

    python3 tests/enemies/make_battle_input.py > tests/enemies/battle.input
    python3 tests/enemies/make_battle_input.py 640 > tests/enemies/boss_battle.input
"""
import sys

MOVE_SPEED = 5.0    # the player's speed at a full push of the stick
PUSH = 0.5          # half a push
STEP_TIME = 0.1     # seconds the stick is held
STAND_TIME = 0.8    # seconds it stands between steps
STRIKE_EVERY = 0.4  # seconds between presses of the attack button


def main(seconds=300.0):
    print(f"# {seconds:.0f} s of fighting in the battle arena; written by make_battle_input.py.")
    print("# Times are real seconds (60 frames a second). The player sweeps the arena step by step")
    print("# between the walls and strikes every 0.4 s with the attack button (entity \"AttackButton\").")
    events = []
    step = MOVE_SPEED * PUSH * STEP_TIME
    legs = [(-1, 9.0)] + [(1, 18.0), (-1, 18.0)] * 60  # start in the middle, walls 9 units off
    t = 1.0
    for side, length in legs:
        for _ in range(int(length / step)):
            if t >= seconds - 1:
                break
            events.append((t, f"vaxis Horizontal {PUSH * side:.1f}"))
            events.append((t + STEP_TIME, "vaxis Horizontal 0"))
            t += STEP_TIME + STAND_TIME
    t = 1.2
    while t < seconds:
        events.append((t, "ui AttackButton"))
        t += STRIKE_EVERY
    events.sort(key=lambda e: e[0])
    for at, what in events:
        print(f"at {at:.2f} {what}")


if __name__ == "__main__":
    sys.exit(main(*map(float, sys.argv[1:2])))
