#!/usr/bin/env python3
"""The layering check on small source trees: each rule refuses its own fault, and a tree that keeps
every rule passes."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECK = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check_layers.py"

# The clean tree every case starts from: a game folder on the engine's files and the engine's files
# on the platform.
CLEAN = {
    "engine/platform/sys_files.h": "#pragma once\n",
    "engine/files/disk_files.h": '#pragma once\n#include "engine/platform/sys_files.h"\n',
    "engine/app/keys.h": '#pragma once\n#include "engine/platform/sys_files.h"\n',
    "game/app/players_file.cpp": '#include "engine/files/disk_files.h"\n',
    "game/level/level.cpp": '#include "game/app/players_file.h"\n',
    "tests/game/level_test.cpp": '#include "engine/platform/sys_files.h"\n',
}

# (what, file, its text, what the check says of it; None: no fault)
CASES = [
    ("the engine's own interface from the game", "game/gui/menu.cpp", '#include "engine/app/keys.h"\n', None),
    ("a platform header from the game", "game/gui/menu.cpp", '#include "engine/platform/sys_files.h"\n',
     "game/gui/menu.cpp:1: engine/platform/sys_files.h: above the engine the platform is reached"),
    ("a platform header from the presentation", "presentation/anm2_load.cpp",
     '#include "engine/platform/sys_files.h"\n',
     "presentation/anm2_load.cpp:1: engine/platform/sys_files.h: above the engine"),
    ("a higher game folder", "game/app/screen.cpp", '#include "game/level/level.h"\n',
     "game/app/screen.cpp:1: includes game/level/level.h from a higher folder"),
    ("a higher layer", "engine/files/pack.cpp", '#include "game/app/players_file.h"\n',
     "engine/files/pack.cpp:1: includes game/app/players_file.h from a higher layer"),
    ("SDL outside the platform", "engine/app/window.cpp", "#include <SDL2/SDL.h>\n",
     "engine/app/window.cpp:1: SDL2/SDL.h may only be included in engine/platform/"),
    ("test hooks outside the tests", "game/level/level_input.cpp", '#include "game/app/players_testing.h"\n',
     "game/level/level_input.cpp:1: game/app/players_testing.h holds test hooks"),
]


def run(files):
    with tempfile.TemporaryDirectory() as root:
        for name, text in files.items():
            path = pathlib.Path(root) / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        done = subprocess.run([sys.executable, str(CHECK), root], capture_output=True, text=True)
        return done.returncode, done.stdout


class LayeringCheck(unittest.TestCase):
    def test_each_rule_refuses_its_fault_and_a_clean_tree_passes(self):
        for what, name, text, said in CASES:
            with self.subTest(what):
                code, out = run({**CLEAN, name: text})
                if said is None:
                    self.assertEqual((code, out.strip()), (0, "layering: ok"))
                else:
                    self.assertEqual(code, 1, out)
                    self.assertIn(said, out)
                    self.assertIn("layering: 1 violation(s)", out)


if __name__ == "__main__":
    unittest.main()
