#include "exchange_file.h"

#include "platform/errors.h"

#include <QStringDecoder>
#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

namespace quillory::vendors {

namespace {

using Json = nlohmann::ordered_json;

// A valid file nests two levels deep; far deeper input is refused before it costs memory.
constexpr int kMaxDepth = 128;

struct TooDeep {};

std::string utf8(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// Every character as written: QString::fromUtf8 drops a leading U+FEFF, which at the start of a
// name belongs to the name.
QString fromUtf8(const std::string& text) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless |
                                                     QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
}

// Where the parser stopped, for the user: "N 行 M 文字目", counting characters (not bytes) from
// 1. `byte` is the parser's 1-based position of the last byte it read.
QString positionText(const std::string& bytes, std::size_t byte) {
    const std::size_t end = std::min(byte, bytes.size());
    // A byte-order mark opening the text is no character the user sees.
    const std::size_t start = bytes.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    int line = 1;
    int column = 0;
    for (std::size_t i = start; i < end; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == '\n') {
            ++line;
            column = 0;
        } else if ((c & 0xC0) != 0x80) {  // not a UTF-8 continuation byte
            ++column;
        }
    }
    if (byte > bytes.size()) {
        ++column;  // the place after the last character
    }
    return QStringLiteral("%1 行 %2 文字目").arg(line).arg(std::max(column, 1));
}

// The parser's syntax error in Japanese: its own text is a code and an English phrase.
QString syntaxErrorText(const std::string& bytes, std::size_t byte) {
    if (bytes.find_first_not_of(" \t\r\n") == std::string::npos) {
        return QStringLiteral("ファイルが空です");
    }
    if (byte > bytes.size()) {
        return QStringLiteral("JSON が途中で終わっています (%1)").arg(positionText(bytes, byte));
    }
    return QStringLiteral("JSON の書き方に誤りがあります (%1)").arg(positionText(bytes, byte));
}

// Parses `text`; throws FormatError for a NUL, with the place of the error on a syntax error, for
// any other error of the parser (a number too large for a double) or for nesting deeper than
// kMaxDepth.
Json parseGuarded(const QString& text) {
    const std::string bytes = utf8(text);
    // The parser takes a NUL byte for the end of the input and would ignore all that follows.
    // JSON has no place for a raw NUL (inside a string it is written \u0000), so one anywhere
    // makes the text malformed.
    if (bytes.find('\0') != std::string::npos) {
        throw platform::FormatError(QStringLiteral("JSON に NUL 文字が含まれています"));
    }
    const Json::parser_callback_t guard = [](int depth, Json::parse_event_t event, Json&) {
        if (depth >= kMaxDepth && (event == Json::parse_event_t::object_start ||
                                   event == Json::parse_event_t::array_start)) {
            throw TooDeep{};
        }
        return true;
    };
    try {
        return Json::parse(bytes, guard);
    } catch (const Json::parse_error& error) {
        throw platform::FormatError(syntaxErrorText(bytes, error.byte));
    } catch (const Json::out_of_range&) {
        // The library's text for this is a code and an English phrase; say what is wrong.
        throw platform::FormatError(QStringLiteral("JSON の数値が大きすぎて読み取れません"));
    } catch (const Json::exception&) {
        // No other error is thrown while parsing text today; whatever comes, the file is bad.
        throw platform::FormatError(QStringLiteral("JSON として読み取れません"));
    } catch (const TooDeep&) {
        throw platform::FormatError(
            QStringLiteral("JSON の入れ子が深すぎます (%1 段まで)").arg(kMaxDepth));
    }
}

}  // namespace

QString storedFormText(const QStringList& names) {
    Json array = Json::array();
    for (const QString& name : names) {
        array.push_back(utf8(name));
    }
    return fromUtf8(array.dump(-1, ' ', false, Json::error_handler_t::replace));
}

QStringList parseStoredForm(const QString& text) {
    if (text.isEmpty()) {
        return {};
    }
    try {
        const Json json = parseGuarded(text);
        if (!json.is_array()) {
            return {};
        }
        QStringList names;
        for (const Json& element : json) {
            if (!element.is_string()) {
                return {};
            }
            names.append(fromUtf8(element.get_ref<const std::string&>()));
        }
        return names;
    } catch (const std::exception&) {
        return {};
    }
}

QString exchangeFileText(const QStringList& names, const platform::LocalDateTime& exportedAt) {
    Json favorites = Json::array();
    for (const QString& name : names) {
        favorites.push_back(utf8(name));
    }
    Json file = Json::object();
    file["version"] = 1;
    file["app"] = "quillory";
    file["exported_at"] = utf8(platform::toIso8601(exportedAt));
    file["favorites"] = std::move(favorites);
    return fromUtf8(file.dump(2, ' ', false, Json::error_handler_t::replace));
}

QStringList parseExchangeFile(const QString& text) {
    const Json json = parseGuarded(text);
    if (!json.is_object()) {
        throw platform::Error(
            QStringLiteral("お気に入りファイルの最上位が JSON オブジェクトではありません"));
    }
    const auto app = json.find("app");
    if (app != json.end() && !app->is_null() && !(app->is_string() && *app == "quillory")) {
        throw platform::FormatError(QStringLiteral("別のアプリのお気に入りファイルのようです"));
    }
    const auto favorites = json.find("favorites");
    if (favorites == json.end() || !favorites->is_array()) {
        throw platform::FormatError(QStringLiteral("お気に入りデータが見つかりません"));
    }
    QStringList names;
    names.reserve(static_cast<qsizetype>(favorites->size()));
    for (const Json& element : *favorites) {
        if (!element.is_string()) {
            throw platform::Error(QStringLiteral("お気に入りの取引先名が文字列ではありません"));
        }
        names.append(fromUtf8(element.get_ref<const std::string&>()));
    }
    return names;
}

}  // namespace quillory::vendors
