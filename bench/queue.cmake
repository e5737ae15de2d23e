# quillory-bench-queue: from the confirm of one queued receipt to the next one's proposals.
if(TARGET quillory-test-fixtures)
  add_executable(quillory-bench-queue ${CMAKE_CURRENT_LIST_DIR}/queue_bench.cpp)
  quillory_strict(quillory-bench-queue)
  target_link_libraries(quillory-bench-queue PRIVATE quillory-shell quillory-receipt
    quillory-host-services quillory-test-fixtures)
endif()
