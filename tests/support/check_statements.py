#!/usr/bin/env python3
"""Every statement of the program runs on the server.

  check_statements.py LOG_DIR SOURCE_DIR TESTS_SOURCE_DIR TESTS_FILE PROGRAMS_DIR [NOT_YET_FILE]

The database tests run with KZM_STATEMENT_LOG=LOG_DIR/<test name>: the data
layer writes there each statement text that ran to its end without an error,
once per process and engine (core/dcomm.h). After the whole suite has run,
this check holds the statements the server ran against

  1. the statements SQLite ran: every text SQLite ran ran on the server too,
     so a statement that fails on the server, or that the suite runs on
     SQLite only, is named. Left out are the engine's own (what
     core/engine.cpp and core/dbengine.cpp run for one engine, and the bulk
     writes whose rows a statement the engine chooses), changes of the schema
     (their column types are the engine's) and the tests' own statements (a
     text that begins with a statement literal of TESTS_SOURCE_DIR, whose
     tests of one engine's files run them on that engine only);
  2. the statement texts of SOURCE_DIR: every string literal that begins a
     statement (select, insert, update, delete, with, create, drop, alter) is
     found, with its fixed parts in their order (the parts between the
     placeholders %1, %2 ...), in a statement the server ran. Left out are
     the literals that name SQLite's own catalogue or commands (sqlite_master,
     pragma ...), worksheets read as tables ("[ddd$]"), and those of
     core/engine.cpp and core/dbengine.cpp, the one place where the engines
     differ.

NOT_YET_FILE lists statement texts of the program that no test runs yet, as
"<file>: <text>" (blanks made single), each a debt: one that runs on the
server now, or is gone from the sources, must leave the list, and any other
text that never ran on the server fails the check.

TESTS_FILE lists the tests whose statements are judged. Only what they wrote
since the test programs in PROGRAMS_DIR were last built counts (older files
are removed); when one of them has written nothing since (a run of part of
the suite), nothing is judged and the check says so and ends as skipped
(exit code 77).
"""
import bisect
import os
import re
import sys

SKIPPED = 77
HEAD = re.compile(r"^\(?\s*(select|insert|update|delete|with|create|drop|alter)\s+\S", re.I)
# The place where the engines differ runs some statements on one engine only,
# some on a handle of its own (the integrity checks): it is left out.
ENGINE_FILES = {"core/engine.cpp", "core/dbengine.cpp"}
# A worksheet addressed as a table ("[ddd$]"): read by the workbook reader, not a database.
WORKSHEET = re.compile(r"\[[^\]]*\$\]")
SQLITE_OWN = re.compile(r"sqlite_|pragma|last_insert_rowid|begin immediate|\bvacuum\b|\breindex\b", re.I)
SCHEMA_CHANGE = re.compile(r"^\s*(create|alter|drop)\b", re.I)
# What a test runs of its own: a literal of the tests that begins a statement
# (or asks the engine about one), long enough to name what it runs.
TEST_HEAD = re.compile(r"^\(?\s*(select|insert|update|delete|with|create|drop|alter|pragma|explain)\s+\S", re.I)
TEST_LITERAL_LEAST = 8
PLACEHOLDER = re.compile(r"%\d+")


def simplified(text):
    return " ".join(text.split())


def newest_program(programs_dir):
    times = [0.0]
    for name in os.listdir(programs_dir):
        path = os.path.join(programs_dir, name)
        if os.path.isfile(path) and os.access(path, os.X_OK):
            times.append(os.stat(path).st_mtime)
    return max(times)


def current_files(log_dir, test, since):
    """The files the test wrote since `since`; older ones are removed."""
    folder = os.path.join(log_dir, test)
    if not os.path.isdir(folder):
        return []
    files = []
    for name in os.listdir(folder):
        path = os.path.join(folder, name)
        if os.stat(path).st_mtime >= since:
            files.append(path)
        else:
            os.remove(path)
    return files


