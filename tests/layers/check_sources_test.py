#!/usr/bin/env python3
"""The statement and type rules of the layer check (cmake/check_sources.py)
on small source trees, one case each: a tree it must pass, and each fault it
must refuse with its message. The families and their owners are those of
cmake/check_layers.cmake.

  check_sources_test.py <cmake folder> <scratch folder>
"""
import importlib.util
import os
import re
import shutil
import sys

# No compiled copies beside the sources.
sys.dont_write_bytecode = True

CMAKE_DIR, WORK = sys.argv[1], sys.argv[2]
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "support"))
from casetable import report, verdict  # noqa: E402

spec = importlib.util.spec_from_file_location("check_sources", os.path.join(CMAKE_DIR, "check_sources.py"))
check_sources = importlib.util.module_from_spec(spec)
spec.loader.exec_module(check_sources)


def owners_of_layer_check():
    with open(os.path.join(CMAKE_DIR, "check_layers.cmake"), encoding="utf-8") as f:
        text = f.read()
    families = re.search(r"^set\(families ([^)]*)\)", text, re.M).group(1).split()
    return {fam: re.search(r"^set\(writers_" + fam + r" ([^)]*)\)", text, re.M).group(1).split() for fam in families}


OWNERS = owners_of_layer_check()
# The README's list of the files that build write statements on table names.
BUILDERS = ("# The source tree\n\n### Write statements on a table named at run time\n\n{}\n\n## Glossary\n\n"
            "- `sales/engine/other.cpp`: not in the list\n")


def readme(*files):
    return BUILDERS.format("\n".join(f"- `{f}`: its tables" for f in files))


