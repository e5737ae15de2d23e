/*
 * Turns journal events into compact JSON lines and back, and works out where new lines join the
 * hash chain. eventLine writes one event in a fixed key order, seq and prev first. parseEventLine
 * reads a line back and rejects it unless it has an integer seq, a 64-character prev and a known
 * kind. chainTip walks the bytes from the end to find the last line that parses. bytesToAppend
 * uses that tip to number and chain a batch, each line's prev being the SHA-256 of the line before
 * it without its newline.
 */
#include "journal_chain.h"

#include <QCryptographicHash>
#include <nlohmann/json.hpp>

namespace quillory::journal {

using nlohmann::ordered_json;

namespace {

std::string text(const QString& value) {
    return value.toStdString();
}

// A missing key and a non-string value both read as an empty QString, so a field of the wrong type
// is dropped rather than failing the parse.
QString qtext(const ordered_json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) {
        return {};
    }
    return QString::fromStdString(found->get<std::string>());
}

// ISO 8601 with the local offset, milliseconds kept: "2026-12-16T20:30:00.123+09:00".
std::string timeText(const QDateTime& time) {
    if (!time.isValid()) {
        return {};
    }
    // The instant is re-expressed at the machine's local offset, so a time stamped in UTC comes
    // out as local wall time with its offset; an invalid time writes "", which parseTime reads
    // back as an invalid QDateTime.
    const QDateTime local = time.toLocalTime();
    return text(time.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODateWithMs));
}

QDateTime parseTime(const QString& value) {
    if (value.isEmpty()) {
        return {};
    }
    return QDateTime::fromString(value, Qt::ISODateWithMs);
}

ordered_json optionalNumber(const std::optional<qint64>& value) {
    // An absent base or tax is written as JSON null; readOptionalNumber reads null back as
    // nullopt, so the round trip keeps it apart from zero.
    return value ? ordered_json(*value) : ordered_json(nullptr);
}

ordered_json valuesJson(const ReceiptValues& values) {
    ordered_json taxes = ordered_json::array();
    for (const reading::RateTax& rate : values.taxes) {
        taxes.push_back(ordered_json{{"rate", rate.rate},
                                     {"base", optionalNumber(rate.base)},
                                     {"tax", optionalNumber(rate.tax)},
                                     {"included", rate.included}});
    }
    // Every key is written even when empty, in this order; ordered_json keeps insertion order, so
    // equal values dump to equal bytes, which the line hashes depend on.
    return ordered_json{{"path", text(values.path)},
                        {"date", text(values.date)},
                        {"amount", values.amount},
                        {"vendor", text(values.vendor)},
                        {"memo", text(values.memo)},
                        {"sha256", text(values.sha256)},
                        {"registrationNumber", text(values.registrationNumber)},
                        {"taxes", taxes}};
}

std::optional<qint64> readOptionalNumber(const ordered_json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number_integer()) {
        return std::nullopt;
    }
    return found->get<qint64>();
}

// nullopt only when the key is absent or not an object; inside it, missing or mistyped fields fall
// back to "", 0, nullopt or false, and tax entries that are not objects are skipped.
std::optional<ReceiptValues> parseValues(const ordered_json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_object()) {
        return std::nullopt;
    }
    const ordered_json& values = *found;
    ReceiptValues result;
    result.path = qtext(values, "path");
    result.date = qtext(values, "date");
    result.amount = readOptionalNumber(values, "amount").value_or(0);
    result.vendor = qtext(values, "vendor");
    result.memo = qtext(values, "memo");
    result.sha256 = qtext(values, "sha256");
    result.registrationNumber = qtext(values, "registrationNumber");
    if (const auto taxes = values.find("taxes"); taxes != values.end() && taxes->is_array()) {
        for (const ordered_json& rate : *taxes) {
            if (!rate.is_object()) {
                continue;
            }
            reading::RateTax tax;
            tax.rate = int(readOptionalNumber(rate, "rate").value_or(0));
            tax.base = readOptionalNumber(rate, "base");
            tax.tax = readOptionalNumber(rate, "tax");
            const auto included = rate.find("included");
            tax.included =
                included != rate.end() && included->is_boolean() && included->get<bool>();
            result.taxes.append(tax);
        }
    }
    return result;
}

}  // namespace

QByteArray receiptValuesJson(const ReceiptValues& values) {
    // Indent -1 gives compact output with no newline, and the replace handler puts U+FFFD in place
    // of invalid UTF-8 instead of throwing.
    return QByteArray::fromStdString(
        valuesJson(values).dump(-1, ' ', false, ordered_json::error_handler_t::replace));
}

