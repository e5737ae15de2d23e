#include "exchange_file.h"

#include "platform/errors.h"

#include <QStringDecoder>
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

// Parses `text`; throws FormatError for a NUL, with the parser's message on a syntax error, for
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
        throw platform::FormatError(QString::fromUtf8(error.what()));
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
