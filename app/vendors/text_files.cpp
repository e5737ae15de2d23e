#include "text_files.h"

#include "platform/errors.h"

#include <QCoro/QCoroFuture>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QtConcurrent/QtConcurrentRun>
#include <optional>

namespace quillory::vendors {

namespace {

struct ReadResult {
    QString text;
    std::optional<QString> error;
};

// Why `file` could not be opened, in the user's words.
QString openFailureText(const QString& path, const QFile& file) {
    const QFileInfo info(path);
    if (!info.exists()) {
        return QStringLiteral("ファイルが見つかりません");
    }
    if (info.isDir()) {
        return QStringLiteral("フォルダは読み込めません");
    }
    if (file.error() == QFileDevice::PermissionsError) {
        return QStringLiteral("ファイルを読む権限がありません");
    }
    return QStringLiteral("ファイルを開けません (") + file.errorString() + u')';
}

ReadResult readOnWorker(const QString& path) {
    QFile file(path);
    // QFile opens a folder without complaint; reading it then fails with a system text.
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
        return {{}, openFailureText(path, file)};
    }
    if (file.size() > kMaxTextFileBytes) {
        return {{}, QStringLiteral("ファイルが大きすぎます")};
    }
    // Read at most one byte past the limit: a file that grows or lies about its size is still
    // refused without reading it all.
    const QByteArray bytes = file.read(kMaxTextFileBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        return {{}, QStringLiteral("ファイルを読み取れません (") + file.errorString() + u')'};
    }
    if (bytes.size() > kMaxTextFileBytes) {
        return {{}, QStringLiteral("ファイルが大きすぎます")};
    }
    // Stateless: a sequence cut off at the end of the file counts as an error too. A leading
    // byte-order mark is kept for the JSON reader, which skips it; dropping it here as well
    // would let a second one through.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless |
                                                     QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        return {{}, QStringLiteral("UTF-8 のテキストとして読めません")};
    }
    return {std::move(text), std::nullopt};
}

std::optional<QString> writeOnWorker(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return file.errorString();
    }
    if (file.write(bytes) != bytes.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    if (!file.commit()) {
        return file.errorString();
    }
    return std::nullopt;
}

}  // namespace

QCoro::Task<QString> readUtf8File(QString path) {
    ReadResult result = co_await QtConcurrent::run(readOnWorker, path);
    if (result.error) {
        // In Japanese with the path, as the user reads it after "インポートに失敗しました: ".
        throw platform::Error(*result.error + QStringLiteral(": ") + path);
    }
    co_return std::move(result.text);
}

QCoro::Task<void> writeUtf8FileAtomically(QString path, QString text) {
    const std::optional<QString> error =
        co_await QtConcurrent::run(writeOnWorker, path, text.toUtf8());
    if (error) {
        throw platform::FileSystemError(*error, path);
    }
}

}  // namespace quillory::vendors
