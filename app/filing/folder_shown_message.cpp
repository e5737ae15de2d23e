/*
 * Turns the outcome of showing a folder, or a PDF that would not open, into a message text and how
 * long to show it, with the xdg-open hint shared by both.
 */
#include "folder_shown_message.h"

namespace quillory::filing {

namespace {

// Long enough to read a path and what to install.
constexpr std::chrono::seconds kShownFor{8};

QString xdgOpenMissing() {
    return QStringLiteral("(xdg-open が見つかりません。xdg-utils をインストールしてください)");
}

}  // namespace

std::optional<PlainMessage> folderShownMessage(const filing::FolderShown& shown,
                                               const QString& folder) {
    const QString start = QStringLiteral("フォルダを開けませんでした: ") + folder;
    // Shown leaves the switch and gives nullopt; each failure returns at once, both with the same
    // eight-second duration.
    switch (shown.outcome) {
        case filing::FolderShown::Outcome::Shown:
            break;
        case filing::FolderShown::Outcome::CommandFailed:
            // xdg-open ran but had nothing to show a folder with.
            return PlainMessage{start + QStringLiteral("(ファイルマネージャーが見つかりません)"),
                                kShownFor};
        case filing::FolderShown::Outcome::CouldNotStart:
            return PlainMessage{start + xdgOpenMissing(), kShownFor};
    }
    return std::nullopt;
}

PlainMessage pdfNotOpenedMessage(const QString& path, bool commandMissing) {
    return PlainMessage{
        QStringLiteral("PDFを開けませんでした: ") + path +
            (commandMissing ? xdgOpenMissing()
                            : QStringLiteral("(PDFを表示するアプリが見つかりません)")),
        kShownFor};
}

}  // namespace quillory::filing
