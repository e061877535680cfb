#!/usr/bin/env python3
"""tools/check-fs-changes over the fixture tree beside this file. Each line
of the tree that the check must name ends with "// reported: <call>"; the
check must name exactly those lines, with their calls, and fail. The other
lines are what only looks like a change (a read-only open, a member or an
own function of the same name, a comment, a string), a change in the file
module, or a place the tree's tools/fs-change-allowlist lists. The list's
lines whose call is gone are named too (one in a file that keeps another
listed call); without them and with the reported places listed, the same
tree passes. Every entry of the check's tables has a marked line.

The tree "built" is compiled, and the check runs over its objects too:
each line that its text check must name ends with "// reported: <call>",
each whose object must show the call with "// compiled: <call>" (both
marks where both must see it); a listed call that neither shows is named
only by the run over the objects, and an object missing or older than its
source fails the run. Every symbol the compiled check knows has a marked
line, so each is seen as the compiler emits it from the system's
headers."""
import concurrent.futures
import importlib.machinery
import json
import importlib.util
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TREE = os.path.join(HERE, "tree")
CHECK = os.path.join(HERE, "..", "..", "..", "tools", "check-fs-changes")
BUILT = os.path.join(HERE, "built")
MARK = re.compile(r"//\s*reported: (\S+)$")
REPORT = re.compile(r"^(\S+:[0-9]+): (\S+): \S.*$")
TEXT_MARK = re.compile(r"//.*\breported: ([^\s;]+)")
OBJECT_MARK = re.compile(r"//.*\bcompiled: ([^\s;]+)")
OBJECT_REPORT = re.compile(r"^([^\s:]+): (\S+): .* \(its object calls .+\)$")
# The libraries whose headers the built tree includes.
PACKAGES = ["Qt6Core", "Qt6Gui", "libpng", "libtiff-4", "libavformat"]
# The list's stale lines: a file that is gone, and a file that keeps
# another listed call.
GONE = ["tools/fs-change-allowlist:2: launcher/gone.cpp open no longer occurs (remove the line)",
        "tools/fs-change-allowlist:4: launcher/own.cpp std::ofstream no longer occurs (remove the line)"]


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


def built_marks():
    """({(place, call)} the text check must name, {(file, call)} the
    objects must show) in the built tree."""
    text, objects = set(), set()
    for folder, _, names in os.walk(BUILT):
        for name in names:
            if name.endswith((".cpp", ".h")):
                path = os.path.join(folder, name)
                relative = os.path.relpath(path, BUILT)
                with open(path, encoding="utf-8") as f:
                    for number, line in enumerate(f, 1):
                        text |= {("%s:%d" % (relative, number), call) for call in TEXT_MARK.findall(line)}
                        objects |= {(relative, call) for call in OBJECT_MARK.findall(line)}
    return text, objects


def compile_built(build):
    """Compiles the built tree's sources into build, as a build of the
    program does: objects and a compile_commands.json naming them."""
    flags = subprocess.run(["pkg-config", "--cflags", *PACKAGES], check=True, capture_output=True,
                           text=True).stdout.split()
    compiler = os.environ.get("CXX", "c++")
    entries = []
    for folder, _, names in os.walk(BUILT):
        for name in sorted(names):
            if name.endswith(".cpp"):
                source = os.path.join(folder, name)
                obj = os.path.relpath(source, BUILT) + ".o"
                os.makedirs(os.path.dirname(os.path.join(build, obj)), exist_ok=True)
                command = [compiler, "-std=c++20", "-O2", "-fPIC", "-I" + os.path.join(BUILT, "platform"), *flags,
                           "-o", obj, "-c", source]
                entries.append({"directory": build, "command": shlex.join(command), "file": source})

    def run(entry):
        return subprocess.run(shlex.split(entry["command"]), cwd=build, capture_output=True, text=True)

    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        for entry, result in zip(entries, pool.map(run, entries)):
            if result.returncode:
                raise RuntimeError("%s did not compile:\n%s" % (entry["file"], result.stderr))
    write_commands(build, entries)
    return entries


def write_commands(build, entries):
    with open(os.path.join(build, "compile_commands.json"), "w", encoding="utf-8") as f:
        json.dump(entries, f, indent=1)


def run_over(root, build=None):
    return subprocess.run([sys.executable, CHECK, "--root", root] + (["--objects", build] if build else []),
                          capture_output=True, text=True)


