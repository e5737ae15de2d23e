# The UI thread's longest stall while the receipt screen reads a long PDF.
add_executable(quillory-bench-intake-stall ${CMAKE_CURRENT_LIST_DIR}/intake_stall_bench.cpp)
quillory_strict(quillory-bench-intake-stall)
target_link_libraries(quillory-bench-intake-stall PRIVATE quillory-shell quillory-receipt
  quillory-host-services)
