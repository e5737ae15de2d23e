# The registry of invoice issuers: importing a made-up full data file of 3,000,000 rows (time,
# peak memory, size on disk) and lookups; bench/registry.sh runs it.
add_executable(quillory-bench-registry ${CMAKE_CURRENT_LIST_DIR}/registry_bench.cpp)
quillory_strict(quillory-bench-registry)
target_link_libraries(quillory-bench-registry PRIVATE quillory-registry Qt6::Core)

add_executable(quillory-bench-registry-stall ${CMAKE_CURRENT_LIST_DIR}/registry_stall_bench.cpp)
quillory_strict(quillory-bench-registry-stall)
target_link_libraries(quillory-bench-registry-stall PRIVATE quillory-settings Qt6::Widgets)
