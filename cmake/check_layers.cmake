# Refuses an include that crosses the layers the wrong way.
#   cmake -DSRC=<src folder> -DSTAMP=<file> -P check_layers.cmake
# Every folder under src/ is a layer with a rule below (a folder without one
# fails, so a new folder must say what it builds on). A layer may include its
# own headers and those of the layers it builds on, written from src/
# ("sales/spxs.h" or <sales/spxs.h>); includes that climb with "../" are
# refused. core and every engine (src/<subsystem>/engine: rules, postings,
# statements) use no widget or GUI module of Qt; an engine includes only core
# and the engines it builds on. An include path has no "." or ".." step and no
# empty one ("core/../sales/x.h", "sales//x.h" are refused); an include names
# its file, never a macro (`#include H` is refused). Two files may not define
# a name in the same namespace (each subsystem has its own; core, platform and
# shell share the global one): a class or struct (also a template one), an
# enum, a `using` alias or a `typedef`, at the start of a line or indented, as
# long as it stands at namespace level (not inside a class or function). A
# header's names count wherever they stand; a source's count unless they stand
# in an unnamed namespace, which keeps them to that source.
# A table family is written by its owner alone: a statement that inserts
# into, updates or deletes from one of its tables (for the goods' stock
# total, an update of kzm_goods that sets g_kc) stands only in the owner's
# files below, or in core's schema, which creates, seeds and upgrades every
# table; everyone else calls the owner's functions (src/README.md). A
# statement built on a table name given at run time ("delete from %1") hides
# its table from that rule, so a file that builds such a write statement may
# not name a family's table in a string literal of its own ("kzm_lsxsd",
# the name alone, which is there to be put into a statement) unless it is the
# family's owner; a table named inside a whole statement it writes out
# ("select 1 from kzm_lsxsd where …") is seen by the rule above.
# src/CMakeLists.txt runs this check when configuring and again with every
# build.
cmake_policy(SET CMP0057 NEW)

set(allowed_core core)
set(allowed_platform core platform)
set(allowed_masterdata/engine core masterdata/engine)
set(allowed_purchasing/engine core masterdata/engine purchasing/engine)
set(allowed_admin/engine core admin/engine)
set(allowed_inventory/engine core masterdata/engine admin/engine inventory/engine)
set(allowed_sales/engine core masterdata/engine admin/engine inventory/engine purchasing/engine sales/engine)
set(allowed_finance/engine core finance/engine)
set(allowed_production/engine core masterdata/engine admin/engine inventory/engine production/engine)
set(allowed_pos/engine core masterdata/engine admin/engine inventory/engine purchasing/engine sales/engine
  pos/engine)
set(allowed_daily/engine core masterdata/engine admin/engine inventory/engine purchasing/engine sales/engine
  daily/engine)
set(allowed_masterdata core platform masterdata/engine masterdata)
# The purchase windows preview posted documents through the stock windows' form.
set(allowed_purchasing core platform masterdata/engine admin/engine inventory/engine purchasing/engine masterdata admin
  inventory purchasing)
set(allowed_admin core platform admin/engine admin)
set(allowed_inventory core platform masterdata/engine admin/engine inventory/engine masterdata admin inventory)
set(allowed_sales core platform masterdata/engine admin/engine inventory/engine purchasing/engine sales/engine
  masterdata admin inventory sales)
# The windows of finance (src/finance) will build on master data's pickers and
# the sales and purchasing windows they open.
set(allowed_finance core platform masterdata/engine admin/engine inventory/engine purchasing/engine sales/engine
  finance/engine masterdata purchasing inventory sales finance)
# The windows of production build on the stock windows and master data's pickers.
set(allowed_production core platform masterdata/engine admin/engine inventory/engine production/engine
  masterdata admin inventory production)
set(allowed_statistics/engine core masterdata/engine admin/engine inventory/engine purchasing/engine sales/engine
  statistics/engine)
