# quillory-bench-ocr: OCR speed per page at a resolution, accuracy against the source text,
# cancellation latency, and the app's peak memory while it recognises a scan (bench/ocr.sh).
if(TARGET quillory-ocr AND TARGET quillory-test-fixtures)
  add_executable(quillory-bench-ocr ${CMAKE_CURRENT_LIST_DIR}/ocr_bench.cpp)
  quillory_strict(quillory-bench-ocr)
  target_link_libraries(quillory-bench-ocr PRIVATE quillory-shell quillory-receipt quillory-ocr
    quillory-host-services quillory-test-fixtures Qt6::Widgets)
endif()
