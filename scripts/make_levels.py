#!/usr/bin/env python3
"""Writes the built-in campaign level sheets: Level1.csv .. LevelN.csv and Version.txt.

Each sheet is the CSV the level loader reads: line 0 and column 0 are headers, the 7 by 7 cells below and
to the right are the enemy field (row-major), each empty or "<troop type>-<level counted from 1>".
Levels grow in strength: more squads, higher squad levels (1 to 5), and the skill troop types join one by
one, each first seen on the level that introduces it. Row 0 is taken as the front line: melee types
stand in front, ranged ones at the back. The output is the same on every run.

    python3 scripts/make_levels.py [--count 40] [--out content/resources/SaveData/Levels] [--version TEXT]
"""

import argparse
import os
import re
import sys

PLAIN_TYPES = [  # (name, first level number, role)
    ("Swordsman", 1, "front"),
    ("Spearman", 2, "front"),
    ("Archer", 3, "back"),
    ("BombThrower", 6, "back"),
]
# Skill types in the order they join the campaign, rarer ones later.
SKILL_TYPES = [
    ("Cavalry", "front"),
    ("Harpy", "middle"),
    ("Priest", "back"),
    ("Assassin", "middle"),
    ("GryphonRider", "middle"),
    ("Minotaur", "front"),
    ("Paladin", "front"),
    ("Hydra", "front"),
    ("Elemental", "middle"),
    ("MoltenGiant", "front"),
]
ROWS = {"front": [0, 1, 2, 3], "middle": [2, 3, 1, 4], "back": [6, 5, 4, 3]}
COLUMNS = [3, 2, 4, 1, 5, 0, 6]
SIDE = 7
MAX_SQUAD_LEVEL = 5


class Lcg:
    """A small fixed generator, so the sheets never depend on the interpreter's random module."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self, bound):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return (self.state >> 8) % bound


def skill_unlock_levels(count):
    """Level number at which each skill type first appears, spread over the campaign's later part."""
    first, last = max(2, count // 5), max(2, count - 5)
    step = (last - first) / max(1, len(SKILL_TYPES) - 1)
    return [min(count, first + round(i * step)) for i in range(len(SKILL_TYPES))]


def make_level(number, count, unlocks, rng):
    t = (number - 1) / max(1, count - 1)
    plain = [(name, role) for name, first, role in PLAIN_TYPES if number >= first]
    skills = [SKILL_TYPES[i] for i, at in enumerate(unlocks) if number >= at]
    introduced = [SKILL_TYPES[i] for i, at in enumerate(unlocks) if number == at]
    introduced += [(name, role) for name, first, role in PLAIN_TYPES if number == first]

    squads = 3 + round(t * 13)
    base_level = 1 + int(t * (MAX_SQUAD_LEVEL - 1))
    skill_share = 0.4 * t

    chosen = list(introduced)
    while len(chosen) < squads:
        if skills and rng.next(1000) < skill_share * 1000:
            chosen.append(skills[rng.next(len(skills))])
        else:
            chosen.append(plain[rng.next(len(plain))])

    grid = [["" for _ in range(SIDE)] for _ in range(SIDE)]
    for name, role in chosen:
        # The first levels stay plain so the opening battles are easy.
        level = min(MAX_SQUAD_LEVEL, base_level + (rng.next(2) if number > 3 else 0))
        placed = False
        for row in ROWS[role] + list(range(SIDE)):
            for column in COLUMNS:
                if not grid[row][column]:
                    grid[row][column] = f"{name}-{level}"
                    placed = True
                    break
            if placed:
                break
    lines = [",".join([f"Level{number}"] + [chr(ord("A") + c) for c in range(SIDE)])]
    for row in range(SIDE):
        lines.append(",".join([str(row + 1)] + grid[row]))
    return "\n".join(lines) + "\n"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--count", type=int, default=40)
    default_out = os.path.join(here, "..", "content", "resources", "SaveData", "Levels")
    parser.add_argument("--out", default=default_out)
    parser.add_argument("--version", default="version\nbuilt-in 1\n")
    args = parser.parse_args()
    if not 1 <= args.count <= 1000:
        sys.exit("--count must be from 1 to 1000")

    os.makedirs(args.out, exist_ok=True)
    for stale in os.listdir(args.out):
        if re.fullmatch(r"Level\d+\.csv", stale):
            os.remove(os.path.join(args.out, stale))
    unlocks = skill_unlock_levels(args.count)
    rng = Lcg(20240601)
    for number in range(1, args.count + 1):
        with open(os.path.join(args.out, f"Level{number}.csv"), "w", newline="\n") as sheet:
            sheet.write(make_level(number, args.count, unlocks, rng))
    with open(os.path.join(args.out, "Version.txt"), "w", newline="\n") as version:
        version.write(args.version)
    print(f"wrote {args.count} levels and Version.txt to {os.path.normpath(args.out)}")


if __name__ == "__main__":
    main()