QString sha256Hex(QByteArrayView bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QString firstPrev() {
    return QString(64, u'0');
}

QByteArray eventLine(const Event& event, qint64 seq, const QString& prev, const QString& torn) {
    ordered_json line{{"seq", seq}, {"prev", text(prev)}};
    if (!torn.isEmpty()) {
        line["torn"] = text(torn);
    }
    line["kind"] = text(eventKindName(event.kind));
    line["at"] = timeText(event.at);
    line["person"] = text(event.person);
    if (!event.reason.isEmpty()) {
        line["reason"] = text(event.reason);
    }
    if (!event.sourcePath.isEmpty()) {
        line["source"] = text(event.sourcePath);
    }
    if (event.takenInAt.isValid()) {
        line["takenInAt"] = timeText(event.takenInAt);
    }
    if (event.before) {
        line["before"] = valuesJson(*event.before);
    }
    if (event.after) {
        line["after"] = valuesJson(*event.after);
    }
    // Compact, never a newline inside: one event per line.
    return QByteArray::fromStdString(
        line.dump(-1, ' ', false, ordered_json::error_handler_t::replace));
}

std::optional<ParsedLine> parseEventLine(QByteArrayView line) {
    // With exceptions turned off, bad JSON parses to a discarded value that is_object rejects, so
    // a torn or foreign line gives nullopt rather than an exception.
    const ordered_json object = ordered_json::parse(line.begin(), line.end(), nullptr, false);
    if (!object.is_object()) {
        return std::nullopt;
    }
    const std::optional<qint64> seq = readOptionalNumber(object, "seq");
    const QString prev = qtext(object, "prev");
    const std::optional<EventKind> kind = eventKindFromName(qtext(object, "kind"));
    // Only these three fields are required; every other field defaults when missing or mistyped.
    if (!seq || prev.size() != 64 || !kind) {
        return std::nullopt;
    }
    ParsedLine parsed;
    parsed.seq = *seq;
    parsed.prev = prev;
    parsed.torn = qtext(object, "torn");
    parsed.event.kind = *kind;
    parsed.event.at = parseTime(qtext(object, "at"));
    parsed.event.person = qtext(object, "person");
    parsed.event.reason = qtext(object, "reason");
    parsed.event.sourcePath = qtext(object, "source");
    parsed.event.takenInAt = parseTime(qtext(object, "takenInAt"));
    parsed.event.before = parseValues(object, "before");
    parsed.event.after = parseValues(object, "after");
    return parsed;
}

ChainTip chainTip(const QByteArray& bytes) {
    // From the end backwards: the last line that is an event; what follows it is torn.
    ChainTip tip{0, firstPrev(), false, {}};
    qsizetype end = bytes.size();
    // One trailing newline is set aside so the scan starts at the last line's content: for
    // "A\nB\n" it tries B first, then A.
    if (end > 0 && bytes.at(end - 1) == '\n') {
        --end;
    }
    qsizetype lineEnd = end;
    for (;;) {
        // Each pass takes the bytes between the previous newline and lineEnd; an empty line, from
        // two newlines in a row, is skipped without parsing.
        const qsizetype newline = lineEnd > 0 ? bytes.lastIndexOf('\n', lineEnd - 1) : -1;
        const qsizetype lineStart = newline + 1;
        const QByteArrayView line(bytes.constData() + lineStart, lineEnd - lineStart);
        if (const auto parsed = line.isEmpty() ? std::nullopt : parseEventLine(line)) {
            tip.seq = parsed->seq;
            tip.hash = sha256Hex(line);
            // Anything past this line's newline is torn. For "L1\nxx", "xx" fails, "L1" parses,
            // and tornHash covers bytes 3 to 5, "xx"; a final newline after torn bytes stays
            // outside the hash.
            const qsizetype after = lineEnd + 1;  // past its newline
            if (after < bytes.size()) {
                tip.endsTorn = true;
                tip.tornHash = sha256Hex(QByteArrayView(bytes.constData() + after, end - after));
            }
            return tip;
        }
        if (newline < 0) {
            break;
        }
        lineEnd = newline;
    }
    // No line parsed: the whole file, less one final newline, counts as torn and the chain
    // restarts at seq 0 with firstPrev; an empty file is not torn.
    if (!bytes.isEmpty()) {
        tip.endsTorn = true;
        tip.tornHash = sha256Hex(QByteArrayView(bytes.constData(), end));
    }
    return tip;
}

QByteArray bytesToAppend(const QByteArray& bytes, const std::vector<Event>& events) {
    const ChainTip tip = chainTip(bytes);
    QByteArray out;
    // Torn bytes without a newline get one first, so they stay a line of their own and the new
    // line starts cleanly.
    if (!bytes.isEmpty() && !bytes.endsWith('\n')) {
        out += '\n';
    }
    qint64 seq = tip.seq;
    QString prev = tip.hash;
    QString torn = tip.endsTorn ? tip.tornHash : QString();
    for (const Event& event : events) {
        // seq is pre-incremented, so after a tip of seq 4 the batch gets 5, 6 and so on; only the
        // first line records the torn hash, and each next line chains to the exact bytes just
        // built.
        const QByteArray line = eventLine(event, ++seq, prev, torn);
        out += line;
        out += '\n';
        prev = sha256Hex(line);
        torn.clear();
    }
    return out;
}

}  // namespace quillory::journal
