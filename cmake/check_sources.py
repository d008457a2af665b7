#!/usr/bin/env python3
"""The statement and type rules of the layer check (cmake/check_layers.cmake).

  check_sources.py SRC OWNERS...

OWNERS are "<family>=<file>,<file>..." (files from SRC), one for each table
family; the family g_kc is the goods' stock total (an update of kzm_goods that
sets g_kc). Every file under SRC that the build compiles or includes (.cpp,
.h and the like, .inc ...) is read as C++: comments, literals (adjacent ones
joined, raw ones over several lines, escapes resolved) and preprocessor lines
as the compiler sees them. Prints one fault a line and ends with 1 when there
is any.

Writes. A write statement (insert [or ...] into, replace into, update [or ...],
delete from, truncate, merge into) found in a literal names its table right
after the verb, quoted ("kzm_x", `kzm_x`, [kzm_x]) or not, with a schema
(main.kzm_x) or not, SQL comments between the words; the family is written
there. A family is written in its owner's files alone (and in core's schema,
core/schema*.cpp, which creates, seeds and upgrades every table). A write
whose table is no literal (the literal ends at the verb or inside the name:
"update %1", "update " + table, "update kzm_" KZM_PART) hides its table: it
stands only in the files src/README.md lists under "Write statements on a
table named at run time" (a file listed there that builds none must leave
the list); such a file may not name a family's table alone in
a literal ("kzm_lsxsd") unless it is the family's owner. An update of
kzm_goods writes g_kc when its set list assigns g_kc, also through an alias,
or when that list goes on past the literal; so does a literal that continues
a set list with an assignment of g_kc (", g_kc=?").

Types. Two files may not define the same name in the same namespace, the
namespace read as written (nested ones, "namespace a::b", names qualified at
their definition): a class, struct or union (a template's specialisation
under its arguments), an enum, a `using` alias or a `typedef`, at namespace
level. A header's names count wherever they stand; a source's (.cpp) count
unless they stand in an unnamed namespace, which keeps them to that source.
"""
import os
import re
import sys

SOURCE_EXT = {".cpp", ".cc", ".cxx", ".c"}
HEADER_EXT = {".h", ".hh", ".hpp", ".hxx", ".inc", ".inl", ".ipp", ".tcc", ".def"}
README_HEADING = "### Write statements on a table named at run time"


# ---- C++ tokens ----

class Token:
    __slots__ = ("kind", "text", "line", "pp")

    def __init__(self, kind, text, line, pp):
        self.kind, self.text, self.line, self.pp = kind, text, line, pp


ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "\\": "\\", '"': '"', "'": "'", "?": "?", "a": "\a", "b": "\b",
           "f": "\f", "v": "\v"}


def unescape(body):
    out = []
    i, n = 0, len(body)
    while i < n:
        c = body[i]
        if c != "\\" or i + 1 >= n:
            out.append(c)
            i += 1
            continue
        e = body[i + 1]
        if e in ESCAPES:
            out.append(ESCAPES[e])
            i += 2
        elif e == "x":
            m = re.match(r"[0-9a-fA-F]+", body[i + 2:])
            out.append(chr(int(m.group(0), 16) % 0x110000) if m else "x")
            i += 2 + (len(m.group(0)) if m else 0)
        elif e in "01234567":
            m = re.match(r"[0-7]{1,3}", body[i + 1:])
            out.append(chr(int(m.group(0), 8)))
            i += 1 + len(m.group(0))
        elif e in "uU":
            width = 4 if e == "u" else 8
            try:
                out.append(chr(int(body[i + 2:i + 2 + width], 16)))
            except ValueError:
                pass
            i += 2 + width
        else:
            out.append(e)
            i += 2
    return "".join(out)


TOKEN = re.compile(r"""
 (?P<nl>\n)
|(?P<blank>[ \t\r\f\v]+|//[^\n]*)
|(?P<comment>/\*.*?(?:\*/|\Z))
|(?P<raw>(?:u8|u|U|L)?R"(?P<delim>[^()\\\s"]{0,16})\((?P<rawbody>.*?)(?:\)(?P=delim)"|\Z))
|(?P<str>(?:u8|u|U|L)?"(?P<body>(?:[^"\\\n]|\\.)*)"?)
|(?P<chr>(?:u8|u|U|L)?'(?:[^'\\\n]|\\.)*'?)
|(?P<id>[A-Za-z_$][A-Za-z0-9_$]*)
|(?P<num>\.?[0-9](?:[eEpP][+-]|[A-Za-z0-9_.']|)*)
|(?P<op>::|.)
""", re.X | re.S)


