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

# quillory_add_test(NAME [WIDGETS] SOURCES a.cpp b.cpp LIBS lib1 lib2)
# Builds a GoogleTest program and registers each of its tests with ctest, with the offscreen
# Qt platform so widget tests need no display. WIDGETS starts a QApplication instead of a
# QGuiApplication.
function(quillory_add_test name)
  cmake_parse_arguments(ARG "WIDGETS" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  quillory_strict(${name})
  if(ARG_WIDGETS)
    target_link_libraries(${name} PRIVATE quillory-test-main-widgets Qt6::Widgets)
  else()
    target_link_libraries(${name} PRIVATE quillory-test-main-gui)
  endif()
  target_link_libraries(${name} PRIVATE quillory-test-support ${ARG_LIBS} GTest::gtest GTest::gmock)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=C.UTF-8"
               TIMEOUT 300)
endfunction()