# The statistics windows open the stock, purchase and sales windows and forms, and
# the business analysis the financial reports.
set(allowed_statistics core platform masterdata/engine admin/engine inventory/engine purchasing/engine sales/engine
  finance/engine statistics/engine masterdata admin inventory purchasing sales finance statistics)
# The counter's windows build on the sales windows.
set(allowed_pos core platform masterdata/engine admin/engine inventory/engine purchasing/engine sales/engine
  pos/engine masterdata admin inventory sales pos)
# The lending windows build on the statistics frame's windows and the sales and purchase windows they open.
set(allowed_daily core platform masterdata/engine admin/engine inventory/engine purchasing/engine sales/engine
  finance/engine statistics/engine daily/engine masterdata admin inventory purchasing sales finance statistics daily)
set(allowed_shell core platform masterdata/engine purchasing/engine admin/engine inventory/engine sales/engine
  finance/engine production/engine statistics/engine pos/engine daily/engine masterdata purchasing inventory sales
  admin finance production statistics pos daily shell)
set(allowed_app shell)
# The namespace of each layer's types.
set(namespace_core "")
set(namespace_platform "")
set(namespace_app "")
set(namespace_shell "")

# The table families and the files of their owners (from src/).
set(families kzm_lsxsd kzm_lsxssp kzm_ysyfk kzm_kcsp kzm_goodslist kzm_kcjs g_kc)
# Sales and their lines: the sales engine's one writer.
set(writers_kzm_lsxsd sales/engine/documentkinds.cpp)
set(writers_kzm_lsxssp sales/engine/documentkinds.cpp)
# The partner ledger: core's ledger step.
set(writers_kzm_ysyfk core/posting.cpp core/ledger.cpp)
# Stock rows, goods totals, the movement journal and the month rows: core's
# stock book and the posting steps it composes.
set(writers_kzm_kcsp core/stockbook.cpp core/posting.cpp)
set(writers_g_kc core/stockbook.cpp core/posting.cpp)
set(writers_kzm_goodslist core/stockbook.cpp core/posting.cpp)
set(writers_kzm_kcjs core/stockbook.cpp core/posting.cpp core/ledger.cpp)
list(JOIN families "|" family_alt)
string(REPLACE "|g_kc" "" table_alt "${family_alt}")
set(write_re "(^|[^a-z0-9_])(insert[ \t]+into|update|delete[ \t]+from)[ \t]+(${table_alt})([^a-z0-9_]|$)")
set(goods_total_re "(^|[^a-z0-9_])update[ \t]+kzm_goods[ \t]+set([ \t]|[ \t].*[^a-z0-9_])g_kc[ \t]*=")
set(built_write_re "(^|[^a-z0-9_])(insert[ \t]+into|update|delete[ \t]+from)[ \t]+%[0-9]")
set(named_family_re "\"(${table_alt})\"")
# The families a file writes, in `written`, and those it names alone in a
# literal while it builds write statements on table names, in `named`: its
# lines that are no comment, read in lower case.
function(families_written_in file)
  set(found "")
  set(names "")
  set(builds FALSE)
  file(STRINGS ${file} lines REGEX "[Kk][Zz][Mm]_|%[0-9]")
  foreach(line IN LISTS lines)
    string(TOLOWER "${line}" line)
    if(line MATCHES "^[ \t]*(//|/?\\*)")
      continue()
    endif()
    if(line MATCHES "${built_write_re}")
      set(builds TRUE)
    endif()
    string(REGEX MATCHALL "${named_family_re}" named_here "${line}")
    foreach(n IN LISTS named_here)
      string(REPLACE "\"" "" n "${n}")
      list(APPEND names ${n})
    endforeach()
    string(REGEX MATCHALL "${write_re}" writes "${line}")
    foreach(w IN LISTS writes)
      if(w MATCHES "(${table_alt})([^a-z0-9_]|$)")
        list(APPEND found ${CMAKE_MATCH_1})
      endif()
    endforeach()
    if(line MATCHES "${goods_total_re}")
      list(APPEND found g_kc)
    endif()
  endforeach()
  list(REMOVE_DUPLICATES found)
  set(written ${found} PARENT_SCOPE)
  if(NOT builds)
    set(names "")
  endif()
  list(REMOVE_DUPLICATES names)
  set(named ${names} PARENT_SCOPE)
