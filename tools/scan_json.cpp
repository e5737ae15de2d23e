#include "scan_json.h"

#include <nlohmann/json.hpp>

namespace quillory::scan {

namespace {

// UTF-8 of `text`; QString::toUtf8 would turn an unpaired surrogate into '?'.
std::string utf8(const QString& text) {
    QString clean = text;
    for (qsizetype i = 0; i < clean.size(); ++i) {
        const QChar c = clean[i];
        if (c.isHighSurrogate() && i + 1 < clean.size() && clean[i + 1].isLowSurrogate()) {
            ++i;
        } else if (c.isSurrogate()) {
            clean[i] = QChar::ReplacementCharacter;
        }
    }
    return clean.toStdString();
}

nlohmann::ordered_json utf8List(const QStringList& texts) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const QString& text : texts) {
        list.push_back(utf8(text));
    }
    return list;
}

const char* stateName(reading::ReadState state) {
    switch (state) {
        case reading::ReadState::Read:
            return "read";
        case reading::ReadState::NoText:
            return "no-text";
        case reading::ReadState::Failed:
            return "failed";
        case reading::ReadState::Rejected:
            break;
    }
    return "rejected";
}

}  // namespace

std::string recordLine(const QString& path, const reading::ReceiptReading& reading) {
    const bool read = reading.state == reading::ReadState::Read;
    const bool failed = reading.state == reading::ReadState::Failed ||
                        reading.state == reading::ReadState::Rejected;
    nlohmann::ordered_json record;
    record["path"] = utf8(path);
    record["state"] = stateName(reading.state);
    record["text"] = failed ? std::string() : utf8(reading.text);
    record["dates"] = read ? utf8List(reading.dates) : nlohmann::ordered_json::array();
    record["amounts"] = read ? utf8List(reading.amounts) : nlohmann::ordered_json::array();
    record["vendor"] = read ? utf8(reading.vendor) : std::string();
    if (failed) {
        record["error"] = utf8(reading.shownText);
    }
    return record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace quillory::scan
