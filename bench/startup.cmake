# quillory-bench-startup: how long the app takes to put its window on the screen against a bare
# Qt Widgets program (bench/startup.sh). The probe watches the X server, not the programs.
add_executable(quillory-bench-bare-window ${CMAKE_CURRENT_LIST_DIR}/startup_bare_window.cpp)
quillory_strict(quillory-bench-bare-window)
target_link_libraries(quillory-bench-bare-window PRIVATE Qt6::Widgets)

find_package(PkgConfig REQUIRED)
pkg_check_modules(STARTUP_XCB REQUIRED IMPORTED_TARGET xcb)
add_executable(quillory-bench-startup ${CMAKE_CURRENT_LIST_DIR}/startup_bench.cpp)
quillory_strict(quillory-bench-startup)
target_link_libraries(quillory-bench-startup PRIVATE PkgConfig::STARTUP_XCB)
