# Receipt PDFs of any size for timing quillory-scan against pdftotext and for its memory use
# (scan_vs_pdftotext.sh, scan_memory.sh).
add_executable(quillory-bench-make-pdf ${CMAKE_CURRENT_LIST_DIR}/make_receipt_pdf.cpp)
quillory_strict(quillory-bench-make-pdf)
target_link_libraries(quillory-bench-make-pdf PRIVATE Qt6::Gui)
