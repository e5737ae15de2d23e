# quillory-bench-proposals: how often the proposed date, amount and vendor are right on
# invoice-like PDFs made at run time.
if(TARGET quillory-test-fixtures)
  add_executable(quillory-bench-proposals ${CMAKE_CURRENT_LIST_DIR}/proposals_eval.cpp)
  quillory_strict(quillory-bench-proposals)
  target_link_libraries(quillory-bench-proposals PRIVATE quillory-reading quillory-test-fixtures
    Qt6::Gui)
endif()
