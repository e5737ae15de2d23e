# quillory-bench-preview: first-page latency and UI-thread stalls of the preview panel.
if(TARGET quillory-preview AND TARGET quillory-test-fixtures)
  add_executable(quillory-bench-preview ${CMAKE_CURRENT_LIST_DIR}/preview_bench.cpp)
  quillory_strict(quillory-bench-preview)
  target_link_libraries(quillory-bench-preview PRIVATE quillory-preview quillory-test-fixtures
    Qt6::Widgets)
endif()