class CompiledFsChangeCheck(unittest.TestCase):
    maxDiff = None

    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory()
        cls.build = os.path.join(cls.scratch.name, "build")
        os.makedirs(cls.build)
        cls.entries = compile_built(cls.build)

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def reports(self, result):
        lines = result.stderr.splitlines()
        text = {REPORT.match(l).groups() for l in lines if REPORT.match(l)}
        objects = {OBJECT_REPORT.match(l).groups() for l in lines if OBJECT_REPORT.match(l)}
        other = [l for l in lines if not REPORT.match(l) and not OBJECT_REPORT.match(l) and
                 not l.startswith("change files through")]
        return text, objects, other

    def test_names_each_change_its_text_or_its_object_shows(self):
        text_marks, object_marks = built_marks()
        with open(os.path.join(BUILT, "tools", "fs-change-allowlist"), encoding="utf-8") as f:
            listed = {re.match(r"(\S+) (\S+): ", line).groups() for line in f if not line.startswith("#")}
        self.assertIn(("launcher/listed.cpp", "std::filesystem::create_directories"), object_marks & listed)
        text_marks = {(place, call) for place, call in text_marks if (place.split(":")[0], call) not in listed}
        object_marks -= listed
        result = run_over(BUILT, self.build)
        self.assertEqual(result.returncode, 1, result.stderr)
        text, objects, other = self.reports(result)
        self.assertEqual(sorted(text_marks - text), [], "not reported from the text")
        self.assertEqual(sorted(text - text_marks), [], "reported from the text, but no direct change or allowed")
        self.assertEqual(sorted(object_marks - objects), [], "not reported from the objects")
        self.assertEqual(sorted(objects - object_marks), [], "reported from the objects, but no change or allowed")
        self.assertEqual(other, ["tools/fs-change-allowlist:2: launcher/gone.cpp unlink no longer occurs (remove the line)"])

    def test_without_the_objects_the_text_is_checked_and_their_calls_left_listed(self):
        text_marks, _ = built_marks()
        result = run_over(BUILT)
        self.assertEqual(result.returncode, 1, result.stderr)
        text, objects, other = self.reports(result)
        self.assertEqual((sorted(text), objects, other), (sorted(text_marks), set(), []))

    def test_a_tree_whose_list_holds_each_place_passes(self):
        with tempfile.TemporaryDirectory() as scratch:
            tree = os.path.join(scratch, "tree")
            shutil.copytree(BUILT, tree)
            text_marks, object_marks = built_marks()
            places = {(place.split(":")[0], call) for place, call in text_marks} | object_marks
            with open(os.path.join(tree, "tools", "fs-change-allowlist"), "w", encoding="utf-8") as f:
                for path, call in sorted(places):
                    f.write("%s %s: listed\n" % (path, call))
            entries = [dict(e, command=e["command"].replace(BUILT, tree), file=e["file"].replace(BUILT, tree))
                       for e in self.entries]
            build = os.path.join(scratch, "build")
            shutil.copytree(self.build, build)
            for entry in entries:
                entry["directory"] = build
                source = entry["file"]
                os.utime(os.path.join(build, os.path.relpath(source, tree) + ".o"),
                         (os.path.getmtime(source) + 1, os.path.getmtime(source) + 1))
            write_commands(build, entries)
            result = run_over(tree, build)
            self.assertEqual((result.returncode, result.stderr), (0, ""))

    def test_every_symbol_the_compiled_check_knows_has_a_marked_line(self):
        _, object_marks = built_marks()
        known = load_check().COMPILED_CALLS
        self.assertEqual(sorted(known - {call for _, call in object_marks}), [], "calls without a marked line")

    def test_a_source_whose_object_is_not_there_or_older_fails(self):
        source = "src/forms/reads.cpp"
        cases = {
            "not compiled": ("src/forms/reads.cpp: not compiled in ", lambda build, entries: [
                e for e in entries if not e["file"].endswith(source)]),
            "not built": ("src/forms/reads.cpp: its object ", lambda build, entries: (
                os.remove(os.path.join(build, source + ".o")), entries)[1]),
            "older": ("src/forms/reads.cpp: its object ", lambda build, entries: (os.utime(
                os.path.join(build, source + ".o"), (os.path.getmtime(os.path.join(BUILT, source)) - 10,) * 2),
                entries)[1]),
        }
        for name, (named, damage) in cases.items():
            with self.subTest(case=name), tempfile.TemporaryDirectory() as scratch:
                build = os.path.join(scratch, "build")
                shutil.copytree(self.build, build)
                entries = [dict(e, directory=build) for e in self.entries]
                write_commands(build, damage(build, entries))
                result = run_over(BUILT, build)
                self.assertEqual(result.returncode, 1, result.stderr)
                problems = [l for l in result.stderr.splitlines() if l.startswith(source + ":")]
                self.assertEqual(len(problems), 1, result.stderr)
                self.assertTrue(problems[0].startswith(named), problems[0])


if __name__ == "__main__":
    unittest.main()
