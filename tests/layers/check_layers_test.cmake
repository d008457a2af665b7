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
check_case("included part including against the layers" "core may not include sales"
  core/a.cpp "#include \"core/part.inc\""
  core/part.inc "#include \"sales/spxs.h\"")
check_case("include by a macro" "an include names its file, not a macro"
  core/a.h "#define H \"sales/spxs.h\"\n#include H")

# The statement and type rules are cmake/check_sources.py's, with their own
# cases (check_sources_test.py); here only that the check runs them.
check_case("sale lines updated by the till" "src/pos/engine/a.cpp:1: writes kzm_lsxssp"
  pos/engine/a.cpp "void C() { ExecSql(QStringLiteral(\"update kzm_lsxssp set ls_sl=? where id=?\"), {})@ }")

if(failures)
  message(FATAL_ERROR "The layer check:\n${failures}")
endif()
message(STATUS "The layer check: ${case_no} cases")
