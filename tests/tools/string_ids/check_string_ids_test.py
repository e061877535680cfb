#!/usr/bin/env python3
"""tools/check-string-ids over the fixture tree beside this file. Each line of
the tree that the check must name ends with "// <id> reported: <rule>"; the
check must name exactly those lines, with their ids, and fail. The other
lines are what only looks like a string id (a comment, a string literal, a
line code, a name of another stem, another file's own wrapper) or an id the
fixture's table has. With the reported ids added to the table, the same tree
passes."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TREE = os.path.join(HERE, "tree")
CHECK = os.path.join(HERE, "..", "..", "..", "tools", "check-string-ids")
MARK = re.compile(r"//\s*([0-9]+) reported: (.*)$")


def marked_rows():
    """{(place, id): rule} of every line marked as reported."""
    rows = {}
    for folder, _, names in os.walk(TREE):
        for name in names:
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    m = MARK.search(line)
                    if m:
                        place = "%s:%d" % (os.path.relpath(path, TREE), number)
                        rows[(place, int(m.group(1)))] = m.group(2)
    return rows


def run_check(root):
    return subprocess.run([sys.executable, CHECK, "--root", root], capture_output=True, text=True)


REPORT = re.compile(r"^(\S+:[0-9]+): string ([0-9]+) is loaded but not in resources/strings$")


class StringIdCheck(unittest.TestCase):
    maxDiff = None

    def test_names_each_missing_id_at_its_file_and_line(self):
        rows = marked_rows()
        self.assertGreaterEqual(len(rows), 10, "the fixture's marks were not found")
        result = run_check(TREE)
        self.assertEqual(result.returncode, 1, result.stderr)
        reported, other = set(), []
        for line in result.stderr.splitlines():
            m = REPORT.match(line)
            if m:
                reported.add((m.group(1), int(m.group(2))))
            else:
                other.append(line)
        self.assertEqual(other, [], "lines that are no report")
        missed = ["%s string %d (%s)" % (place, number, rows[(place, number)])
                  for place, number in sorted(set(rows) - reported)]
        extra = ["%s string %d" % row for row in sorted(reported - set(rows))]
        self.assertEqual(missed, [], "not reported")
        self.assertEqual(extra, [], "reported, but no string id or in the table")

    def test_a_tree_whose_table_has_every_id_passes(self):
        with tempfile.TemporaryDirectory() as scratch:
            tree = os.path.join(scratch, "tree")
            shutil.copytree(TREE, tree)
            with open(os.path.join(tree, "resources", "strings", "more.txt"), "w", encoding="utf-8") as f:
                for _, number in sorted(marked_rows()):
                    f.write("%d\tIDS_MORE_%d\tmore\n" % (number, number))
            result = run_check(tree)
            self.assertEqual((result.returncode, result.stderr), (0, ""))


if __name__ == "__main__":
    unittest.main()
