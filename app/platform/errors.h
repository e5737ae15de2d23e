#pragma once
// The failures the app reports. what() is the UTF-8 text shown after prefixes such as
// "エラー: "; message() gives the same as QString.

#include <QString>
#include <stdexcept>

namespace quillory::platform {

class Error : public std::runtime_error {
public:
    explicit Error(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    QString message() const { return message_; }

private:
    QString message_;
};

// A file-system refusal: carries the system's message and the path it concerns.
class FileSystemError : public Error {
public:
    FileSystemError(const QString& message, const QString& path)
        : Error(path.isEmpty()
                    ? message
                    : message + QStringLiteral(", path = '") + path + QStringLiteral("'")),
          path_(path) {}
    QString path() const { return path_; }

private:
    QString path_;
};

// A bad favourites exchange file.
class FormatError : public Error {
public:
    using Error::Error;
};

// The text of any exception, as shown to the user.
QString errorText(const std::exception& error);

}  // namespace quillory::platform
