# Precompiled headers for the targets built on Qt Widgets. Most of a
# translation unit's compile time there is spent parsing the same Qt and
# standard headers; each target below parses them once. The raster library
# never gets them: it includes no Qt header (check-raster-includes.sh).
option(CELVANE_PRECOMPILED_HEADERS "Precompile the Qt and standard headers of the Qt-side targets" ON)

set(CELVANE_PCH_HEADERS
  <QtCore/QtCore>
  <QtGui/QtGui>
  <QtWidgets/QWidget>
  <QtWidgets/QDialog>
  <QtWidgets/QApplication>
  <QtWidgets/QAbstractItemView>
  <algorithm>
  <functional>
  <map>
  <memory>
  <set>
  <string>
  <vector>)

# celvane_precompile(<target> [TESTS]): the target's own precompiled header;
# TESTS adds GoogleTest and GoogleMock to it.
function(celvane_precompile target)
  if(NOT CELVANE_PRECOMPILED_HEADERS)
    return()
  endif()
  cmake_parse_arguments(P "TESTS" "" "" ${ARGN})
  set(headers ${CELVANE_PCH_HEADERS})
  if(P_TESTS)
    list(APPEND headers <gtest/gtest.h> <gmock/gmock.h>)
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# celvane_precompile_reuse(<target> <from>): the target compiles with the
# precompiled header of <from>, whose flags it shares.
function(celvane_precompile_reuse target from)
  if(CELVANE_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} REUSE_FROM ${from})
  endif()
endfunction()
