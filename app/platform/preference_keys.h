#pragma once
// The keys under which the app keeps its texts in the preferences. Users' stored settings are
// found again by these exact texts, so a key never changes once shipped.

#include <QString>
#include <QStringList>

namespace quillory::platform::preference_keys {

// The save folder's path, and the access bookmark kept with it where the platform has one.
inline QString saveDirectory() {
    return QStringLiteral("save_directory");
}
inline QString saveDirectoryBookmark() {
    return QStringLiteral("save_directory_bookmark");
}

// The vendors typed for each registration number and text, and those learned from them.
inline QString vendorHistory() {
    return QStringLiteral("vendor_history");
}
inline QString learnedVendors() {
    return QStringLiteral("learned_vendors");
}

// The favourite vendors. The "morvane_qlr_" prefix is kept as stored by earlier versions,
// whose users' lists live under it.
inline QString favoriteVendors() {
    return QStringLiteral("morvane_qlr_favorite_vendors");
}

// The switches that change how receipts are read.
inline QString inferVendorFromDocument() {
    return QStringLiteral("infer_vendor_from_document");
}
inline QString ocrScannedPdfs() {
    return QStringLiteral("ocr_scanned_pdfs");
}

// The folder a file dialog last showed for `action` ("open", "save", "choose_folder") and the
// file types it offered: "last_folder_save_csv".
inline QString lastFolder(const QString& action, const QStringList& extensions) {
    QString key = QStringLiteral("last_folder_") + action;
    for (const QString& extension : extensions) {
        key += u'_' + extension.toLower();
    }
    return key;
}

}  // namespace quillory::platform::preference_keys
