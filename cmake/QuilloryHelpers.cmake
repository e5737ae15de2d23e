# Shared compile settings and the one way a test program is registered.

function(quillory_strict target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
    # g++ 12 reports false positives on std::optional<QString> moves.
    -Wno-maybe-uninitialized)
  target_compile_definitions(${target} PRIVATE
    QT_NO_CAST_TO_ASCII QT_RESTRICTED_CAST_FROM_ASCII QT_NO_URL_CAST_FROM_STRING
    QT_NO_KEYWORDS)
endfunction()

# quillory_expose_folder(TARGET FOLDER)
# Makes `#include "FOLDER/x.h"` work for TARGET and for whatever links it, and for nothing else.
# The include root is a folder of the build tree that holds a single link, named FOLDER, to the
# library's own source folder. A library therefore sees only its own headers and those of the
# libraries it links: an include of a layer above does not compile.
function(quillory_expose_folder target folder)
  set(root ${CMAKE_BINARY_DIR}/include-roots/${folder})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# quillory_test_code(TARGET)
# Test code is compiled for checking, not for shipping: light optimisation and line tables
# only, which compile in about 60 % of the time of the release flags and still give backtraces.
function(quillory_test_code target)
  target_compile_options(${target} PRIVATE -Og -g1)
endfunction()

# quillory_precompile(TARGET [WIDGETS] [TESTS])
# Precompiles the headers nearly every file of TARGET includes: Qt's core types and QCoro, with
# the widget headers for WIDGETS and GoogleTest's for TESTS. Qt and GoogleTest dominate the
# build's time, and each target compiles them once instead of once per file.
function(quillory_precompile target)
  cmake_parse_arguments(ARG "WIDGETS;TESTS" "" "" ${ARGN})
  set(headers
    <QByteArray> <QList> <QObject> <QPointer> <QString> <QStringList>
    <QCoro/QCoroTask> <functional> <memory> <optional> <vector>)
  if(ARG_WIDGETS)
    list(APPEND headers <QBoxLayout> <QDialog> <QLabel> <QLineEdit> <QPushButton> <QWidget>)
  endif()
  if(ARG_TESTS)
    list(APPEND headers <gtest/gtest.h> <gmock/gmock.h>)
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# quillory_add_test(NAME [CORE|WIDGETS] SOURCES a.cpp b.cpp LIBS lib1 lib2)
# Builds a GoogleTest program that runs in a QGuiApplication (fonts and painting, offscreen),
# a QCoreApplication with CORE (text, time, files) or a QApplication with WIDGETS. ctest runs
# it once per test suite (TEST and TEST_F names in SOURCES): one process for the cases of a
# suite, the suites side by side.
function(quillory_add_test name)
  cmake_parse_arguments(ARG "CORE;WIDGETS" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  quillory_strict(${name})
  quillory_test_code(${name})
  # Precompiled headers pay for themselves from a few files on.
  list(LENGTH ARG_SOURCES source_count)
  if(source_count GREATER_EQUAL 3)
    set(pch TESTS)
  else()
    set(pch)
  endif()
  if(ARG_WIDGETS)
    target_link_libraries(${name} PRIVATE quillory-test-main-widgets Qt6::Widgets)
    if(pch)
      quillory_precompile(${name} WIDGETS TESTS)
    endif()
  elseif(ARG_CORE)
    target_link_libraries(${name} PRIVATE quillory-test-main-core)
    if(pch)
      quillory_precompile(${name} TESTS)
    endif()
  else()
    target_link_libraries(${name} PRIVATE quillory-test-main-gui)
    if(pch)
      quillory_precompile(${name} TESTS)
    endif()
  endif()
  target_link_libraries(${name} PRIVATE quillory-test-support ${ARG_LIBS} GTest::gtest GTest::gmock)

  set(suites)
  foreach(source IN LISTS ARG_SOURCES)
    set(path ${CMAKE_CURRENT_SOURCE_DIR}/${source})
    # A new suite in a source must reach ctest: configure again when a source changes.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
    file(STRINGS ${path} lines REGEX "^TEST(_F)?\\([A-Za-z0-9_]+,")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^TEST(_F)?\\(([A-Za-z0-9_]+),.*" "\\2" suite "${line}")
      list(APPEND suites ${suite})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES suites)
  foreach(suite IN LISTS suites)
    # Suites of different programs share one list of ctest names: a name used twice would
    # run one of them under the other's name.
    get_property(registered GLOBAL PROPERTY QUILLORY_TEST_SUITES)
    if(suite IN_LIST registered)
      message(FATAL_ERROR "test suite ${suite} of ${name} has the name of another program's suite")
    endif()
    set_property(GLOBAL APPEND PROPERTY QUILLORY_TEST_SUITES ${suite})
    add_test(NAME ${suite} COMMAND ${name} --gtest_filter=${suite}.*)
    set_tests_properties(${suite} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=C.UTF-8"
      # A filter that matches nothing is a registration fault, not a pass.
      FAIL_REGULAR_EXPRESSION "\\[==========\\] 0 tests from 0 test suites ran"
      LABELS ${name}
      TIMEOUT 300)
  endforeach()
endfunction()