def tokens(source):
    """The tokens of a source, comments left out; a preprocessor line's are
    marked `pp`."""
    # Line splices first, keeping the line count of what follows.
    if "\\\n" in source:
        source = re.sub(r"\\\n", "", source)
    out = []
    append = out.append
    line = 1
    pp = False
    line_start = True
    for m in TOKEN.finditer(source):
        kind = m.lastgroup
        if kind == "nl":
            line += 1
            pp = False
            line_start = True
            continue
        if kind == "blank":
            continue
        if kind == "comment":
            line += m.group(0).count("\n")
            continue
        if kind == "raw":
            append(Token("str", m.group("rawbody"), line, pp))
            line += m.group(0).count("\n")
        elif kind == "str":
            body = m.group("body")
            append(Token("str", unescape(body) if "\\" in body else body, line, pp))
        elif kind == "op" and m.group(0) == "#" and line_start:
            pp = True
            append(Token("op", "#", line, True))
        else:
            append(Token(kind, m.group(0), line, pp))
        line_start = False
    return out


def literals(toks):
    """(line, text) of each literal, adjacent literals joined."""
    found = []
    i, n = 0, len(toks)
    while i < n:
        t = toks[i]
        if t.kind != "str":
            i += 1
            continue
        parts = [t.text]
        j = i + 1
        while j < n and toks[j].kind == "str" and toks[j].pp == t.pp:
            parts.append(toks[j].text)
            j += 1
        found.append((t.line, "".join(parts)))
        i = j
    return found


# ---- Writes ----

SQL_COMMENT = re.compile(r"/\*.*?(\*/|$)|--[^\n]*", re.S)
SQL_NAME = r'(?:"[^"]*"|`[^`]*`|\[[^\]]*\]|[A-Za-z_][A-Za-z0-9_$]*)'
WRITE = re.compile(r"(?<![A-Za-z0-9_$.\"`\]])(?:insert\s+(?:or\s+[a-z]+\s+)?into|replace\s+into|merge\s+into"
                   r"|update(?:\s+or\s+[a-z]+)?|delete\s+from|truncate(?:\s+table)?)(?:\s+only)?(?![A-Za-z0-9_$])",
                   re.I)
# A word before "update" that makes it no statement: "for update", "do
# update set", "on update cascade", "after update on", "before update of".
NOT_A_WRITE_BEFORE = re.compile(r"(?:^|[^a-z0-9_])(for|do|on|of|after|before|instead|key)\s*$", re.I)
TABLE = re.compile(r"\s*(" + SQL_NAME + r")(?:\s*\.\s*(" + SQL_NAME + r"))?")
ALIAS_THEN_SET = re.compile(r"\s+(?:as\s+)?(" + SQL_NAME + r")\s+set(?![A-Za-z0-9_$])|\s+set(?![A-Za-z0-9_$])", re.I)
SET_END = re.compile(r"(?<![A-Za-z0-9_$])(where|from|returning|on\s+conflict)(?![A-Za-z0-9_$])|;", re.I)
# A literal that goes on with a set list (", g_kc=?"), not a condition.
SET_CONTINUATION = re.compile(r'^\s*,?\s*(?:' + SQL_NAME + r'\s*\.\s*)?(?:g_kc|"g_kc")\s*=(?!=)', re.I)


def unquoted(name):
    if name[:1] in "\"`[":
        return name[1:-1]
    return name


def top_level_set_list(text, start):
    """The set list of an update from `start` (after "set"), and whether it
    runs to the literal's end."""
    depth = 0
    i = start
    while i < len(text):
        c = text[i]
        if c == "(":
            depth += 1
        elif c == ")":
            depth -= 1
        elif c == "'":
            j = text.find("'", i + 1)
            i = len(text) if j < 0 else j
        elif depth == 0:
            m = SET_END.match(text, i)
            if m and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
                return text[start:i], False
        i += 1
    return text[start:], True


def assigns_goods_total(set_list):
    depth = 0
    piece = []
    pieces = []
    for c in set_list:
        if c == "(":
            depth += 1
        elif c == ")":
            depth -= 1
        if c == "," and depth == 0:
            pieces.append("".join(piece))
            piece = []
        else:
            piece.append(c)
    pieces.append("".join(piece))
    for p in pieces:
        m = re.match(r'\s*(?:' + SQL_NAME + r'\s*\.\s*)?(' + SQL_NAME + r')\s*=', p)
        if m and unquoted(m.group(1)).lower() == "g_kc":
            return True
    return False


