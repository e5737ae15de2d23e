# quillory-bench-text: throughput of the receipt text analysis (normalisation, the three
# extractors) on about 1 MB of dense receipt-like text.
add_executable(quillory-bench-text ${CMAKE_CURRENT_LIST_DIR}/text_analysis_bench.cpp)
quillory_strict(quillory-bench-text)
target_link_libraries(quillory-bench-text PRIVATE quillory-reading benchmark::benchmark)
