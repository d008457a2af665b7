#!/usr/bin/env python3
"""The statement check (check_statements.py) on small trees of sources, tests
and statement logs, one case each: what it must pass, and each statement that
never ran on the server, which it must name.

  check_statements_test.py <check_statements.py> <scratch folder>
"""
import os
import shutil
import subprocess
import sys

# No compiled copies beside the sources.
sys.dont_write_bytecode = True

from casetable import report, verdict

CHECK, WORK = sys.argv[1], sys.argv[2]

# A builder with two optional parts.
BUILDER = {"src/statistics/engine/q.cpp": """
QString DocumentsSql(bool byPartner, bool latestFirst)
{
    QString sql = QStringLiteral("select gl.gl_djh from kzm_jhd gl where gl.gl_kdrq>=?");
    if (byPartner)
        sql += QStringLiteral(" and gl.ghs_sn=?");
    sql += latestFirst ? QStringLiteral(" order by gl.gl_kdrq desc") : QStringLiteral(" order by gl.gl_djh");
    return sql;
}
"""}
BASE = "select gl.gl_djh from kzm_jhd gl where gl.gl_kdrq>=?"
EVERY_PART = [BASE + " and gl.ghs_sn=? order by gl.gl_kdrq desc", BASE + " order by gl.gl_djh"]
NOT_YET = "statistics/engine/q.cpp: and gl.ghs_sn=?"

CASES = [
    # (title, files, {engine: statements}, list of debts or None, text the refusal holds or None when it passes)
    ("every part of a builder ran on the server", BUILDER, {"server": EVERY_PART, "sqlite": EVERY_PART}, None, None),
    ("an optional condition that never ran", BUILDER, {"server": [BASE + " order by gl.gl_kdrq desc",
                                                                  BASE + " order by gl.gl_djh"]}, None,
     "statistics/engine/q.cpp:6: and gl.ghs_sn=?"),
    ("an optional order that never ran", BUILDER, {"server": [BASE + " and gl.ghs_sn=? order by gl.gl_djh"]}, None,
     "statistics/engine/q.cpp:7: order by gl.gl_kdrq desc"),
    ("a part that ran only in another builder's statement", BUILDER, {"server": [
        BASE + " order by gl.gl_kdrq desc", BASE + " order by gl.gl_djh",
        "select gl.gl_djh from kzm_cgddd gl where gl.gl_kdrq>=? and gl.ghs_sn=?"]}, None,
     "statistics/engine/q.cpp:6: and gl.ghs_sn=?"),
    ("a condition helper's part ran in some statement", {"src/sales/engine/c.cpp": """
QString PartnerCondition() { return QStringLiteral(" and h.kh_sn=?"); }
"""}, {"server": ["select 1 from kzm_xsthd h where h.id>0 and h.kh_sn=?"]}, None, None),
    ("a condition helper's part that never ran", {"src/sales/engine/c.cpp": """
QString PartnerCondition() { return QStringLiteral(" and h.kh_sn=?"); }
"""}, {"server": ["select 1 from kzm_xsthd h where h.id>0"]}, None, "sales/engine/c.cpp:2: and h.kh_sn=?"),
    ("a statement that never ran", {"src/sales/engine/d.cpp": """
void Mark() { ExecSql(QStringLiteral("update kzm_xsthd set th_flag=1 where gl_djh=?"), {}); }
"""}, {"server": ["select 1"]}, None, "sales/engine/d.cpp:2: update kzm_xsthd set th_flag=1 where gl_djh=?"),
    ("a listed debt", BUILDER, {"server": [BASE + " order by gl.gl_kdrq desc", BASE + " order by gl.gl_djh"]},
     [NOT_YET], None),
    ("a listed debt that runs now", BUILDER, {"server": EVERY_PART}, [NOT_YET], "take them off the list"),

    # A test's own statement is masked, a program's that only begins like it is not.
    ("a test's own statement on SQLite", {"tests/masterdata/t.cpp": """
void Clear(const QString& t) { ExecSql(QStringLiteral("delete from %1").arg(t)); }
"""}, {"sqlite": ["delete from kzm_goodsprice"], "server": ["select 1"]}, None, None),
    ("a program's statement behind a test's \"delete from %1\"", {"tests/masterdata/t.cpp": """
void Clear(const QString& t) { ExecSql(QStringLiteral("delete from %1").arg(t)); }
"""}, {"sqlite": ["delete from kzm_goodsprice where g_sn=?"], "server": ["select 1"]}, None,
     "delete from kzm_goodsprice where g_sn=?"),
    ("a listed statement SQLite ran alone", {}, {"sqlite": ["delete from kzm_goodsprice where g_sn=?"],
                                                 "server": ["select 1"]},
     ["sqlite only: delete from kzm_goodsprice where g_sn=?"], None),
    ("a program's statement behind a test's \"insert into\"", {"tests/admin/t.cpp": """
void Fill() { ExecSql(QStringLiteral("insert into") + QStringLiteral(" kzm_x values (1)")); }
"""}, {"sqlite": ["insert into kzm_ysyfk (k_ghskh, k_je) values (?, ?)"], "server": ["select 1"]}, None,
     "insert into kzm_ysyfk (k_ghskh, k_je) values (?, ?)"),
    ("a program's statement behind a test's \"select count(*) from\"", {"tests/sales/t.cpp": """
int Count(const QString& t) { return QueryInt(QStringLiteral("select count(*) from ") + t); }
"""}, {"sqlite": ["select count(*) from kzm_lsxssp where gl_djh=? and g_sn=?"], "server": ["select 1"]}, None,
     "select count(*) from kzm_lsxssp where gl_djh=? and g_sn=?"),
    ("a program's statement behind a test's \"select * from\"", {"tests/sales/t.cpp": """
Rows All(const QString& t) { return QueryRows(QStringLiteral("select * from ") + t); }
"""}, {"sqlite": ["select * from kzm_lsxsd where gl_djh=?"], "server": ["select 1"]}, None,
     "select * from kzm_lsxsd where gl_djh=?"),
]


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def prepare(root, files, logs, not_yet):
    shutil.rmtree(root, ignore_errors=True)
    for d in ("src", "tests", "programs"):
        os.makedirs(os.path.join(root, d), exist_ok=True)
    for path, text in files.items():
        write(os.path.join(root, path), text)
    for engine, statements in logs.items():
        write(os.path.join(root, "logs", "t1", f"{engine}-1.txt"), "".join(f"S {s}\n" for s in statements))
    write(os.path.join(root, "tests.txt"), "t1\n")
    write(os.path.join(root, "not_yet.txt"), "".join(k + "\n" for k in not_yet or []))


