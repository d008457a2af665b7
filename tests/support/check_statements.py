#!/usr/bin/env python3
"""Every statement of the program runs on the server.

  check_statements.py [--record] LOG_DIR SOURCE_DIR TESTS_SOURCE_DIR TESTS_FILE PROGRAMS_DIR [NOT_YET_FILE]

The database tests run with KZM_STATEMENT_LOG=LOG_DIR/<test name>: the data
layer writes there each statement text that ran to its end without an error,
once per process and engine (core/dcomm.h). After the whole suite has run,
this check holds the statements the server ran against

  1. the statements SQLite ran: every text SQLite ran ran on the server too,
     so a statement that fails on the server, or that the suite runs on
     SQLite only, is named. Left out are the engine's own (what
     core/engine.cpp and core/dbengine.cpp run for one engine, and the bulk
     writes whose rows a statement the engine chooses), changes of the schema
     (their column types are the engine's) and the tests' own statements (the
     text of a statement literal of TESTS_SOURCE_DIR, each placeholder one
     word: "delete from %1" is the test's "delete from kzm_x", never a
     program's "delete from kzm_x where id=?"; tests of one engine's files
     run them on that engine only);
  2. the statement texts of SOURCE_DIR: every string literal that begins a
     statement (select, insert, update, delete, with, create, drop, alter) is
     found, with its fixed parts in their order (the parts between the
     placeholders %1, %2 ...), in a statement the server ran; and every
     literal that goes on a statement (" and gl.ghs_sn=?", " order by ...",
     " left join ...": a part a builder adds or not) is found, its fixed
     parts in order, in a statement the server ran together with a statement
     beginning of its builder (the function, or the table of texts at file
     level, it stands in), or in any statement the server ran where its
     builder begins none. Left out are the literals that name SQLite's own
     catalogue or commands (sqlite_master, pragma ...), worksheets read as
     tables ("[ddd$]"), and those of core/engine.cpp and core/dbengine.cpp,
     the one place where the engines differ.

NOT_YET_FILE lists statement texts and parts of the program that no test
runs yet on the server, as "<file>: <text>" (blanks made single), and
statements SQLite ran and the server did not, as "sqlite only: <text>", each a
debt: one that runs on the server now, or is gone from the sources, must
leave the list, and any other text that never ran on the server fails the
check. With --record before the arguments, the check writes the texts that
never ran on the server into NOT_YET_FILE instead (after a run of the whole
suite, when a stronger check finds debts of the day; the list only shrinks
after that).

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
# How the list of debts names a statement SQLite ran and the server did not.
SQLITE_ONLY = "sqlite only: "
# A literal that goes on a statement: a condition, an order, a grouping, a
# join, a set list, a union, values, a subquery's end ...
PART = re.compile(r"^\(?\s*(?:,\s*)?(?:and|or|not|where|order\s+by|group\s+by|having|limit|offset|union(?:\s+all)?|except|"
                  r"intersect|(?:(?:left|right|full|inner|cross)\s+)?(?:outer\s+)?join|on|set|values|from|exists|case|"
                  r"when|then|else|end|returning|as)(?![A-Za-z0-9_])", re.I)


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
    """(line, text, builder) of each string literal, adjacent literals joined;
    the builder is where the outermost block (a function's body, a table of
    texts) it stands in opens, None outside any."""
    found = []
    i, n = 0, len(source)
    line = 1
    current = None  # [line, parts, builder] of the literal being joined
    blocks = []  # for each open brace: the builder it opens, or None for a namespace or class
    head = []  # the code since the last ";", "{" or "}"
    builder = None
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
        m = RAW.match(source, i)
        if m and (i == 0 or not (source[i - 1].isalnum() or source[i - 1] == "_")):
            end = source.find(")" + m.group(2) + '"', m.end())
            end = n if end < 0 else end
            text = source[m.end():end]
            if current is None:
                current = [line, [], builder]
            current[1].append(text)
            line += source.count("\n", i, end)
            i = end + len(m.group(2)) + 2
            head.append('""')
            continue
        m = PLAIN.match(source, i)
        if m and (i == 0 or not (source[i - 1].isalnum() or source[i - 1] == "_") or m.group(1)):
            j = m.end()
            while j < n and source[j] != '"':
                j += 2 if source[j] == "\\" else 1
            if current is None:
                current = [line, [], builder]
            current[1].append(unescape(source[m.end():j]))
            i = j + 1
            head.append('""')
            continue
        if c == "'":
            j = i + 1
            while j < n and source[j] != "'":
                j += 2 if source[j] == "\\" else 1
            i = j + 1
        else:
            m = WORD.match(source, i)
            if m:
                head.append(m.group(0))
                i = m.end()
            else:
                if c == "{":
                    code = " ".join(head)
                    if builder is None and SCOPE.search(code) and "(" not in code and "=" not in code:
                        blocks.append(None)
                    else:
                        if builder is None:
                            builder = i
                        blocks.append(builder)
                    head = []
                elif c == "}":
                    if blocks:
                        blocks.pop()
                    builder = next((b for b in blocks if b is not None), None)
                    head = []
                elif c == ";":
                    head = []
                else:
                    head.append(c)
                i += 1
        if current is not None:
            found.append((current[0], "".join(current[1]), current[2]))
            current = None
    if current is not None:
        found.append((current[0], "".join(current[1]), current[2]))
    return found


RAW = re.compile(r'(u8|u|U|L)?R"([^(\s]*)\(')
PLAIN = re.compile(r'(u8|u|U|L)?"')
WORD = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
# What opens a namespace's or a class's braces rather than a builder's.
SCOPE = re.compile(r'(^|\s)(namespace|class|struct|union|enum|extern\s+"")(\s|$)')


def source_literals(source_dir, head, part=None):
    """(file, line, text, builder, whether it begins a statement) of the
    literals of the sources that `head` (or `part`) matches."""
    out = []
    for root, _, files in os.walk(source_dir):
        for name in sorted(files):
            if not name.endswith((".cpp", ".h", ".inc")):
                continue
            path = os.path.join(root, name)
            with open(path, encoding="utf-8", errors="replace") as f:
                source = f.read()
            for line, text, builder in literals(source):
                begins = bool(head.match(text.lstrip()))
                if begins or (part is not None and part.match(text)):
                    out.append((os.path.relpath(path, source_dir), line, text, builder, begins))
    return out


def same_statement(text):
    """The pattern of the statements a test's literal runs: the literal
    itself, each placeholder one word."""
    pieces = [re.escape(p) for p in PLACEHOLDER.split(simplified(text))]
    return re.compile(r"\S+".join(pieces))


def parts_of(text):
    """The fixed parts of a literal, between its placeholders, blanks made single."""
    return [p for p in (simplified(p) for p in PLACEHOLDER.split(text)) if p]


class Ran:
    """The texts one engine ran, searchable by beginning and by part."""

    def __init__(self, texts):
        self.sorted = sorted(texts)
        self.joined = "\n".join(self.sorted)
        self.starts = []
        self.cache = {}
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

    def holding(self, part):
        """The indexes of the texts that hold `part`."""
        found = self.cache.get(part)
        if found is None:
            found = []
            at = self.joined.find(part)
            while at >= 0:
                k = bisect.bisect_right(self.starts, at) - 1
                found.append(k)
                at = self.joined.find(part, self.starts[k] + len(self.sorted[k]) + 1)
            self.cache[part] = found
        return found

    def holds_with(self, parts, heads):
        """Whether a text holds `parts` in order and the parts of one of `heads` in theirs."""
        for h in heads:
            for k in self.holding(max(h, key=len)):
                t = self.sorted[k]
                if self.in_order(t, h) and self.in_order(t, parts):
                    return True
        return False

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
    args = sys.argv[1:]
    record = bool(args) and args[0] == "--record"
    if record:
        args = args[1:]
    if len(args) not in (5, 6) or (record and len(args) != 6):
        sys.exit(__doc__)
    log_dir, source_dir, tests_source_dir, tests_file, programs_dir = args[:5]
    not_yet = set()
    if len(args) == 6 and not record:
        with open(args[5], encoding="utf-8") as f:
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
        tests_own = [x[2] for x in source_literals(tests_source_dir, TEST_HEAD)]
        tests_own = [same_statement(text) for text in tests_own
                     if sum(len(p) for p in parts_of(text)) >= TEST_LITERAL_LEAST]
        on_sqlite_only = sorted(t for t in on_sqlite_only if not any(p.fullmatch(t) for p in tests_own))
    listed = {SQLITE_ONLY + t for t in on_sqlite_only} & not_yet
    on_sqlite_only = [t for t in on_sqlite_only if SQLITE_ONLY + t not in listed]
    if on_sqlite_only and not record:
        faults += len(on_sqlite_only)
        print(f"{len(on_sqlite_only)} statements ran on SQLite but never on the server "
              f"(failed there, or not run there):")
        for t in on_sqlite_only:
            print("   ", t)

    # 2. Every statement text of the sources ran on the server, and every
    # part a builder adds ran there in one of its builder's statements.
    program = [x for x in source_literals(source_dir, HEAD, PART)
               if not (SQLITE_OWN.search(x[2]) or WORKSHEET.search(x[2]) or x[0] in ENGINE_FILES)]
    heads_of = {}
    for path, _, text, builder, begins in program:
        if begins and builder is not None and parts_of(text):
            heads_of.setdefault((path, builder), []).append(parts_of(text))
    unrun = []
    for path, line, text, builder, begins in program:
        parts = parts_of(text)
        if not parts:
            continue
        heads = heads_of.get((path, builder)) if not begins and builder is not None else None
        if server.holds_with(parts, heads) if heads else server.holds(parts):
            continue
        key = f"{path}: {simplified(text)}"
        if key in not_yet:
            listed.add(key)
        else:
            unrun.append((path, line, simplified(text), begins))
    if record:
        keys = sorted({f"{path}: {text}" for path, _, text, _ in unrun}) + [SQLITE_ONLY + t for t in on_sqlite_only]
        with open(args[5], "w", encoding="utf-8") as f:
            f.write("# Statement texts and parts of the program no test runs on the server yet "
                    "(tests/support/check_statements.py).\n")
            f.writelines(k + "\n" for k in keys)
        print(f"{len(keys)} statement texts and parts that never ran on the server written to {args[5]}")
        return 0
    texts = [u for u in unrun if u[3]]
    parts = [u for u in unrun if not u[3]]
    if texts:
        print(f"{len(texts)} statement texts of the program never ran on the server:")
        for path, line, text, _ in texts:
            print(f"    {path}:{line}: {text}")
    if parts:
        print(f"{len(parts)} parts of the program's statements never ran on the server in a statement of their "
              f"builder:")
        for path, line, text, _ in parts:
            print(f"    {path}:{line}: {text}")
    if unrun:
        faults += len(unrun)
        if len(args) == 6:
            print("(after a run of the whole suite, the debts of the day are listed by:\n    python3 "
                  + " ".join([sys.argv[0], "--record"] + args) + ")")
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