def writes_in(text, families):
    """(written families, whether a write's table is no literal) of one literal."""
    text = SQL_COMMENT.sub(" ", text)
    written = set()
    built = False
    family_tables = {f for f in families if f != "g_kc"}
    if SET_CONTINUATION.match(text):
        written.add("g_kc")
    for m in WRITE.finditer(text):
        verb = m.group(0).split()[0].lower()
        if verb == "update" and NOT_A_WRITE_BEFORE.search(text[:m.start()]):
            continue
        t = TABLE.match(text, m.end())
        if not t or t.group(1).startswith("%"):
            # Nothing but blanks, or a placeholder, after the verb.
            if text[m.end():].strip() == "" or re.match(r"\s*%\d", text[m.end():]):
                built = True
            continue
        name = unquoted(t.group(2) or t.group(1)).lower()
        rest = text[t.end():]
        if (rest == "" or re.match(r"%\d", rest)) and name not in family_tables and name != "kzm_goods":
            # The name goes on outside the literal (or in a placeholder):
            # no literal table where it may become a family's.
            if any(f.startswith(name) for f in family_tables | {"kzm_goods"}):
                built = True
            continue
        if name in family_tables:
            if verb != "update" or ALIAS_THEN_SET.match(rest):
                written.add(name)
            elif rest.strip() == "" or re.fullmatch(r"\s+(as\s+)?" + SQL_NAME + r"\s*", rest, re.I):
                written.add(name)
        if name == "kzm_goods" and verb == "update":
            s = ALIAS_THEN_SET.match(rest)
            if s:
                set_list, open_end = top_level_set_list(rest, s.end())
                if assigns_goods_total(set_list) or (open_end and (set_list.strip() == ""
                                                                   or set_list.rstrip().endswith(","))):
                    written.add("g_kc")
            elif rest.strip() == "" or re.fullmatch(r"\s+(as\s+)?" + SQL_NAME + r"\s*", rest, re.I):
                written.add("g_kc")
    return written, built


def builder_files(src):
    """The files src/README.md lets build write statements on table names."""
    path = os.path.join(src, "README.md")
    if not os.path.exists(path):
        return set()
    files = set()
    inside = False
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#"):
                inside = line.strip() == README_HEADING
                continue
            if inside and line.lstrip().startswith(("-", "*")):
                # The files the item names before its colon.
                head = line.split(":", 1)[0]
                files.update(re.findall(r"`([^`]+\.[a-z]+)`", head))
    return files


# ---- Types ----

SPECIFIERS = {"inline", "constexpr", "constinit", "static", "const", "volatile", "extern", "thread_local", "export",
              "typedef", "mutable"}
CLASS_KEYS = {"class", "struct", "union"}


def skip_balanced(toks, i, open_, close):
    """The index after the group that opens at toks[i]."""
    depth = 0
    while i < len(toks):
        if toks[i].text == open_:
            depth += 1
        elif toks[i].text == close:
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return i


def skip_attributes(toks, i):
    """Past attributes, alignas(...), __attribute__((...)), __declspec(...) and
    export macros (an upper-case name followed by another name)."""
    while i < len(toks):
        t = toks[i]
        if t.text == "[" and i + 1 < len(toks) and toks[i + 1].text == "[":
            i = skip_balanced(toks, i, "[", "]")
        elif t.text in ("alignas", "__attribute__", "__declspec", "__attribute") and i + 1 < len(toks) \
                and toks[i + 1].text == "(":
            i = skip_balanced(toks, i + 1, "(", ")")
        elif t.kind == "id" and re.fullmatch(r"[A-Z][A-Z0-9_]*", t.text) and i + 1 < len(toks) \
                and toks[i + 1].kind == "id" and t.text not in ("final",):
            i += 1
        else:
            return i
    return i


def angle_group(toks, i):
    """The index after a template argument list that opens at toks[i] ("<")."""
    depth = 0
    while i < len(toks):
        s = toks[i].text
        if s in "<":
            depth += 1
        elif s == ">":
            depth -= 1
            if depth == 0:
                return i + 1
        elif s in ("(", "["):
            i = skip_balanced(toks, i, s, ")" if s == "(" else "]") - 1
        elif s in (";", "{", "}"):
            return i
        i += 1
    return i


