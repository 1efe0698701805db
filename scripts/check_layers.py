#!/usr/bin/env python3
"""Checks the include rules of the source tree.

- A folder includes only its own headers or those of a lower layer:
  runtime < engine < data < presentation < game, and inside game/ the ranks below.
- Only engine/platform/ includes SDL or OpenGL headers (besides the platform's own tests and the
  benchmarks that measure against SDL).
Prints each violation and exits non-zero when there is one.
"""
import pathlib
import re
import sys

LAYERS = {"runtime": 0, "engine": 1, "data": 2, "presentation": 3, "game": 4}
GAME_RANKS = {
    "templates": 0, "app": 1, "gui": 2, "effects": 3, "actors": 4, "level": 5, "buildings": 6,
    "shop": 7, "objects": 8, "characters": 9, "hud": 10, "frontend": 11,
}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
PLATFORM_HEADER = re.compile(r'^(SDL2?/|SDL[_.]|GL/|GLES\d?/|EGL/|KHR/)')
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".inl", ".def"}


def rank(parts):
    """(layer rank, game rank) of a path given as parts relative to the root, or None."""
    if not parts or parts[0] not in LAYERS:
        return None
    if parts[0] == "game" and len(parts) == 2:
        return (LAYERS["game"], len(GAME_RANKS))  # the program's entry point stands on every game folder
    game = GAME_RANKS.get(parts[1], -1) if parts[0] == "game" and len(parts) > 2 else -1
    return (LAYERS[parts[0]], game)


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    problems = []
    for path in sorted(root.rglob("*")):
        rel = path.relative_to(root)
        if path.suffix not in SOURCE_SUFFIXES or rel.parts[0] in ("build", ".git"):
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        mine = rank(rel.parts)
        platform_ok = rel.parts[:2] == ("engine", "platform") or rel.parts[0] == "bench" or (
            rel.parts[0] == "tests" and "platform" in rel.parts)
        for number, line in enumerate(text.splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            header = m.group(2)
            if PLATFORM_HEADER.match(header) and not platform_ok:
                problems.append(f"{rel}:{number}: {header} may only be included in engine/platform/")
            if m.group(1) != '"' or mine is None:
                continue
            theirs = rank(pathlib.PurePosixPath(header).parts)
            if theirs is None:
                continue
            if theirs[0] > mine[0] or (theirs[0] == mine[0] == LAYERS["game"] and theirs[1] > mine[1]):
                problems.append(f"{rel}:{number}: includes {header} from a higher layer")
    for p in problems:
        print(p)
    if problems:
        print(f"layering: {len(problems)} violation(s)")
        return 1
    print("layering: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