def read_logs(files):
    """{engine: {text: own}} of the files."""
    ran = {"sqlite": {}, "server": {}}
    for path in files:
        engine = os.path.basename(path).split("-", 1)[0]
        if engine not in ran:
            continue
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                line = line.rstrip("\n")
                if len(line) < 3:
                    continue
                own, text = line[0] == "E", line[2:]
                ran[engine][text] = ran[engine].get(text, True) and own
    return ran


# ---- String literals of C++ sources ----

ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "\\": "\\", '"': '"', "'": "'", "?": "?", "0": "\0", "a": "\a",
           "b": "\b", "f": "\f", "v": "\v"}


def unescape(body):
    out = []
    i = 0
    while i < len(body):
        c = body[i]
        if c == "\\" and i + 1 < len(body):
            n = body[i + 1]
            if n in ESCAPES:
                out.append(ESCAPES[n])
                i += 2
                continue
            if n == "x":
                m = re.match(r"[0-9a-fA-F]+", body[i + 2:])
                if m:
                    out.append(chr(int(m.group(0), 16)))
                    i += 2 + len(m.group(0))
                    continue
            if n in "uU":
                width = 4 if n == "u" else 8
                out.append(chr(int(body[i + 2:i + 2 + width], 16)))
                i += 2 + width
                continue
            out.append(n)
            i += 2
            continue
        out.append(c)
        i += 1
    return "".join(out)


def literals(source):
    """(line, text) of each string literal, adjacent literals joined."""
    found = []
    i, n = 0, len(source)
    line = 1
    current = None  # [line, parts] of the literal being joined
    while i < n:
        c = source[i]
        if c == "\n":
            line += 1
            i += 1
            continue
        if c.isspace():
            i += 1
            continue
        if source.startswith("//", i):
            j = source.find("\n", i)
            i = n if j < 0 else j
            continue
        if source.startswith("/*", i):
            j = source.find("*/", i + 2)
            j = n if j < 0 else j + 2
            line += source.count("\n", i, j)
            i = j
            continue
        m = re.compile(r'(u8|u|U|L)?R"([^(\s]*)\(').match(source, i)
        if m and (i == 0 or not (source[i - 1].isalnum() or source[i - 1] == "_")):
            end = source.find(")" + m.group(2) + '"', m.end())
            end = n if end < 0 else end
            text = source[m.end():end]
            if current is None:
                current = [line, []]
            current[1].append(text)
            line += source.count("\n", i, end)
            i = end + len(m.group(2)) + 2
            continue
        m = re.compile(r'(u8|u|U|L)?"').match(source, i)
        if m and (i == 0 or not (source[i - 1].isalnum() or source[i - 1] == "_") or m.group(1)):
            j = m.end()
            while j < n and source[j] != '"':
                j += 2 if source[j] == "\\" else 1
            if current is None:
                current = [line, []]
            current[1].append(unescape(source[m.end():j]))
            i = j + 1
            continue
        if c == "'":
            j = i + 1
            while j < n and source[j] != "'":
                j += 2 if source[j] == "\\" else 1
            i = j + 1
        else:
            i += 1
        if current is not None:
            found.append((current[0], "".join(current[1])))
            current = None
    if current is not None:
        found.append((current[0], "".join(current[1])))
    return found


def source_literals(source_dir, head):
    """(file, line, text) of the literals of the sources that `head` matches."""
    out = []
    for root, _, files in os.walk(source_dir):
        for name in sorted(files):
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(root, name)
            with open(path, encoding="utf-8", errors="replace") as f:
                source = f.read()
            for line, text in literals(source):
                if head.match(text.lstrip()):
                    out.append((os.path.relpath(path, source_dir), line, text))
    return out


def parts_of(text):
    """The fixed parts of a literal, between its placeholders, blanks made single."""
    return [p for p in (simplified(p) for p in PLACEHOLDER.split(text)) if p]


def starts_with_parts(text, parts):
    return text.startswith(parts[0]) and Ran.in_order(text, parts)