def skip_prefix(decl):
    """Past the template heads, specifiers, attributes and macro calls before
    a declaration's type."""
    i = 0
    while i < len(decl):
        t = decl[i]
        if t.text == "template":
            i += 1
            if i < len(decl) and decl[i].text == "<":
                i = angle_group(decl, i)
        elif t.text in SPECIFIERS and t.text != "typedef":
            i += 1
        elif t.text == "[" or t.text in ("alignas", "__attribute__", "__declspec"):
            j = skip_attributes(decl, i)
            if j == i:
                return i
            i = j
        elif t.kind == "id" and re.fullmatch(r"(Q_|QT_|KZM_)?[A-Z][A-Z0-9_]*", t.text) and t.text not in CLASS_KEYS:
            # A macro: Q_DECLARE_METATYPE(X), QT_BEGIN_NAMESPACE.
            i += 1
            if i < len(decl) and decl[i].text == "(":
                i = skip_balanced(decl, i, "(", ")")
        else:
            return i
    return i


def qualified_name(decl, i):
    """(name as written with its template arguments, index after) at decl[i]."""
    parts = []
    if i < len(decl) and decl[i].text == "::":
        parts.append("")
        i += 1
    while i < len(decl) and decl[i].kind == "id":
        name = decl[i].text
        i += 1
        if i < len(decl) and decl[i].text == "<":
            j = angle_group(decl, i)
            name += "".join(t.text if t.kind != "str" else '"' + t.text + '"' for t in decl[i:j])
            i = j
        parts.append(name)
        if i < len(decl) and decl[i].text == "::" and i + 1 < len(decl) and decl[i + 1].kind == "id":
            i += 1
            continue
        break
    return "::".join(parts), i


def class_head(decl):
    """The name a class, struct, union or enum head defines, the head being
    the tokens before its body's "{", or None."""
    i = skip_prefix(decl)
    if i >= len(decl):
        return None
    key = decl[i].text
    if key == "typedef":
        i = skip_prefix(decl[i + 1:]) + i + 1
        if i >= len(decl):
            return None
        key = decl[i].text
    if key == "enum":
        i += 1
        if i < len(decl) and decl[i].text in ("class", "struct"):
            i += 1
    elif key in CLASS_KEYS:
        i += 1
    else:
        return None
    i = skip_attributes(decl, i)
    name, i = qualified_name(decl, i)
    if not name:
        return ""
    if i < len(decl) and decl[i].text == "final":
        i += 1
    if i == len(decl) or decl[i].text == ":":
        return name
    return None


def with_depth(toks):
    """(token, how many brackets, parentheses and angles are open at it)."""
    depth = 0
    for t in toks:
        if t.text in ("(", "[", "<"):
            depth += 1
        elif t.text in (")", "]", ">"):
            depth -= 1
            yield t, depth + 1
            continue
        yield t, depth - (t.text in ("(", "[", "<"))


def typedef_names(decl):
    """The names a typedef declares; its body, if any, stands as one "{}" token."""
    names = []
    body = [k for k, t in enumerate(decl) if t.text == "{}"]
    rest = decl[body[-1] + 1:] if body else decl[1:]
    declarators = [[]]
    for t, depth in with_depth(rest):
        if t.text == "," and depth == 0:
            declarators.append([])
        else:
            declarators[-1].append(t)
    for d in declarators:
        texts = [t.text for t in d]
        name = None
        for k in range(len(d) - 2):
            if texts[k] == "(" and texts[k + 1] in ("*", "&", "^") and d[k + 2].kind == "id":
                name = d[k + 2].text
                break
        if name is None:
            for t, depth in with_depth(d):
                if t.kind == "id" and depth == 0 and t.text not in ("const", "volatile"):
                    name = t.text
        if name:
            names.append(name)
    return names


