# The journal of a save folder over a made folder of 10,000 PDFs: one flushed append, the first
# journal, and the check with unchanged files and with every file hashed again.
add_executable(quillory-bench-journal ${CMAKE_CURRENT_LIST_DIR}/journal_bench.cpp)
quillory_strict(quillory-bench-journal)
target_link_libraries(quillory-bench-journal PRIVATE quillory-bench-filed-folder quillory-journal)
