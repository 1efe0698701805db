#!/usr/bin/env python3
"""Checks the include rules of the source tree.

- A folder includes only its own headers or those of a lower layer:
  runtime < engine < data < presentation < game, and inside game/ the ranks below.
- Inside engine/ the same holds between its folders:
      platform < files < app < graphics, sound
  graphics and sound stand side by side and do not include each other. files reads the settings
  through a view (engine/files/file_settings.h), and the application shell calls the graphics, the
  sound and the files through a table (engine/app/app_services.h); the files directly in engine/
  (engine_services.cpp) are the engine's top, above every engine folder, and fill both in.
- Only engine/platform/ includes SDL or OpenGL headers (besides the platform's own tests and the
  benchmarks that measure against SDL).
- Above the engine (presentation/ and game/) nothing includes a header of engine/platform/: the
  engine's own interfaces (engine/app, engine/files, ...) stand between.
- The particle kit (engine/platform/particles/) is reached from above the engine only through the
  engine's adaptor, engine/graphics/particle_kit.h (tests, benchmarks and fuzz targets of the kit
  excepted).
- A test-hook header (*_testing.h) is included only by tests, benchmarks and fuzz targets, and by
  the source files of its own folder, which define the hooks (HOOK_CALLERS lists the one hook that
  calls another folder's).
Prints each violation and exits non-zero when there is one.
"""
import pathlib
import re
import sys

LAYERS = {"runtime": 0, "engine": 1, "data": 2, "presentation": 3, "game": 4}
ENGINE_RANKS = {"platform": 0, "files": 1, "app": 2, "graphics": 3, "sound": 3}
ENGINE_TOP = max(ENGINE_RANKS.values()) + 1  # the files directly in engine/
GAME_RANKS = {
    "templates": 0, "app": 1, "gui": 2, "effects": 3, "actors": 4, "level": 5, "buildings": 6,
    "shop": 7, "objects": 8, "characters": 9, "hud": 10, "frontend": 11,
}
# Source files outside the tests that include another module's test hooks, with the header.
HOOK_CALLERS = {
    # appResetSettings forgets the current language too, as at process start.
    ("engine/app/settings.cpp", "engine/files/localisation_testing.h"),
}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
PLATFORM_HEADER = re.compile(r'^(SDL2?/|SDL[_.]|GL/|GLES\d?/|EGL/|KHR/)')
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".inl", ".def"}
TEST_FOLDERS = ("tests", "bench", "fuzz")


def rank(parts):
    """(layer rank, rank inside the layer, folder inside the layer) of a path given as parts
    relative to the root, or None outside the layers."""
    if not parts or parts[0] not in LAYERS:
        return None
    inner, folder = -1, None
    if parts[0] == "game" and len(parts) == 2:
        inner = len(GAME_RANKS)  # the program's entry point stands on every game folder
    elif parts[0] == "game" and len(parts) > 2:
        folder = parts[1]
        inner = GAME_RANKS.get(folder, -1)
    elif parts[0] == "engine":
        folder = parts[1] if len(parts) > 2 else None
        inner = ENGINE_RANKS.get(folder, -1) if folder else ENGINE_TOP
    return (LAYERS[parts[0]], inner, folder)


def layer_problem(mine, theirs):
    """Why a file of rank `mine` may not include a header of rank `theirs`, or None."""
    if theirs[0] > mine[0]:
        return "from a higher layer"
    if theirs[0] != mine[0] or mine[0] not in (LAYERS["engine"], LAYERS["game"]):
        return None
    if theirs[1] > mine[1]:
        return "from a higher folder"
    if mine[0] == LAYERS["engine"] and theirs[1] == mine[1] and theirs[2] != mine[2]:
        return "from a folder beside it"
    return None


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    problems = []
    engine = root / "engine"
    if engine.is_dir():
        for folder in sorted(p.name for p in engine.iterdir() if p.is_dir()):
            if folder not in ENGINE_RANKS:
                problems.append(f"engine/{folder}/: no rank in ENGINE_RANKS of {pathlib.Path(__file__).name}")
    for path in sorted(root.rglob("*")):
        rel = path.relative_to(root)
        if path.suffix not in SOURCE_SUFFIXES or rel.parts[0] in ("build", ".git"):
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        mine = rank(rel.parts)
        in_tests = rel.parts[0] in TEST_FOLDERS
        platform_ok = rel.parts[:2] == ("engine", "platform") or rel.parts[0] == "bench" or (
            rel.parts[0] == "tests" and "platform" in rel.parts)
        for number, line in enumerate(text.splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            header = m.group(2)
            if PLATFORM_HEADER.match(header) and not platform_ok:
                problems.append(f"{rel}:{number}: {header} may only be included in engine/platform/")
            if m.group(1) != '"':
                continue
            if header.startswith("engine/platform/") and rel.parts[0] in ("presentation", "game"):
                problems.append(f"{rel}:{number}: {header}: above the engine the platform is reached "
                                "through the engine's own interfaces")
            elif header.startswith("engine/platform/particles/") and not in_tests and rel.parts[0] != "engine":
                problems.append(f"{rel}:{number}: {header}: the particle kit is reached through "
                                "engine/graphics/particle_kit.h")
            if header.endswith("_testing.h") and not in_tests:
                hooks_folder = pathlib.PurePosixPath(header).parent.as_posix()
                defines = path.suffix == ".cpp" and rel.parent.as_posix() == hooks_folder
                if not defines and (rel.as_posix(), header) not in HOOK_CALLERS:
                    problems.append(f"{rel}:{number}: {header} holds test hooks: only tests include it")
            if mine is None:
                continue
            theirs = rank(pathlib.PurePosixPath(header).parts)
            if theirs is None:
                continue
            why = layer_problem(mine, theirs)
            if why:
                problems.append(f"{rel}:{number}: includes {header} {why}")
    for p in problems:
        print(p)
    if problems:
        print(f"layering: {len(problems)} violation(s)")
        return 1
    print("layering: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
