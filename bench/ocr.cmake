# quillory-bench-ocr: OCR speed per page at a resolution (one column reading and as the app
# reads), accuracy against the source text and cancellation latency; quillory-bench-ocr-app:
# the app's peak memory while it recognises a scan (bench/ocr.sh).
if(TARGET quillory-ocr AND TARGET quillory-test-fixtures)
  add_executable(quillory-bench-ocr ${CMAKE_CURRENT_LIST_DIR}/ocr_bench.cpp)
  quillory_strict(quillory-bench-ocr)
  target_link_libraries(quillory-bench-ocr PRIVATE quillory-ocr quillory-test-fixtures Qt6::Gui)

  add_executable(quillory-bench-ocr-app ${CMAKE_CURRENT_LIST_DIR}/ocr_app_bench.cpp)
  quillory_strict(quillory-bench-ocr-app)
  target_link_libraries(quillory-bench-ocr-app PRIVATE quillory-shell quillory-receipt
    quillory-host-services Qt6::Widgets)
endif()
