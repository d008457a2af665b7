# The layer check (cmake/check_layers.cmake) on small source trees, one case
# each: a tree it must pass, and each fault it must refuse with its message.
#   cmake -DCHECK=<cmake/check_layers.cmake> -DWORK=<scratch folder> -P check_layers_test.cmake
cmake_minimum_required(VERSION 3.21)
set(failures "")
set(case_no 0)

# Runs the check on a tree of files given as pairs: relative path, contents
# (with "@" standing for ";", which a list cannot hold).
# expected: "" when the tree must pass, else a text its refusal must hold.
function(check_case title expected)
  math(EXPR n "${case_no} + 1")
  set(case_no ${n} PARENT_SCOPE)
  set(root ${WORK}/case${n})
  file(REMOVE_RECURSE ${root})
  set(args ${ARGN})
  list(LENGTH args count)
  math(EXPR last "${count} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET args ${i} path)
    list(GET args ${j} body)
    string(REPLACE "@" ";" body "${body}")
    file(WRITE ${root}/src/${path} "${body}\n")
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -DSRC=${root}/src -DSTAMP=${root}/ok -P ${CHECK}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  # The refusal as one line: CMake wraps long messages.
  string(REGEX REPLACE "[ \t\r\n]+" " " flat "${err}")
  if(expected STREQUAL "")
    if(NOT rc EQUAL 0)
      string(APPEND failures "${title}: refused a sound tree:\n${err}\n")
    endif()
  elseif(rc EQUAL 0)
    string(APPEND failures "${title}: passed, expected a refusal holding \"${expected}\"\n")
  else()
    string(FIND "${flat}" "${expected}" at)
    if(at EQUAL -1)
      string(APPEND failures "${title}: refused without \"${expected}\":\n${err}\n")
    endif()
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

# Sound: includes from src/, forward declarations, names nested in classes or
# functions, the same name in two namespaces, a template's specialisation.
check_case("sound tree" ""
  core/money.h "#pragma once\nclass Money {\npublic:\n    struct Part { int x@ }@\n    enum class Kind { A }@\n    using Raw = long@\n}@\ntemplate <class T> struct Box { T v@ }@"
  core/ledger.h "#pragma once\n#include \"core/money.h\"\n#include <QString>\nclass Money@\nclass Ledger {\n    struct Part { int y@ }@\n    using Raw = int@\n}@\ninline int f()\n{\n    struct Local { }@\n    return 0@\n}\ntemplate <> struct Box<int> { }@"
  sales/engine/a.h "#pragma once\n#include \"core/ledger.h\"\nnamespace sales {\nstruct Part { }@\nusing Raw = int@\n}"
  shell/b.h "#pragma once\n#include \"sales/engine/a.h\"\nstruct Shell { QString s = \"{\"@ }@")
check_case("folder without a rule" "src/gadgets: a folder without a layer rule"
  gadgets/x.h "#pragma once")
check_case("include climbing with ../" "without \".\", \"..\" or empty steps"
  core/a.h "#include \"../sales/x.h\"")
check_case("include climbing inside its path" "without \".\", \"..\" or empty steps"
  core/a.h "#include \"core/../sales/x.h\"")
check_case("include with an empty step" "without \".\", \"..\" or empty steps"
  core/a.h "#include \"sales//x.h\"")
check_case("include with a . step" "without \".\", \"..\" or empty steps"
  core/a.h "#include <./core/x.h>")
check_case("include against the layers" "core may not include sales"
  core/a.h "#include \"sales/spxs.h\"")
check_case("engine including a widget" "sales/engine is GUI-free"
  sales/engine/a.h "#include <QWidget>")
check_case("duplicate class" "sales::Line is defined in"
  sales/a.h "namespace sales {\nclass Line {\n}@\n}"
  sales/engine/b.h "namespace sales {\nstruct Line : public Base { }@\n}")
check_case("duplicate enum class" "inventory::Mode is defined in"
  inventory/a.h "namespace inventory {\nenum class Mode { Add, Edit }@\n}"
  inventory/b.h "namespace inventory {\nenum class Mode : int {\n    View\n}@\n}")
check_case("duplicate using" "finance::Rows is defined in"
  finance/a.h "namespace finance {\nusing Rows = QList<int>@\n}"
  finance/engine/b.h "namespace finance {\nusing Rows = QList<double>@\n}")
check_case("duplicate one-line template struct" "daily::Holder is defined in"
  daily/a.h "namespace daily {\ntemplate <class T> struct Holder { T v@ }@\n}"
  daily/b.h "namespace daily {\nstruct Holder { }@\n}")
check_case("indented duplicate" "pos::Bill is defined in"
  pos/a.h "namespace pos {\n    struct Bill {\n        int n@\n    }@\n}"
  pos/b.h "namespace pos {\n  class Bill\n  {\n  }@\n}")
check_case("duplicate in shell and core (global)" "::Splash is defined in"
  core/a.h "class Splash { }@"
  shell/b.h "class Splash\n{\n}@")

# Sources: their types stand beside the headers' unless an unnamed namespace
# keeps them to the source; a source may define what a header only declares.
check_case("sound sources" ""
  sales/a.h "#pragma once\nnamespace sales {\nstruct Plan@\nclass Window { }@\n}"
  sales/a.cpp "#include \"sales/a.h\"\nnamespace sales {\nstruct Plan { int n@ }@\nnamespace {\nstruct PlantRow { int a@ }@\ntypedef int Cells[2]@\n}\nstruct Window::Part { }@\n}"
  sales/engine/b.cpp "namespace sales {\nnamespace {\nstruct PlantRow { double b@ }@\nusing Cells = long@\n}\n}"
  core/c.cpp "namespace {\nclass Splash { }@\n}")
check_case("duplicate struct in two sources" "sales::PlantRow is defined in"
  sales/a.cpp "namespace sales {\nstruct PlantRow { int a@ }@\n}"
  sales/engine/b.cpp "namespace sales {\nstruct PlantRow {\n    double b@\n}@\n}")
check_case("source type against a header's" "::Splash is defined in"
  core/a.h "class Splash { }@"
  shell/b.cpp "class Splash : public QWidget\n{\n}@")
check_case("duplicate typedef" "finance::Amount is defined in"
  finance/a.h "namespace finance {\ntypedef long Amount@\n}"
  finance/engine/b.h "namespace finance {\nusing Amount = int@\n}")
check_case("duplicate typedef of a function pointer" "pos::Done is defined in"
  pos/a.cpp "namespace pos {\ntypedef void (*Done)(int)@\n}"
  pos/engine/b.h "namespace pos {\nstruct Done { }@\n}")
check_case("include by a macro" "an include names its file, not a macro"
  core/a.h "#define H \"sales/spxs.h\"\n#include H")

# A table family is written in its owner's files alone: reading it anywhere,
# a comment or a longer table name, and the owner's own writes pass; a write
# anywhere else (an insert, an update, a delete, the goods' stock total) is
# refused, named with its family.
check_case("table families written by their owners" ""
  core/stockbook.cpp "void M() { ExecSql(\"update kzm_kcsp set kc_sl=? where id=?\")@ ExecSql(\"update kzm_goods set g_kc=0\")@ }"
  core/schema.cpp "void U() { ExecSql(\"update kzm_goods set g_kc=0\")@ ExecSql(\"delete from kzm_ysyfk\")@ }"
  sales/engine/documentkinds.cpp "void D() { ExecSql(\"DELETE FROM kzm_lsxssp where gl_djh=?\")@ }"
  pos/engine/a.cpp "// delete from kzm_lsxssp where gl_djh=?\nint n = QueryInt(\"select count(*) from kzm_lsxssp where gl_djh=?\")@\nvoid C() { ExecSql(\"delete from kzm_lsxssptemp where id=?\")@ ExecSql(\"update kzm_goods set g_sj=?, g_pjjj=? where g_sn=?\")@ }")
check_case("sale lines updated by the till" "src/pos/engine/a.cpp: writes kzm_lsxssp"
  pos/engine/a.cpp "void C() { ExecSql(QStringLiteral(\"update kzm_lsxssp set ls_sl=? where id=?\"), {})@ }")
check_case("sale header updated elsewhere" "src/daily/engine/a.cpp: writes kzm_lsxsd"
  daily/engine/a.cpp "void C() {\n    ExecSql(\"Update  kzm_lsxsd set ls_ckrq=? where gl_djh=?\")@\n}")
check_case("ledger rows inserted outside core" "src/admin/engine/a.cpp: writes kzm_ysyfk"
  admin/engine/a.cpp "const char* s = \"insert into kzm_ysyfk (k_ghskh) values (?)\"@")
check_case("stock rows deleted outside the stock book" "src/inventory/engine/a.cpp: writes kzm_kcsp"
  inventory/engine/a.cpp "void C() { ExecSql(\"delete from kzm_kcsp where g_sn=?\")@ }")
check_case("journal rows written outside the stock book" "src/masterdata/engine/a.cpp: writes kzm_goodslist"
  masterdata/engine/a.cpp "void C() { ExecSql(\"insert into kzm_goodslist (g_sn) values (?)\")@ }")
check_case("month rows written outside core" "src/masterdata/engine/a.cpp: writes kzm_kcjs"
  masterdata/engine/a.cpp "void C() { ExecSql(\"update kzm_kcjs set js_sl=js_sl+? where js_rq=?\")@ }")
check_case("goods total set outside the stock book" "src/admin/engine/a.cpp: writes g_kc"
  admin/engine/a.cpp "void C() { ExecSql(\"update kzm_goods set g_jj=?, g_kc=(select sum(kc_sl) from kzm_kcsp) where g_sn=?\")@ }")
check_case("a header writing the sale lines" "src/core/a.h: writes kzm_lsxssp"
  core/a.h "inline void C() { ExecSql(\"delete from kzm_lsxssp\")@ }")

# A statement built on a table name given at run time hides its table: a file
# building one may not name a family's table alone in a literal, unless it is
# the owner. Built writes on other tables, a family named inside a whole read
# statement, a family named alone where no write is built, and a name in a
# comment pass.
check_case("built writes beside families named in whole statements" ""
  inventory/engine/a.cpp "void C(const char* t) {\n    ExecSql(QStringLiteral(\"update %1 set bs_sl=? where id=?\").arg(t), {})@\n    QueryInt(\"select count(*) from kzm_kcsp where g_sn=?\")@\n    // \"kzm_goodslist\" keeps the journal\n}"
  masterdata/engine/b.cpp "const QStringList t{QStringLiteral(\"kzm_xsthd\"), QStringLiteral(\"kzm_khfk\")}@\nvoid D() { ExecSql(QStringLiteral(\"insert into %1 (kh_sn) values (?)\").arg(t[0]))@ RowExists(\"select 1 from kzm_lsxsd where kh_sn=?\")@ }"
  statistics/engine/c.cpp "const char* lines = \"kzm_lsxssp\"@\nQString S() { return QStringLiteral(\"select * from %1\").arg(lines)@ }"
  sales/engine/documentkinds.cpp "const char* h = \"kzm_lsxsd\"@\nvoid E() { ExecSql(QStringLiteral(\"delete from %1 where gl_djh=?\").arg(h))@ }")
check_case("dated deletion over a list of tables" "src/admin/engine/maintenance.cpp: builds write statements on table names and names kzm_lsxsd"
  admin/engine/maintenance.cpp "const Dated tables[] = {\n    {\"kzm_jhd\", \"j_jhrq\", {\"kzm_jhsp\"}},\n    {\"kzm_lsxsd\", \"ls_xsrq\", {\"kzm_lsxssp\"}},\n}@\nvoid D(const Dated& t, const QString& w) {\n    ExecSql(QStringLiteral(\"delete from %1 where %2\").arg(QLatin1String(t.table), w))@\n}")
check_case("journal rows inserted through a table name" "src/production/engine/a.cpp: builds write statements on table names and names kzm_goodslist"
  production/engine/a.cpp "void C() {\n    const QString journal = QStringLiteral(\"kzm_goodslist\")@\n    ExecSql(QStringLiteral(\"INSERT INTO %1 (g_sn) values (?)\").arg(journal), {})@\n}")
check_case("month rows updated through a table name by core's own files" "src/core/a.cpp: builds write statements on table names and names kzm_kcjs"
  core/a.cpp "void C(const QString& t) { ExecSql(QString(\"update %2 set js_sl=0\").arg(t))@ }\nconst char* month = \"kzm_kcjs\"@")

if(failures)
  message(FATAL_ERROR "The layer check:\n${failures}")
endif()
message(STATUS "The layer check: ${case_no} cases")
