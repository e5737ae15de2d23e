#include "file_hash.h"

#include "platform/errors.h"

#include <QCryptographicHash>
#include <QFile>
#include <array>

namespace quillory::archive {

namespace {

// Large enough that the system calls cost little next to the hashing.
constexpr qint64 kBlockSize = 256 * 1024;

}  // namespace

std::optional<QString> sha256OfFile(const QString& path, const CancelFlag* cancel) {
    QFile file(path);
    // Unbuffered: the blocks go straight from the system into the buffer below.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        throw platform::FileSystemError(file.errorString(), path);
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    static thread_local std::array<char, kBlockSize> block;
    while (true) {
        if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) {
            return std::nullopt;
        }
        const qint64 read = file.read(block.data(), kBlockSize);
        if (read < 0) {
            throw platform::FileSystemError(file.errorString(), path);
        }
        if (read == 0) {
            break;
        }
        hash.addData(QByteArrayView(block.data(), read));
    }
    return QString::fromLatin1(hash.result().toHex());
}

}  // namespace quillory::archive
