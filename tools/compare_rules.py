#!/usr/bin/env python3
"""Plays the same random levels and scripts through two builds of `halfway sim`
and reports the first state that differs.

A refactor or a presentation change must not change what the rules do; this
checks that on boards nobody drew by hand. Every script line is followed by
`dump`, so a difference is caught at the step that makes it.

    tools/compare_rules.py OLD_HALFWAY NEW_HALFWAY [--cases N] [--seed S]

Exit status: 0 when every case agrees, 1 on the first difference (its level,
script and both states are written to build/compare/), 2 on bad arguments.
"""
import argparse
import json
import pathlib
import random
import subprocess
import sys

DIRS = ["up", "down", "left", "right"]
DOOR_LETTERS = "ACDEFG"
BUTTON_LETTERS = "abcdef"


def random_level(rng):
    """A small walled room with both bases, some blocks, buttons and doors.

    The parser may refuse it (a hand starting on a wall, say); such cases are
    skipped, since only levels both builds accept say anything about the rules.
    """
    w, h = rng.randint(5, 11), rng.randint(4, 8)
    grid = [["#" if x in (0, w - 1) or y in (0, h - 1) else "." for x in range(w)] for y in range(h)]
    inner = [(x, y) for y in range(1, h - 1) for x in range(1, w - 1)]
    rng.shuffle(inner)
    reserved = set()  # each hand's first cell stays empty
    cells = (c for c in inner if c not in reserved)

    def put(ch):  # a full room takes no more pieces
        cell = next(cells, None)
        if cell:
            grid[cell[1]][cell[0]] = ch

    offsets = {"up": (0, -1), "down": (0, 1), "left": (-1, 0), "right": (1, 0)}  # rows run top-down
    starts = {}
    for base, hand in (("L", "left"), ("R", "right")):
        x, y = next(cells)
        grid[y][x] = base
        free = [d for d, (dx, dy) in offsets.items() if grid[y + dy][x + dx] == "."]
        starts[hand] = rng.choice(free) if free else rng.choice(DIRS)
        if free:
            dx, dy = offsets[starts[hand]]
            reserved.add((x + dx, y + dy))
    for _ in range(rng.randint(0, (w * h) // 10)):
        put("#")
    for _ in range(rng.randint(0, 3)):
        put("B")
    if rng.random() < 0.2:
        put("H")
    doors = DOOR_LETTERS[: rng.randint(0, 3)]
    for d in doors:
        for _ in range(rng.randint(1, 2)):
            put(d)
    lines = [f"name: random {rng.randrange(10**6)}"]
    for hand in ("left", "right"):
        lines.append(f"{hand}: {starts[hand]} {rng.randint(0, 8)}")
    if rng.random() < 0.3:
        lines.append(f"tick: {rng.choice(['0.1', '0.25', '0.4'])}")
    opened = [d for d in doors if rng.random() < 0.4]
    if opened:
        lines.append("open: " + " ".join(opened))
    for b in BUTTON_LETTERS[: rng.randint(0, 3) if doors else 0]:
        put(b)
        driven = rng.sample(doors, rng.randint(1, len(doors)))
        lines.append(f"button {b}: {rng.choice(['hold', 'toggle'])} {' '.join(driven)}")
    lines.append("map:")
    lines += ["".join(row) for row in grid]
    return "\n".join(lines) + "\n"


def random_script(rng):
    out = []
    for _ in range(rng.randint(5, 60)):
        r = rng.random()
        if r < 0.75:
            out.append(f"{rng.choice(['left', 'right'])} {rng.choice(DIRS)}")
        elif r < 0.83:
            out.append("undo")
        elif r < 0.87:
            out.append("restart")
        elif r < 0.95:
            out.append(f"frames {rng.randint(1, 40)}")
        else:
            x, y = rng.choice([(1, 0), (-1, 0), (0, 1), (0, -1), (0, 0)])
            out.append(f"stick {rng.choice(['left', 'right'])} {x} {y}")
        out.append("dump")
    return "\n".join(out) + "\n"


def run(binary, level, script):
    p = subprocess.run([binary, "sim", str(level), str(script)], capture_output=True, text=True, timeout=60)
    return p.returncode, p.stdout, p.stderr


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("old")
    ap.add_argument("new")
    ap.add_argument("--cases", type=int, default=300)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--out", default="build/compare")
    args = ap.parse_args()
    for b in (args.old, args.new):
        if not pathlib.Path(b).is_file():
            print(f"{b}: no such program", file=sys.stderr)
            return 2
    out = pathlib.Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    rng = random.Random(args.seed)
    played = skipped = dumps = 0
    for case in range(args.cases):
        level, script = out / "case.level", out / "case.sim"
        level.write_text(random_level(rng))
        script.write_text(random_script(rng))
        a, b = run(args.old, level, script), run(args.new, level, script)
        if a[0] == 2 and b[0] == 2:
            skipped += 1
            continue
        if a[:2] != b[:2]:
            (out / "old.txt").write_text(a[1] + a[2])
            (out / "new.txt").write_text(b[1] + b[2])
            for n, (x, y) in enumerate(zip(a[1].splitlines(), b[1].splitlines())):
                if x != y:
                    print(f"case {case}: state {n} differs (exit {a[0]} vs {b[0]}); see {out}/")
                    break
            else:
                print(f"case {case}: exit {a[0]} vs {b[0]}; see {out}/")
            return 1
        played += 1
        dumps += a[1].count("\n")
    print(f"{played} cases agree ({dumps} states compared), {skipped} levels refused by both")
    return 0


if __name__ == "__main__":
    sys.exit(main())