endfunction()

set(errors "")
file(GLOB_RECURSE all_sources ${SRC}/*.h ${SRC}/*.cpp)
set(layers "")
foreach(f ${all_sources})
  file(RELATIVE_PATH rel ${SRC} ${f})
  get_filename_component(dir ${rel} DIRECTORY)
  list(APPEND layers ${dir})
endforeach()
list(REMOVE_DUPLICATES layers)

# The names a file defines at namespace level, in `defined_names`: each
# line's braces are followed, a namespace's (or extern "C"'s) apart from the
# others, and a definition counts while no other brace is open; in a source
# (`source` TRUE) not while an unnamed namespace is open either.
set(name_re "[A-Za-z_][A-Za-z0-9_]*")
set(class_re "^[ \t]*(template[ \t]*<.*>[ \t]*)?(class|struct)([ \t]+\\[\\[[a-z_]+\\]\\])?[ \t]+(${name_re})([ \t]+final)?([ \t]*:([^:;][^;]*)?)?([ \t]*{.*)?$")
set(enum_re "^[ \t]*enum([ \t]+(class|struct))?[ \t]+(${name_re})([ \t]*:[^;{]*)?([ \t]*{.*)?$")
set(using_re "^[ \t]*(template[ \t]*<.*>[ \t]*)?using[ \t]+(${name_re})[ \t]*=")
# `typedef long Amount;`, `typedef int Cells[4];` and `typedef void (*Done)(int);`.
set(typedef_fn_re "^[ \t]*typedef[ \t].*\\([ \t]*\\*[ \t]*(${name_re})[ \t]*\\)")
set(typedef_re "^[ \t]*typedef[ \t].*[ \t*&>](${name_re})[ \t]*(\\[[^;]*\\])?[ \t]*;")
function(names_defined_in file source)
  set(found "")
  set(open "")
  # Only the lines with a brace or a definition's first word change anything.
  file(STRINGS ${file} lines REGEX "[{}]|^[ \t]*(template|class|struct|enum|using|typedef)[ \t<]")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "//.*$" "" line "${line}")
    string(REGEX REPLACE "\"([^\"\\\\]|\\\\.)*\"" "\"\"" line "${line}")
    string(REGEX REPLACE "'([^'\\\\]|\\\\.)*'" "''" line "${line}")
    if(NOT "o" IN_LIST open AND NOT (source AND "a" IN_LIST open))
      set(name "")
      if(line MATCHES "${class_re}")
        set(name ${CMAKE_MATCH_4})
      elseif(line MATCHES "${enum_re}")
        set(name ${CMAKE_MATCH_3})
      elseif(line MATCHES "${using_re}")
        set(name ${CMAKE_MATCH_2})
      elseif(line MATCHES "${typedef_fn_re}")
        set(name ${CMAKE_MATCH_1})
      elseif(line MATCHES "${typedef_re}")
        set(name ${CMAKE_MATCH_1})
      endif()
      if(name)
        list(APPEND found ${name})
      endif()
    endif()
    string(REGEX MATCHALL "[{}]" braces "${line}")
    # What the line's first "{" opens: an unnamed namespace, a named one (or
    # extern "C"), or anything else.
    set(opens o)
    if(line MATCHES "^[ \t]*(inline[ \t]+)?namespace[ \t]*{")
      set(opens a)
    elseif(line MATCHES "^[ \t]*(inline[ \t]+)?(namespace[ \t]+[A-Za-z_:][A-Za-z0-9_:]*|extern[ \t]+\"\")[ \t]*{")
      set(opens n)
    endif()
    foreach(b IN LISTS braces)
      if(b STREQUAL "{")
        list(APPEND open ${opens})
        set(opens o)
      elseif(open)
        list(POP_BACK open)
      endif()
    endforeach()
  endforeach()
  set(defined_names ${found} PARENT_SCOPE)
endfunction()

foreach(layer ${layers})
  if(NOT DEFINED allowed_${layer})
    string(APPEND errors "src/${layer}: a folder without a layer rule (say what it builds on in cmake/check_layers.cmake)\n")
    continue()
  endif()
  string(REGEX REPLACE "/engine$" "" sub ${layer})
  set(gui_free FALSE)
  if(layer STREQUAL "core" OR layer MATCHES "/engine$")
    set(gui_free TRUE)
  endif()
  if(DEFINED namespace_${sub})
    set(ns "${namespace_${sub}}")
  else()
    set(ns ${sub})
  endif()
  file(GLOB files ${SRC}/${layer}/*.h ${SRC}/${layer}/*.cpp)
  foreach(f ${files})
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${lines})
      set(path "")
      if(line MATCHES "#[ \t]*include[ \t]*[\"<]([^\">]*)[\">]")
        set(path "${CMAKE_MATCH_1}")
      endif()
      if(NOT line MATCHES "#[ \t]*include[ \t]*[\"<]")
        string(APPEND errors "${f}: an include names its file, not a macro: ${line}\n")
      elseif(path MATCHES "(^|/)\\.\\.?(/|$)|//")
        string(APPEND errors "${f}: include from src/, without \".\", \"..\" or empty steps: ${line}\n")
      elseif(path MATCHES "^([a-z]+)/(engine/)?[^/]+$")
        set(target ${CMAKE_MATCH_1})
        if(CMAKE_MATCH_2)
          set(target ${target}/engine)
        endif()
        if(DEFINED allowed_${target} AND NOT target IN_LIST allowed_${layer})
          string(APPEND errors "${f}: ${layer} may not include ${target}: ${line}\n")
        endif()
      endif()
      if(gui_free AND line MATCHES "#[ \t]*include[ \t]*<(Qt(Widgets|Gui|PrintSupport|Charts)|Q(Widget|Dialog|Application|GuiApplication|Painter|Pixmap|Color|Font|Icon|Image|Screen|Action|Label|LineEdit|ComboBox|PushButton|TextDocument|Printer))[/>]")
        string(APPEND errors "${f}: ${layer} is GUI-free: ${line}\n")
      endif()
    endforeach()
    file(RELATIVE_PATH rel_file ${SRC} ${f})
    if(NOT rel_file MATCHES "^core/schema[^/]*\\.cpp$")
      families_written_in(${f})
      set(how_written "writes")
      set(how_named "builds write statements on table names and names")
      foreach(found IN ITEMS written named)
        foreach(family IN LISTS ${found})
          if(NOT rel_file IN_LIST writers_${family})
            list(JOIN writers_${family} ", " owners)
            string(APPEND errors "${f}: ${how_${found}} ${family}, which only its owner writes (${owners}): call the owner's functions\n")
          endif()
        endforeach()
      endforeach()
    endif()
    set(source FALSE)
    if(f MATCHES "\\.cpp$")
      set(source TRUE)
    endif()
    names_defined_in(${f} ${source})
    foreach(name ${defined_names})
      set(key "${ns}::${name}")
      if(DEFINED where_${key})
        if(NOT where_${key} STREQUAL f)
          string(APPEND errors "${f}: ${key} is defined in ${where_${key}} too: one name, one type\n")
        endif()
      else()
        set(where_${key} ${f})
      endif()
    endforeach()
  endforeach()
endforeach()
if(errors)
  message(FATAL_ERROR "The layer check:\n${errors}")
endif()
if(STAMP)
  file(WRITE ${STAMP} "ok\n")
endif()
