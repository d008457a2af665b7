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
# its file, never a macro (`#include H` is refused).
# cmake/check_sources.py reads every file the build compiles or includes as
# C++ (comments, adjacent and raw literals as the compiler sees them) for two
# more rules. Two files may not define a name in the same namespace, the
# namespace as written (nested ones too; core, platform and shell write
# theirs in the global one): a class, struct or union (a template's
# specialisation under its arguments), an enum, a `using` alias or a
# `typedef`, at namespace level. A header's names count wherever they stand;
# a source's count unless they stand in an unnamed namespace, which keeps
# them to that source.
# A table family is written by its owner alone: a statement that inserts
# into, updates or deletes from one of its tables (quoted, with a schema, or
# neither; for the goods' stock total, an update of kzm_goods that sets g_kc)
# stands only in the owner's files below, or in core's schema, which creates,
# seeds and upgrades every table; everyone else calls the owner's functions
# (src/README.md). A write statement whose table is no literal ("delete from
# %1", "update " + table) hides its table from that rule: it stands only in
# the files src/README.md lists for it, and such a file may not name a
# family's table in a string literal of its own ("kzm_lsxsd", the name alone,
# which is there to be put into a statement) unless it is the family's owner.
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

# The table families and the files of their owners (from src/).
set(families kzm_lsxsd kzm_lsxssp kzm_xsthd kzm_xsthsp kzm_jhd kzm_jhsp kzm_thd kzm_thsp kzm_shdj kzm_shsp kzm_khfk
  kzm_yhzh kzm_ysyfk kzm_kcsp kzm_goodslist kzm_kcjs g_kc)
# Sales and their lines: the sales engine's one writer.
set(writers_kzm_lsxsd sales/engine/documentkinds.cpp)
set(writers_kzm_lsxssp sales/engine/documentkinds.cpp)
# Customer returns and their lines: the same writer.
set(writers_kzm_xsthd sales/engine/documentkinds.cpp)
set(writers_kzm_xsthsp sales/engine/documentkinds.cpp)
# Receipts and their lines: the purchasing engine's one writer.
set(writers_kzm_jhd purchasing/engine/documentkinds.cpp)
set(writers_kzm_jhsp purchasing/engine/documentkinds.cpp)
# Purchase returns and their lines: the same writer.
set(writers_kzm_thd purchasing/engine/documentkinds.cpp)
set(writers_kzm_thsp purchasing/engine/documentkinds.cpp)
# The documents waiting for audit and their lines, receipts' and sales': core's
# writer of them, which both engines call.
set(writers_kzm_shdj core/waitingdocs.cpp)
set(writers_kzm_shsp core/waitingdocs.cpp)
# Customer receipts: core's settlement, which posts both sides' rows.
set(writers_kzm_khfk core/settlement.cpp)
# The cash and bank accounts: core's posting steps and ledger move their
# balances, its account step keeps the rest.
set(writers_kzm_yhzh core/posting.cpp core/ledger.cpp core/bankaccounts.cpp)
# The partner ledger: core's ledger step.
set(writers_kzm_ysyfk core/posting.cpp core/ledger.cpp)
# Stock rows, goods totals, the movement journal and the month rows: core's
# stock book and the posting steps it composes.
set(writers_kzm_kcsp core/stockbook.cpp core/posting.cpp)
set(writers_g_kc core/stockbook.cpp core/posting.cpp)
set(writers_kzm_goodslist core/stockbook.cpp core/posting.cpp)
set(writers_kzm_kcjs core/stockbook.cpp core/posting.cpp core/ledger.cpp)
set(errors "")
# What the build compiles or includes: sources, headers and included parts (.inc ...).
set(extensions cpp cc cxx c h hh hpp hxx inc inl ipp tcc def)
set(globs "")
foreach(ext IN LISTS extensions)
  list(APPEND globs ${SRC}/*.${ext})
endforeach()
file(GLOB_RECURSE all_sources ${globs})
set(layers "")
foreach(f ${all_sources})
  file(RELATIVE_PATH rel ${SRC} ${f})
  get_filename_component(dir ${rel} DIRECTORY)
  list(APPEND layers ${dir})
  list(APPEND files_${dir} ${f})
endforeach()
list(REMOVE_DUPLICATES layers)

foreach(layer ${layers})
  if(NOT DEFINED allowed_${layer})
    string(APPEND errors "src/${layer}: a folder without a layer rule (say what it builds on in cmake/check_layers.cmake)\n")
    continue()
  endif()
  set(gui_free FALSE)
  if(layer STREQUAL "core" OR layer MATCHES "/engine$")
    set(gui_free TRUE)
  endif()
  set(files ${files_${layer}})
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
  endforeach()
endforeach()

# The statements and the types, read by cmake/check_sources.py.
find_program(KZM_PYTHON3 python3)
if(NOT KZM_PYTHON3)
  message(FATAL_ERROR "The layer check needs python3 (scripts/install-deps installs it)")
endif()
set(owners "")
foreach(family IN LISTS families)
  list(JOIN writers_${family} "," files)
  list(APPEND owners "${family}=${files}")
endforeach()
execute_process(COMMAND ${KZM_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/check_sources.py ${SRC} ${owners}
  RESULT_VARIABLE sources_result OUTPUT_VARIABLE sources_faults ERROR_VARIABLE sources_error)
if(NOT sources_result EQUAL 0)
  string(APPEND errors "${sources_faults}${sources_error}")
endif()
if(errors)
  message(FATAL_ERROR "The layer check:\n${errors}")
endif()
if(STAMP)
  file(WRITE ${STAMP} "ok\n")
endif()