CASES = [
    # ---- One name, one type: the namespace as written ----
    ("sound tree", None, {
        "core/money.h": "#pragma once\nclass Money {\npublic:\n    struct Part { int x; };\n    enum class Kind { A };\n"
                        "    using Raw = long;\n};\ntemplate <class T> struct Box { T v; };",
        "core/ledger.h": "#pragma once\n#include \"core/money.h\"\n#include <QString>\nclass Money;\nclass Ledger {\n"
                         "    struct Part { int y; };\n    using Raw = int;\n};\ninline int f()\n{\n    struct Local { };\n"
                         "    return 0;\n}\ntemplate <> struct Box<int> { };\nstruct Money* Find() { return nullptr; }",
        "sales/engine/a.h": "#pragma once\n#include \"core/ledger.h\"\nnamespace sales {\nstruct Part { };\n"
                            "using Raw = int;\n}",
        "shell/b.h": "#pragma once\n#include \"sales/engine/a.h\"\nstruct Shell { QString s = \"{\"; };"}),
    ("duplicate class", "sales::Line is defined in", {
        "sales/a.h": "namespace sales {\nclass Line {\n};\n}",
        "sales/engine/b.h": "namespace sales {\nstruct Line : public Base { };\n}"}),
    ("duplicate enum class", "inventory::Mode is defined in", {
        "inventory/a.h": "namespace inventory {\nenum class Mode { Add, Edit };\n}",
        "inventory/b.h": "namespace inventory {\nenum class Mode : int {\n    View\n};\n}"}),
    ("duplicate using", "finance::Rows is defined in", {
        "finance/a.h": "namespace finance {\nusing Rows = QList<int>;\n}",
        "finance/engine/b.h": "namespace finance {\nusing Rows = QList<double>;\n}"}),
    ("duplicate one-line template struct", "daily::Holder is defined in", {
        "daily/a.h": "namespace daily {\ntemplate <class T> struct Holder { T v; };\n}",
        "daily/b.h": "namespace daily {\nstruct Holder { };\n}"}),
    ("indented duplicate", "pos::Bill is defined in", {
        "pos/a.h": "namespace pos {\n    struct Bill {\n        int n;\n    };\n}",
        "pos/b.h": "namespace pos {\n  class Bill\n  {\n  };\n}"}),
    ("duplicate in shell and core (global)", "::Splash is defined in", {
        "core/a.h": "class Splash { };",
        "shell/b.h": "class Splash\n{\n};"}),
    ("sound sources", None, {
        "sales/a.h": "#pragma once\nnamespace sales {\nstruct Plan;\nclass Window { };\n}",
        "sales/a.cpp": "#include \"sales/a.h\"\nnamespace sales {\nstruct Plan { int n; };\nnamespace {\n"
                       "struct PlantRow { int a; };\ntypedef int Cells[2];\n}\nstruct Window::Part { };\n}",
        "sales/engine/b.cpp": "namespace sales {\nnamespace {\nstruct PlantRow { double b; };\nusing Cells = long;\n}\n}",
        "core/c.cpp": "namespace {\nclass Splash { };\n}"}),
    ("duplicate struct in two sources", "sales::PlantRow is defined in", {
        "sales/a.cpp": "namespace sales {\nstruct PlantRow { int a; };\n}",
        "sales/engine/b.cpp": "namespace sales {\nstruct PlantRow {\n    double b;\n};\n}"}),
    ("source type against a header's", "::Splash is defined in", {
        "core/a.h": "class Splash { };",
        "shell/b.cpp": "class Splash : public QWidget\n{\n};"}),
    ("duplicate typedef", "finance::Amount is defined in", {
        "finance/a.h": "namespace finance {\ntypedef long Amount;\n}",
        "finance/engine/b.h": "namespace finance {\nusing Amount = int;\n}"}),
    ("duplicate typedef of a function pointer", "pos::Done is defined in", {
        "pos/a.cpp": "namespace pos {\ntypedef void (*Done)(int);\n}",
        "pos/engine/b.h": "namespace pos {\nstruct Done { };\n}"}),
    ("another layer's type redefined in its namespace, written out", "masterdata::GoodsInput is defined in", {
        "masterdata/engine/spxxgl_rules.h": "#pragma once\nnamespace masterdata {\nstruct GoodsInput {\n"
                                            "    QString code;\n};\n}",
        "pos/engine/posxs_held.cpp": "namespace pos {\nvoid Hold() { }\n}\nnamespace masterdata { struct GoodsInput "
                                     "{ int planted; }; }"}),
    ("another layer's type redefined through a qualified name", "masterdata::GoodsInput is defined in", {
        "masterdata/engine/spxxgl_rules.h": "namespace masterdata {\nstruct GoodsInput { };\n}",
        "pos/engine/a.h": "namespace masterdata { struct GoodsInput; }\nstruct masterdata::GoodsInput { int n; };"}),
    ("the same name in two nested namespaces", None, {
        "sales/a.h": "namespace sales::one {\nstruct X { int a; };\n}",
        "sales/engine/b.h": "namespace sales {\nnamespace two {\nstruct X { double b; };\n}\nstruct X { };\n}"}),
    ("one nested namespace written two ways", "sales::one::X is defined in", {
        "sales/a.h": "namespace sales::one {\nstruct X { int a; };\n}",
        "sales/engine/b.h": "namespace sales {\nnamespace one {\nstruct X { double b; };\n}\n}"}),
    ("a template's specialisation with two bodies", "::Box<int> is defined in", {
        "core/a.h": "template <class T> struct Box { T v; };\ntemplate <> struct Box<int> { int a; };",
        "shell/b.h": "template <>\nstruct Box< int >\n{\n    double b;\n};"}),
    ("duplicate union", "sales::Cell is defined in", {
        "sales/a.h": "namespace sales {\nunion Cell { int i; double d; };\n}",
        "sales/engine/b.h": "namespace sales {\nstruct Cell { };\n}"}),
    ("duplicate typedef struct over several lines", "finance::Pair is defined in", {
        "finance/a.h": "namespace finance {\ntypedef struct {\n    int a;\n    int b;\n} Pair;\n}",
        "finance/engine/b.h": "namespace finance {\nstruct Pair { };\n}"}),
    ("duplicate struct with alignas", "pos::Slot is defined in", {
        "pos/a.h": "namespace pos {\nstruct alignas(8) Slot { int a; };\n}",
        "pos/engine/b.h": "namespace pos {\nstruct Slot { };\n}"}),
    ("duplicate struct defined with its variable", "daily::Tag is defined in", {
        "daily/a.h": "namespace daily {\ninline constexpr struct Tag {\n    int v = 0;\n} tag{};\n}",
        "daily/engine/b.h": "namespace daily {\nstruct Tag { };\n}"}),

    # ---- Table families written by their owners ----
    ("table families written by their owners", None, {
        "core/stockbook.cpp": "void M() { ExecSql(\"update kzm_kcsp set kc_sl=? where id=?\"); "
                              "ExecSql(\"update kzm_goods set g_kc=0\"); }",
        "core/schema.cpp": "void U() { ExecSql(\"update kzm_goods set g_kc=0\"); ExecSql(\"delete from kzm_ysyfk\"); }",
        "sales/engine/documentkinds.cpp": "void D() { ExecSql(\"DELETE FROM kzm_lsxssp where gl_djh=?\"); }",
        "pos/engine/a.cpp": "// delete from kzm_lsxssp where gl_djh=?\n/* update kzm_lsxsd set x=1 */\n"
                            "int n = QueryInt(\"select count(*) from kzm_lsxssp where gl_djh=? for update\");\n"
                            "void C() { ExecSql(\"delete from kzm_lsxssptemp where id=?\"); "
                            "ExecSql(\"update kzm_goods set g_sj=?, g_pjjj=? where g_sn=? and g_kc=0\"); "
                            "ExecSql(\"insert into kzm_x (a) values (?) on conflict (a) do update set b=1\"); "
                            "QString t = QStringLiteral(\"kzm_lsxsd\"); }"}),
    ("sale lines updated by the till", "src/pos/engine/a.cpp:1: writes kzm_lsxssp", {
        "pos/engine/a.cpp": "void C() { ExecSql(QStringLiteral(\"update kzm_lsxssp set ls_sl=? where id=?\"), {}); }"}),
    ("sale header updated elsewhere", "src/daily/engine/a.cpp:2: writes kzm_lsxsd", {
        "daily/engine/a.cpp": "void C() {\n    ExecSql(\"Update  kzm_lsxsd set ls_ckrq=? where gl_djh=?\");\n}"}),
    ("ledger rows inserted outside core", "src/admin/engine/a.cpp:1: writes kzm_ysyfk", {
        "admin/engine/a.cpp": "const char* s = \"insert into kzm_ysyfk (k_ghskh) values (?)\";"}),
    ("stock rows deleted outside the stock book", "src/inventory/engine/a.cpp:1: writes kzm_kcsp", {
        "inventory/engine/a.cpp": "void C() { ExecSql(\"delete from kzm_kcsp where g_sn=?\"); }"}),
    ("journal rows written outside the stock book", "src/masterdata/engine/a.cpp:1: writes kzm_goodslist", {
        "masterdata/engine/a.cpp": "void C() { ExecSql(\"insert into kzm_goodslist (g_sn) values (?)\"); }"}),
    ("month rows written outside core", "src/masterdata/engine/a.cpp:1: writes kzm_kcjs", {
        "masterdata/engine/a.cpp": "void C() { ExecSql(\"update kzm_kcjs set js_sl=js_sl+? where js_rq=?\"); }"}),
    ("goods total set outside the stock book", "src/admin/engine/a.cpp:1: writes g_kc", {
        "admin/engine/a.cpp": "void C() { ExecSql(\"update kzm_goods set g_jj=?, g_kc=(select sum(kc_sl) from "
                              "kzm_kcsp) where g_sn=?\"); }"}),
    ("receipt lines inserted by the transfer sale", "src/sales/engine/thxs_posting.cpp:2: writes kzm_jhsp", {
        "purchasing/engine/documentkinds.cpp": "void W() { ExecSql(\"insert into kzm_jhsp (j_sn) values (?)\"); "
                                               "ExecSql(\"update kzm_jhd set j_th=1 where j_sn=?\"); }",
        "sales/engine/thxs_posting.cpp": "void P() {\n    ExecSql(\"insert into kzm_jhsp (j_sn, jh_dj) values (?, ?)\");\n}"}),
    ("a receipt marked returned by the purchase return", "src/purchasing/engine/cgth_posting.cpp:1: writes kzm_jhd", {
        "purchasing/engine/cgth_posting.cpp": "void P() { ExecSql(\"update kzm_jhd set j_th=1 where j_sn=?\"); }"}),
    ("purchase returns written by their posting and rules", "src/purchasing/engine/cgth_posting.cpp:2: writes kzm_thd", {
        "purchasing/engine/documentkinds.cpp": "void W() { ExecSql(\"insert into kzm_thd (gl_djh) values (?)\"); "
                                               "ExecSql(\"delete from kzm_thsp where id=?\"); }",
        "purchasing/engine/cgth_posting.cpp": "void P() {\n    ExecSql(\"insert into kzm_thd (gl_djh, th_thrq) values (?, ?)\");\n}"}),
    ("purchase return lines changed by the return's rules", "src/purchasing/engine/cgth_rules.cpp:1: writes kzm_thsp", {
        "purchasing/engine/cgth_rules.cpp": "void U() { ExecSql(\"update kzm_thsp set th_dj=? where id=?\"); }"}),
    ("a waiting receipt saved by the receipt's posting", "src/purchasing/engine/cgjh_posting.cpp:2: writes kzm_shdj", {
        "core/waitingdocs.cpp": "void W() { ExecSql(\"insert into kzm_shdj (gl_djh) values (?)\"); "
                                "ExecSql(\"update kzm_shsp set sh_dj=? where id=?\"); }",
        "purchasing/engine/cgjh_posting.cpp": "void S() {\n    ExecSql(\"insert into kzm_shdj (gl_djh, sh_flag) values (?, 'cj')\");\n}"}),
    ("waiting sale lines deleted by the sale's rules", "src/sales/engine/spxs_lines.cpp:1: writes kzm_shsp", {
        "sales/engine/spxs_lines.cpp": "void D() { ExecSql(\"delete from kzm_shsp where id=? and gl_djh=?\"); }"}),
    ("customer return lines changed by the return's rules", "src/sales/engine/xsth_rules.cpp:1: writes kzm_xsthsp", {
        "sales/engine/xsth_rules.cpp": "void U() { ExecSql(\"update kzm_xsthsp set th_dj=? where id=? and gl_djh=?\"); }"}),
    ("a customer receipt written by the transfer sale", "src/sales/engine/thxs_posting.cpp:2: writes kzm_khfk", {
        "core/settlement.cpp": "void D() { ExecSql(\"delete from kzm_khfk where kf_fkrq<=?\"); }",
        "sales/engine/thxs_posting.cpp": "void P() {\n    ExecSql(\"insert into kzm_khfk (kf_sn, kf_fkje) values (?, ?)\");\n}"}),
    ("an account's balance set by the accounts editor", "src/masterdata/engine/yhzh_rules.cpp:1: writes kzm_yhzh", {
        "masterdata/engine/yhzh_rules.cpp": "void S() { ExecSql(\"update kzm_yhzh set yh_zje=? where yh_sn=?\"); }"}),
    ("a header writing the sale lines", "src/core/a.h:1: writes kzm_lsxssp", {
        "core/a.h": "inline void C() { ExecSql(\"delete from kzm_lsxssp\"); }"}),
    # The ways a write once went past the check.
    ("a family's table in a variable", "src/daily/engine/a.cpp:3: builds a write statement on a table named at run "
                                       "time", {
        "daily/engine/a.cpp": "void C() {\n    const QString t = QStringLiteral(\"kzm_lsxsd\");\n"
                              "    ExecSql(QStringLiteral(\"update \") + t + QStringLiteral(\" set ls_ckrq=?\"));\n}"}),
    ("a family's table put in by .arg", "src/daily/engine/a.cpp:1: builds a write statement on a table named at "
                                        "run time", {
        "daily/engine/a.cpp": "void C() { ExecSql(QStringLiteral(\"update %1 set ls_ckrq=?\")"
                              ".arg(QStringLiteral(\"kzm_lsxsd\"))); }"}),
    ("a table name split over adjacent literals", "src/daily/engine/a.cpp:1: writes kzm_lsxsd", {
        "daily/engine/a.cpp": "void C() { ExecSql(\"update kzm_\" \"lsxsd set ls_ckrq=?\"); }"}),
    ("a table name completed outside the literal", "src/daily/engine/a.cpp:1: builds a write statement on a table "
                                                   "named at run time", {
        "daily/engine/a.cpp": "void C() { ExecSql(QStringLiteral(\"update kzm_\") + QStringLiteral(\"lsxsd set "
                              "ls_ckrq=?\")); }"}),
    ("a table name from a macro", "src/daily/engine/a.cpp:2: builds a write statement on a table named at run "
                                  "time", {
        "daily/engine/a.cpp": "#define SALES \"kzm_lsxsd\"\nvoid C() { ExecSql(\"update \" SALES \" set ls_ckrq=?\"); }"}),
    ("a whole statement in a macro", "src/daily/engine/a.cpp:1: writes kzm_lsxsd", {
        "daily/engine/a.cpp": "#define MARK_SALE \\\n    \"update kzm_lsxsd set ls_ckrq=?\"\n"
                              "void C() { ExecSql(MARK_SALE); }"}),
    ("a raw literal over several lines", "src/daily/engine/a.cpp:1: writes kzm_lsxsd", {
        "daily/engine/a.cpp": "void C() { ExecSql(R\"sql(update\n      kzm_lsxsd\n   set ls_ckrq=?)sql\"); }"}),
    ("a line that starts with a comment", "src/daily/engine/a.cpp:2: writes kzm_lsxssp", {
        "daily/engine/a.cpp": "void C() {\n/* note */ ExecSql(\"delete from kzm_lsxssp where gl_djh=?\");\n}"}),
    ("a quoted table name", "src/daily/engine/a.cpp:1: writes kzm_lsxsd", {
        "daily/engine/a.cpp": "void C() { ExecSql(\"update \\\"kzm_lsxsd\\\" set ls_ckrq=?\"); }"}),
    ("insert or replace", "src/admin/engine/a.cpp:1: writes kzm_ysyfk", {
        "admin/engine/a.cpp": "void C() { ExecSql(\"insert or replace into kzm_ysyfk (id) values (?)\"); }"}),
    ("a table named with its schema", "src/inventory/engine/a.cpp:1: writes kzm_kcsp", {
        "inventory/engine/a.cpp": "void C() { ExecSql(\"delete from main.kzm_kcsp where g_sn=?\"); }"}),
    ("an SQL comment between the words", "src/masterdata/engine/a.cpp:1: writes kzm_kcjs", {
        "masterdata/engine/a.cpp": "void C() { ExecSql(\"update/**/kzm_kcjs set js_sl=0\"); }"}),
    ("a line break between the words", "src/masterdata/engine/a.cpp:1: writes kzm_goodslist", {
        "masterdata/engine/a.cpp": "void C() { ExecSql(\"update\\nkzm_goodslist set g_sl=0\"); }"}),
    ("the goods total set through an alias", "src/admin/engine/a.cpp:1: writes g_kc", {
        "admin/engine/a.cpp": "void C() { ExecSql(\"update kzm_goods as g set g.g_kc=0 where g.g_sn=?\"); }"}),
    ("the goods total set on the next line", "src/admin/engine/a.cpp:1: writes g_kc", {
        "admin/engine/a.cpp": "void C() { ExecSql(\"update kzm_goods as g set g_jj=?,\"\n"
                              "                   \"    g_kc=? where g_sn=?\"); }"}),
    ("the goods total set by a literal added to the set list", "src/admin/engine/a.cpp:1: writes g_kc", {
        "admin/engine/a.cpp": "void C() { ExecSql(QStringLiteral(\"update kzm_goods set g_jj=?, \") + "
                              "QStringLiteral(\"g_kc=? where g_sn=?\")); }"}),
    ("a write in an included part", "src/sales/engine/writes.inc:1: writes kzm_lsxsd", {
        "sales/engine/a.cpp": "#include \"sales/engine/writes.inc\"",
        "sales/engine/writes.inc": "ExecSql(\"delete from kzm_lsxsd where gl_djh=?\");"}),

    # ---- Writes on table names given at run time ----
    ("built writes in the files the README lists", None, {
        "README.md": readme("inventory/engine/a.cpp", "masterdata/engine/b.cpp", "sales/engine/documentkinds.cpp"),
        "inventory/engine/a.cpp": "void C(const char* t) {\n    ExecSql(QStringLiteral(\"update %1 set bs_sl=? where "
                                  "id=?\").arg(t), {});\n    QueryInt(\"select count(*) from kzm_kcsp where g_sn=?\");\n"
                                  "    // \"kzm_goodslist\" keeps the journal\n}",
        "masterdata/engine/b.cpp": "const QStringList t{QStringLiteral(\"kzm_posthd\"), QStringLiteral(\"kzm_ghsfk\")};\n"
                                   "void D() { ExecSql(QStringLiteral(\"insert into %1 (kh_sn) values (?)\").arg(t[0])); "
                                   "RowExists(\"select 1 from kzm_lsxsd where kh_sn=?\"); }",
        "statistics/engine/c.cpp": "const char* lines = \"kzm_lsxssp\";\nQString S() { return QStringLiteral(\"select "
                                   "* from %1\").arg(lines); }",
        "sales/engine/documentkinds.cpp": "const char* h = \"kzm_lsxsd\";\nvoid E() { ExecSql(QStringLiteral(\"delete "
                                          "from %1 where gl_djh=?\").arg(h)); }"}),
    ("a built write in a file the README does not list", "src/sales/engine/other.cpp:1: builds a write statement "
                                                         "on a table named at run time", {
        "README.md": readme("inventory/engine/a.cpp"),
        "sales/engine/other.cpp": "void E(const QString& t) { ExecSql(QStringLiteral(\"delete from %1\").arg(t)); }"}),
    ("a listed file that builds no write on a table name any more", "lists inventory/engine/a.cpp under", {
        "README.md": readme("inventory/engine/a.cpp"),
        "inventory/engine/a.cpp": "void C() { ExecSql(QStringLiteral(\"update kzm_bsbysp set bs_sl=? where id=?\")); }"}),
    ("dated deletion over a list of tables", "src/admin/engine/maintenance.cpp: builds write statements on table "
                                             "names and names kzm_lsxsd", {
        "README.md": readme("admin/engine/maintenance.cpp"),
        "admin/engine/maintenance.cpp": "const Dated tables[] = {\n    {\"kzm_jhd\", \"j_jhrq\", {\"kzm_jhsp\"}},\n"
                                        "    {\"kzm_lsxsd\", \"ls_xsrq\", {\"kzm_lsxssp\"}},\n};\n"
                                        "void D(const Dated& t, const QString& w) {\n    ExecSql(QStringLiteral(\"delete "
                                        "from %1 where %2\").arg(QLatin1String(t.table), w));\n}"}),
    ("customer receipts in the dated deletion's list", "src/admin/engine/maintenance.cpp: builds write statements "
                                                       "on table names and names kzm_khfk", {
        "README.md": readme("admin/engine/maintenance.cpp"),
        "admin/engine/maintenance.cpp": "const Dated tables[] = {\n    {\"kzm_ghsfk\", \"gf_fkrq\"},\n"
                                        "    {\"kzm_khfk\", \"kf_fkrq\"},\n};\n"
                                        "void D(const Dated& t, const QString& w) {\n    ExecSql(QStringLiteral(\"delete "
                                        "from %1 where %2\").arg(QLatin1String(t.table), w));\n}"}),
    ("purchase returns in the dated deletion's list", "src/admin/engine/maintenance.cpp: builds write statements "
                                                      "on table names and names kzm_thd", {
        "README.md": readme("admin/engine/maintenance.cpp"),
        "admin/engine/maintenance.cpp": "const Dated tables[] = {\n    {\"kzm_bsd\", \"bs_bsrq\", {\"kzm_bssp\"}},\n"
                                        "    {\"kzm_thd\", \"th_thrq\", {}},\n};\n"
                                        "void D(const Dated& t, const QString& w) {\n    ExecSql(QStringLiteral(\"delete "
                                        "from %1 where %2\").arg(QLatin1String(t.table), w));\n}"}),
    ("waiting documents in the dated deletion's list", "src/admin/engine/maintenance.cpp: builds write statements "
                                                       "on table names and names kzm_shdj", {
        "README.md": readme("admin/engine/maintenance.cpp"),
        "admin/engine/maintenance.cpp": "const Dated tables[] = {\n    {\"kzm_shdj\", \"sh_rq\", {}},\n};\n"
                                        "void D(const Dated& t, const QString& w) {\n    ExecSql(QStringLiteral(\"delete "
                                        "from %1 where %2\").arg(QLatin1String(t.table), w));\n}"}),
    ("journal rows inserted through a table name", "src/production/engine/a.cpp: builds write statements on table "
                                                   "names and names kzm_goodslist", {
        "README.md": readme("production/engine/a.cpp"),
        "production/engine/a.cpp": "void C() {\n    const QString journal = QStringLiteral(\"kzm_goodslist\");\n"
                                   "    ExecSql(QStringLiteral(\"INSERT INTO %1 (g_sn) values (?)\").arg(journal), {});\n}"}),
    ("month rows updated through a table name by core's own files", "src/core/a.cpp: builds write statements on "
                                                                    "table names and names kzm_kcjs", {
        "README.md": readme("core/a.cpp"),
        "core/a.cpp": "void C(const QString& t) { ExecSql(QString(\"update %2 set js_sl=0\").arg(t)); }\n"
                      "const char* month = \"kzm_kcjs\";"}),
]


def main():
    failures = []
    for n, (title, expected, files) in enumerate(CASES, 1):
        root = os.path.join(WORK, f"case{n}")
        shutil.rmtree(root, ignore_errors=True)
        for path, body in files.items():
            full = os.path.join(root, "src", path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(body + "\n")
        faults = check_sources.check(os.path.join(root, "src"), OWNERS)
        failure = verdict(title, expected, bool(faults), "\n".join(faults))
        if failure:
            failures.append(failure)
    return report("The statement and type rules", len(CASES), failures)

if __name__ == "__main__":
    sys.exit(main())
