#pragma once
// A save folder as years of filing leave it: small receipt PDFs under {YYYY}/{MM}/ with the
// names the file name rule gives (memos with underscores, numbered second copies, a few names
// of the user's own), for the index benchmarks. Needs a QGuiApplication (QPdfWriter).

#include <QString>
#include <QtGlobal>

namespace quillory::bench {

struct MadeFolder {
    int files = 0;
    qint64 bytes = 0;
};

// Fills `saveFolder` with `count` PDFs dated over the five years 2020 to 2024. Each file is one
// of a few real one-page receipts with a line of its own appended after its end, so that only
// the receipts filed twice (about one in fifty, numbered "_2") share their bytes. The same
// `count` gives the same names.
MadeFolder makeFiledFolder(const QString& saveFolder, int count);

}  // namespace quillory::bench