def names_defined(toks, source):
    """(namespace-qualified name, line) of each name the tokens define at namespace level."""
    found = []
    scopes = []  # ("ns", [names]) | ("anon",) | ("extern",)
    decl = []
    toks = [t for t in toks if not t.pp]
    i, n = 0, len(toks)

    def where():
        if source and any(s[0] == "anon" for s in scopes):
            return None
        names = []
        for s in scopes:
            if s[0] == "ns":
                names += s[1]
        return "::".join(names)

    def add(name, line):
        ns = where()
        if ns is None or not name:
            return
        # Keys as written out in full: "sales::one::X", "::X" in the global namespace.
        base = name.split("<", 1)[0]
        if name.startswith("::"):
            key = name[2:] if "::" in base[2:] else name
        elif ns:
            key = ns + "::" + name
        else:
            key = name if "::" in base else "::" + name
        found.append((key, line))

    def end_decl():
        nonlocal decl
        rest = decl[skip_prefix(decl):]
        if rest and rest[0].text == "typedef":
            for name in typedef_names(rest):
                add(name, rest[0].line)
        elif len(rest) > 2 and rest[0].text == "using" and rest[1].kind == "id" and rest[2].text == "=":
            add(rest[1].text, rest[0].line)
        decl = []

    while i < n:
        t = toks[i]
        s = t.text
        if t.kind == "op" and s == ";":
            end_decl()
            i += 1
            continue
        if t.kind == "op" and s == "}":
            end_decl()
            if scopes:
                scopes.pop()
            i += 1
            continue
        if t.kind == "op" and s == "{":
            head = decl
            texts = [x.text for x in head]
            if texts and texts[-1] != "=" and "namespace" in texts and texts[0] in ("namespace", "inline") \
                    and "=" not in texts:
                names = [x.text for x in head if x.kind == "id" and x.text not in ("namespace", "inline")]
                scopes.append(("ns", names) if names else ("anon",))
                decl = []
                i += 1
                continue
            if len(head) == 2 and texts[0] == "extern" and head[1].kind == "str":
                scopes.append(("extern",))
                decl = []
                i += 1
                continue
            name = class_head(head)
            if name:
                add(name, head[0].line if head else t.line)
            j = skip_balanced(toks, i, "{", "}")
            is_type = name is not None
            function_body = not is_type and ")" in texts and "=" not in texts
            decl = head + [Token("op", "{}", t.line, False)]
            i = j
            if function_body:
                decl = []
            continue
        decl.append(t)
        i += 1
    return found


# ---- The check ----

def source_files(src):
    out = []
    for root, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            ext = os.path.splitext(name)[1]
            if ext in SOURCE_EXT or ext in HEADER_EXT:
                out.append(os.path.join(root, name))
    return out


def check(src, owners):
    """The faults of the tree `src`, `owners` giving each family its owner's files."""
    src = os.path.abspath(src)
    families = sorted(owners)
    builders = builder_files(src)
    faults = []
    defined = {}
    building = set()
    for path in source_files(src):
        rel = os.path.relpath(path, src).replace(os.sep, "/")
        with open(path, encoding="utf-8", errors="replace") as f:
            toks = tokens(f.read())
        # Writes.
        if not re.match(r"core/schema[^/]*\.cpp$", rel):
            written = {}
            built_at = None
            named = set()
            for line, text in literals(toks):
                w, built = writes_in(text, families)
                for family in w:
                    written.setdefault(family, line)
                if built and built_at is None:
                    built_at = line
                name = text.strip().lower()
                if name in owners and name != "g_kc" and text == text.strip():
                    named.add(name)
            for family in sorted(written):
                if rel not in owners[family]:
                    faults.append(f"{path}:{written[family]}: writes {family}, which only its owner writes "
                                  f"({', '.join(owners[family])}): call the owner's functions")
            if built_at is not None:
                building.add(rel)
                if rel not in builders:
                    faults.append(f"{path}:{built_at}: builds a write statement on a table named at run time, "
                                  f"which only the files src/README.md lists under \"{README_HEADING[4:]}\" do")
                else:
                    for family in sorted(named):
                        if rel not in owners[family]:
                            faults.append(f"{path}: builds write statements on table names and names {family}, "
                                          f"which only its owner writes ({', '.join(owners[family])}): call the "
                                          f"owner's functions")
        # Types.
        source = os.path.splitext(path)[1] in SOURCE_EXT
        for key, line in names_defined(toks, source):
            first = defined.setdefault(key, path)
            if first != path:
                faults.append(f"{path}:{line}: {key} is defined in {first} too: one name, one type")
    for rel in sorted(builders - building):
        faults.append(f"{os.path.join(src, 'README.md')}: lists {rel} under \"{README_HEADING[4:]}\", which builds "
                      f"no such statement (any more): take it off the list")
    return faults


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    owners = {}
    for arg in sys.argv[2:]:
        family, files = arg.split("=", 1)
        owners[family.lower()] = [f for f in files.split(",") if f]
    faults = check(sys.argv[1], owners)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
