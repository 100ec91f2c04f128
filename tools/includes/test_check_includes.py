#!/usr/bin/env python3
"""The include check on small fixture trees: what must pass passes, what must fail fails
and names the lines that make it fail."""
import io
import os
import shutil
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # leaves no cache folder in the checkout
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_includes  # noqa: E402

FLOORS = """\
platform:
backend/gl: platform
low: platform
high: low
app: high backend/gl
"""

# A tree that keeps its floors: each file includes only its own floor and lower ones.
CLEAN = {
    "platform/Engine.h": "#pragma once\n",
    "platform/Engine.cpp": '#include "platform/Engine.h"\n',
    "platform/ui/Widgets.h": '#pragma once\n#include "platform/Engine.h"\n',
    "backend/gl/Draw.cpp": '#include "platform/ui/Widgets.h"\n',
    "low/Store.h": '#pragma once\n#include "platform/Engine.h"\n',
    "low/Store.cpp": '#include "low/Store.h"\n#include <vector>\n#include "Local.h"\n',
    "low/Local.h": "#pragma once\n",
    "high/Menu.h": '#pragma once\n#include "low/Store.h"\n',
    "high/Menu.cpp": '#include "high/Menu.h"\n// #include "app/Main.h" is only a comment\n'
                     '/*\n#include "app/Main.h"\n*/\n',
    "app/Main.cpp": '#include "high/Menu.h"\n#include "backend/gl/Draw.h"\n#include "not/ours.h"\n',
    "backend/gl/Draw.h": "#pragma once\n",
}


class IncludeCheck(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="include-check-")
        self.addCleanup(shutil.rmtree, self.root)

    def run_check(self, files, floors=FLOORS):
        src = os.path.join(self.root, "src")
        shutil.rmtree(src, ignore_errors=True)
        for rel, text in files.items():
            path = os.path.join(src, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        floors_path = os.path.join(self.root, "floors.txt")
        with open(floors_path, "w", encoding="utf-8") as f:
            f.write(floors)
        out = io.StringIO()
        faults = check_includes.check(src, floors_path, out)
        return faults, out.getvalue()

    def with_changes(self, changes):
        files = dict(CLEAN)
        files.update(changes)
        return files

    def test_a_tree_that_keeps_its_floors_passes_and_shows_its_graph(self):
        faults, out = self.run_check(CLEAN)
        self.assertEqual(faults, 0, out)
        self.assertIn("high -> low 1", out)
        self.assertIn("app -> backend/gl 1, high 1", out)
        self.assertIn("== circles between floors: none", out)
        self.assertIn("== circles between files (a header and its source as one): none", out)

    def test_an_include_against_the_order_fails_with_its_line(self):
        files = self.with_changes({"low/Store.cpp": '#include "low/Store.h"\n#include "high/Menu.h"\n'})
        faults, out = self.run_check(files)
        self.assertGreater(faults, 0)
        self.assertIn('src/low/Store.cpp:2: #include "high/Menu.h"  (low does not rest on high)', out)

    def test_side_by_side_floors_may_not_include_each_other(self):
        files = self.with_changes({"low/Local.h": '#pragma once\n#include "backend/gl/Draw.h"\n'})
        faults, out = self.run_check(files)
        self.assertGreater(faults, 0)
        self.assertIn("(low does not rest on backend/gl)", out)

    def test_a_circle_between_files_of_one_floor_fails_with_each_step(self):
        files = self.with_changes({
            "low/Local.h": "#pragma once\n",
            "low/Local.cpp": '#include "low/Local.h"\n#include "low/Store.h"\n'})
        faults, out = self.run_check(files)
        self.assertEqual(faults, 1, out)
        self.assertIn("circle: low/Local -> low/Store -> low/Local", out)
        self.assertIn('src/low/Local.cpp:2: #include "low/Store.h"', out)
        self.assertIn('src/low/Store.cpp:3: #include "Local.h"', out)

    def test_a_circle_between_floors_is_shown_with_its_lines(self):
        floors = FLOORS.replace("high: low", "high: low\nother: low").replace(
            "app: high", "app: high other")
        files = self.with_changes({"high/Menu.cpp": '#include "high/Menu.h"\n#include "other/Side.h"\n',
                                  "other/Side.h": '#pragma once\n#include "high/Menu.h"\n'})
        faults, out = self.run_check(files, floors)
        self.assertGreater(faults, 0)
        self.assertIn("== circles between floors: 1\ncircle: high -> other -> high", out)
        self.assertIn('src/high/Menu.cpp:2: #include "other/Side.h"', out)
        self.assertIn('src/other/Side.h:2: #include "high/Menu.h"', out)

    def test_let_through_includes_pass_until_they_are_gone(self):
        files = self.with_changes({"low/Store.cpp": '#include "low/Store.h"\n#include "high/Menu.h"\n'})
        allow = FLOORS + "allow low/Store.cpp -> high/Menu.h\n"
        faults, out = self.run_check(files, allow)
        self.assertEqual(faults, 0, out)
        self.assertIn('let through for now: src/low/Store.cpp:2: #include "high/Menu.h"', out)
        self.assertIn("-- and closed only by the includes let through for now: 1", out)
        # Once the include goes, the stale line is a fault of its own.
        faults, out = self.run_check(CLEAN, allow)
        self.assertEqual(faults, 1, out)
        self.assertIn('no include needs "allow low/Store.cpp -> high/Menu.h" any more', out)

    def test_a_declared_piece_may_include_itself_but_not_grow(self):
        knot = self.with_changes({"platform/Engine.cpp": '#include "platform/ui/Widgets.h"\n'})
        piece = FLOORS + "piece platform/Engine platform/ui/Widgets\n"
        faults, out = self.run_check(knot, piece)
        self.assertEqual(faults, 0, out)
        self.assertIn("one piece by declaration: platform/Engine, platform/ui/Widgets", out)
        grown = dict(knot)
        grown["platform/Log.h"] = '#pragma once\n#include "platform/Engine.h"\n'
        grown["platform/Engine.h"] = '#pragma once\n#include "platform/Log.h"\n'
        faults, out = self.run_check(grown, piece)
        self.assertGreater(faults, 0, out)
        self.assertIn("circle: platform/Engine -> platform/Log -> platform/Engine", out)
        faults, out = self.run_check(CLEAN, piece)
        self.assertEqual(faults, 1, out)
        self.assertIn("no longer include each other in a circle", out)

    def test_a_folder_with_no_floor_fails(self):
        files = self.with_changes({"extra/Thing.h": "#pragma once\n"})
        faults, out = self.run_check(files)
        self.assertEqual(faults, 1, out)
        self.assertIn("src/extra: no floor holds this folder", out)

    def test_a_floor_resting_on_one_declared_later_is_refused(self):
        with self.assertRaises(check_includes.ConfigError):
            self.run_check(CLEAN, "platform: low\nlow: platform\n")


if __name__ == "__main__":
    unittest.main()