def run(root, *extra):
    args = [sys.executable, CHECK, *extra] + [os.path.join(root, x) for x in
                                              ("logs", "src", "tests", "tests.txt", "programs", "not_yet.txt")]
    done = subprocess.run(args, capture_output=True, text=True)
    return done.returncode, done.stdout + done.stderr


def main():
    failures = []
    for n, (title, files, logs, not_yet, expected) in enumerate(CASES, 1):
        root = os.path.join(WORK, f"case{n}")
        prepare(root, files, logs, not_yet)
        rc, out = run(root)
        failure = verdict(title, expected, rc != 0, out)
        if failure:
            failures.append(failure)

    # Recording the debts of the day: the list holds them, and the check passes with it.
    root = os.path.join(WORK, "record")
    prepare(root, BUILDER, {"server": [BASE + " order by gl.gl_kdrq desc", BASE + " order by gl.gl_djh"]}, None)
    rc, out = run(root, "--record")
    with open(os.path.join(root, "not_yet.txt"), encoding="utf-8") as f:
        recorded = [line.rstrip("\n") for line in f if not line.startswith("#")]
    if rc != 0 or recorded != [NOT_YET]:
        failures.append(f"recording the debts: wrote {recorded}, expected [{NOT_YET!r}]:\n{out}")
    rc, out = run(root)
    if rc != 0:
        failures.append(f"the recorded debts: refused:\n{out}")

    return report("The statement check", len(CASES) + 1, failures)


if __name__ == "__main__":
    sys.exit(main())
