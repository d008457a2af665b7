# Refuses an include that crosses the layers the wrong way.
#   cmake -DSRC=<src folder> -DSTAMP=<file> -P check_layers.cmake
# Every folder under src/ is a layer with a rule below (a folder without one
# fails, so a new folder must say what it builds on). A layer may include its
# own headers and those of the layers it builds on, written from src/
# ("sales/spxs.h" or <sales/spxs.h>); includes that climb with "../" are
# refused. core and every engine (src/<subsystem>/engine: rules, postings,
# statements) use no widget or GUI module of Qt; an engine includes only core
# and the engines it builds on. Two headers may not define a class or struct of
# the same name in the same namespace (each subsystem has its own).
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

set(errors "")
file(GLOB_RECURSE all_sources ${SRC}/*.h ${SRC}/*.cpp)
set(layers "")
foreach(f ${all_sources})
  file(RELATIVE_PATH rel ${SRC} ${f})
  get_filename_component(dir ${rel} DIRECTORY)
  list(APPEND layers ${dir})
endforeach()
list(REMOVE_DUPLICATES layers)

set(definitions "")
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
      if(line MATCHES "#[ \t]*include[ \t]*[\"<]\\.\\./")
        string(APPEND errors "${f}: include from src/, not with ../: ${line}\n")
      elseif(line MATCHES "#[ \t]*include[ \t]*[\"<]([a-z]+)/(engine/)?[^/\">]+[\">]")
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
    if(f MATCHES "\\.h$")
      file(STRINGS ${f} defs REGEX "^(class|struct)( \\[\\[[a-z_]+\\]\\])? [A-Za-z_][A-Za-z0-9_]*( final)?( *:[^;]*)?( *{.*)?$")
      foreach(def ${defs})
        string(REGEX REPLACE "^(class|struct)( \\[\\[[a-z_]+\\]\\])? ([A-Za-z_][A-Za-z0-9_]*).*$" "\\3" name "${def}")
        set(key "${ns}::${name}")
        if(DEFINED where_${key})
          string(APPEND errors "${f}: ${key} is defined in ${where_${key}} too: one name, one type\n")
        else()
          set(where_${key} ${f})
        endif()
      endforeach()
    endif()
  endforeach()
endforeach()
if(errors)
  message(FATAL_ERROR "Includes across the layers:\n${errors}")
endif()
file(WRITE ${STAMP} "ok\n")