class Ran:
    """The texts one engine ran, searchable by beginning and by part."""

    def __init__(self, texts):
        self.sorted = sorted(texts)
        self.joined = "\n".join(self.sorted)
        self.starts = []
        at = 0
        for t in self.sorted:
            self.starts.append(at)
            at += len(t) + 1

    @staticmethod
    def in_order(text, parts):
        at = 0
        for p in parts:
            at = text.find(p, at)
            if at < 0:
                return False
            at += len(p)
        return True

    def holds(self, parts):
        head = parts[0]
        i = bisect.bisect_left(self.sorted, head)
        while i < len(self.sorted) and self.sorted[i].startswith(head):
            if self.in_order(self.sorted[i], parts):
                return True
            i += 1
        # The literal inside a statement (a subquery, a part added to another's text).
        longest = max(parts, key=len)
        at = self.joined.find(longest)
        while at >= 0:
            k = bisect.bisect_right(self.starts, at) - 1
            if self.in_order(self.sorted[k], parts):
                return True
            at = self.joined.find(longest, self.starts[k] + len(self.sorted[k]) + 1)
        return False


def main():
    if len(sys.argv) not in (6, 7):
        sys.exit(__doc__)
    log_dir, source_dir, tests_source_dir, tests_file, programs_dir = sys.argv[1:6]
    not_yet = set()
    if len(sys.argv) == 7:
        with open(sys.argv[6], encoding="utf-8") as f:
            not_yet = {line.rstrip("\n") for line in f if line.strip() and not line.startswith("#")}
    with open(tests_file) as f:
        expected = [t.strip() for t in f if t.strip()]
    since = newest_program(programs_dir)
    files, missing = [], []
    for test in expected:
        written = current_files(log_dir, test, since)
        files += written
        if not written:
            missing.append(test)
    if missing:
        print(f"not a run of the whole suite since the last build ({len(missing)} of {len(expected)} database "
              f"tests wrote no statements, e.g. {', '.join(missing[:3])}): nothing judged")
        return SKIPPED
    ran = read_logs(files)
    server = Ran(ran["server"].keys())
    faults = 0

    # 1. What SQLite ran, the server ran too.
    on_sqlite_only = [t for t, own in ran["sqlite"].items()
                      if not own and t not in ran["server"] and not SCHEMA_CHANGE.match(t) and not SQLITE_OWN.search(t)]
    if on_sqlite_only:
        tests_own = [parts_of(text) for _, _, text in source_literals(tests_source_dir, TEST_HEAD)]
        tests_own = [p for p in tests_own if p and sum(len(x) for x in p) >= TEST_LITERAL_LEAST]
        on_sqlite_only = sorted(t for t in on_sqlite_only if not any(starts_with_parts(t, p) for p in tests_own))
    if on_sqlite_only:
        faults += len(on_sqlite_only)
        print(f"{len(on_sqlite_only)} statements ran on SQLite but never on the server "
              f"(failed there, or not run there):")
        for t in on_sqlite_only:
            print("   ", t)

    # 2. Every statement text of the sources ran on the server.
    unrun = []
    listed = set()
    for path, line, text in source_literals(source_dir, HEAD):
        if SQLITE_OWN.search(text) or WORKSHEET.search(text) or path in ENGINE_FILES:
            continue
        parts = parts_of(text)
        if not parts or server.holds(parts):
            continue
        key = f"{path}: {simplified(text)}"
        if key in not_yet:
            listed.add(key)
        else:
            unrun.append((path, line, simplified(text)))
    if unrun:
        faults += len(unrun)
        print(f"{len(unrun)} statement texts of the program never ran on the server:")
        for path, line, text in unrun:
            print(f"    {path}:{line}: {text}")
    paid = sorted(not_yet - listed)
    if paid:
        faults += len(paid)
        print(f"{len(paid)} statement texts of the list of those no test runs yet run on the server now, or are "
              f"gone: take them off the list")
        for key in paid:
            print("   ", key)
    if listed:
        print(f"{len(listed)} statement texts of the program no test runs yet (listed)")

    print(f"statements run: {len(ran['sqlite'])} on SQLite, {len(ran['server'])} on the server")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
