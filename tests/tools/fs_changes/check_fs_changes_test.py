#!/usr/bin/env python3
"""tools/check-fs-changes over the fixture tree beside this file. Each line
of the tree that the check must name ends with "// reported: <call>"; the
check must name exactly those lines, with their calls, and fail. The other
lines are what only looks like a change (a read-only open, a member or an
own function of the same name, a comment, a string), a change in the file
module, or a place the tree's tools/fs-change-allowlist lists. The list's
lines whose call is gone are named too (one in a file that keeps another
listed call); without them and with the reported places listed, the same
tree passes. Every entry of the check's tables has a marked line."""
import importlib.machinery
import importlib.util
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TREE = os.path.join(HERE, "tree")
CHECK = os.path.join(HERE, "..", "..", "..", "tools", "check-fs-changes")
MARK = re.compile(r"//\s*reported: (\S+)$")
REPORT = re.compile(r"^(\S+:[0-9]+): (\S+): \S.*$")
# The list's stale lines: a file that is gone, and a file that keeps
# another listed call.
GONE = ["tools/fs-change-allowlist:2: launcher/gone.cpp unlink no longer occurs (remove the line)",
        "tools/fs-change-allowlist:4: launcher/own.cpp unlink no longer occurs (remove the line)"]


def marked_rows():
    """{(place, call)} of every line marked as reported."""
    rows = set()
    for folder, _, names in os.walk(TREE):
        for name in names:
            if name.endswith((".cpp", ".h")):
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8") as f:
                    for number, line in enumerate(f, 1):
                        m = MARK.search(line)
                        if m:
                            rows.add(("%s:%d" % (os.path.relpath(path, TREE), number), m.group(1)))
    return rows


def load_check():
    loader = importlib.machinery.SourceFileLoader("check_fs_changes", CHECK)
    module = importlib.util.module_from_spec(importlib.util.spec_from_loader(loader.name, loader))
    loader.exec_module(module)
    return module


def listed_in_use():
    """{(file, call)} of the fixture list's lines that are no stale line."""
    gone = {re.search(r": (\S+) (\S+) no longer occurs", line).groups() for line in GONE}
    with open(os.path.join(TREE, "tools", "fs-change-allowlist"), encoding="utf-8") as f:
        rows = {re.match(r"(\S+) (\S+): ", line).groups() for line in f if line.strip() and not line.startswith("#")}
    return rows - gone


def run_check(root):
    return subprocess.run([sys.executable, CHECK, "--root", root], capture_output=True, text=True)


class FsChangeCheck(unittest.TestCase):
    maxDiff = None

    def test_names_each_direct_change_at_its_file_and_line(self):
        rows = marked_rows()
        self.assertGreaterEqual(len(rows), 50, "the fixture's marks were not found")
        result = run_check(TREE)
        self.assertEqual(result.returncode, 1, result.stderr)
        lines = result.stderr.splitlines()
        for gone in GONE:
            self.assertIn(gone, lines)
        reported = {REPORT.match(l).groups() for l in lines if REPORT.match(l)}
        other = [l for l in lines if not REPORT.match(l) and l not in GONE and not l.startswith("change files through")]
        self.assertEqual(sorted(rows - reported), [], "not reported")
        self.assertEqual(sorted(reported - rows), [], "reported, but no direct change or allowed")
        self.assertEqual(other, [], "lines that are no report")

    def test_a_tree_whose_list_holds_each_place_passes(self):
        with tempfile.TemporaryDirectory() as scratch:
            tree = os.path.join(scratch, "tree")
            shutil.copytree(TREE, tree)
            places = {(place.split(":")[0], call) for place, call in marked_rows()}
            places |= listed_in_use()
            with open(os.path.join(tree, "tools", "fs-change-allowlist"), "w", encoding="utf-8") as f:
                for path, call in sorted(places):
                    f.write("%s %s: listed\n" % (path, call))
            result = run_check(tree)
            self.assertEqual((result.returncode, result.stderr), (0, ""))


    def test_every_entry_of_the_tables_has_a_marked_line(self):
        check = load_check()
        calls = {call for _, call in marked_rows()}
        tables = {
            "FILESYSTEM": {"std::filesystem::" + name for name in check.FILESYSTEM},
            "POSIX": set(check.POSIX),
            "OPENS": set(check.OPENS),
            "SETTERS": {"std::filesystem::" + name for name in check.SETTERS},
            "QT_SETTINGS": {"QSettings::" + name for name in check.QT_SETTINGS},
            "QT_IMAGES": {kind + "::save" for kind in check.QT_IMAGES},
            "QT_MAKERS": set(check.QT_MAKERS),
            "BOUNDED": {namespace + "::" + name for name, (namespace, _) in check.BOUNDED.items()},
            "QT_CHANGES": {name for name in check.QT_CHANGES
                           if not any(call == kind + "::" + name for kind in check.QT_TYPES for call in calls)},
        }
        for table, names in tables.items():
            with self.subTest(table=table):
                missing = names if table == "QT_CHANGES" else names - calls
                self.assertEqual(sorted(missing), [], "entries without a marked line")


if __name__ == "__main__":
    unittest.main()
