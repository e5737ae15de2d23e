# The index of filed receipts over a made save folder of 10,000 PDFs: first indexing, refresh
# and search times, and the UI thread's longest stall while the search page opens.
add_library(quillory-bench-filed-folder STATIC ${CMAKE_CURRENT_LIST_DIR}/filed_folder_maker.cpp)
quillory_strict(quillory-bench-filed-folder)
target_include_directories(quillory-bench-filed-folder PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(quillory-bench-filed-folder PUBLIC quillory-reading Qt6::Gui)

add_executable(quillory-bench-archive ${CMAKE_CURRENT_LIST_DIR}/archive_bench.cpp)
quillory_strict(quillory-bench-archive)
target_link_libraries(quillory-bench-archive PRIVATE quillory-bench-filed-folder quillory-archive)

add_executable(quillory-bench-search-stall ${CMAKE_CURRENT_LIST_DIR}/search_stall_bench.cpp)
quillory_strict(quillory-bench-search-stall)
target_link_libraries(quillory-bench-search-stall PRIVATE quillory-bench-filed-folder
  quillory-shell quillory-receipt quillory-search quillory-host-services)
