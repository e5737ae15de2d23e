/*
 * Serialises one ReceiptReading as a single JSON line, writing it straight to a FILE through
 * JsonWriter with no document built in memory. JsonWriter appends raw fragments and escaped
 * strings to a byte buffer and writes it out in blocks. A failed write is remembered in ok_ and
 * reported only by finish, so writeRecord builds the whole record and checks once at the end. The
 * reading's state decides the fields: lists and candidates are empty unless Read, the text is
 * empty for Failed and Rejected, and only those two add "error".
 */
#include "scan_json.h"

#include <string>

namespace quillory::scan {

namespace {

// Collects output and hands it to the file in blocks.
class JsonWriter {
public:
    explicit JsonWriter(std::FILE* out) : out_(out) { buffer_.reserve(kBlock + 16); }

    void raw(const char* text) {
        buffer_ += text;
        flushIfFull();
    }

    void string(const QString& text) {
        buffer_ += '"';
        const qsizetype size = text.size();
        for (qsizetype i = 0; i < size; ++i) {
            char32_t c = text[i].unicode();
            // A valid pair is combined into one code point. For example, D83D DE00 becomes U+1F600
            // and is written later as four UTF-8 bytes. A lone high or low surrogate becomes
            // U+FFFD instead.
            if (QChar::isHighSurrogate(c) && i + 1 < size && text[i + 1].isLowSurrogate()) {
                c = QChar::surrogateToUcs4(char16_t(c), text[i + 1].unicode());
                ++i;
            } else if (QChar::isSurrogate(c)) {
                c = QChar::ReplacementCharacter;
            }
            character(c);
            // Checking after every character keeps a long text from building up beyond about one
            // block in memory.
            flushIfFull();
        }
        buffer_ += '"';
    }

    void list(const QStringList& texts) {
        buffer_ += '[';
        for (qsizetype i = 0; i < texts.size(); ++i) {
            if (i > 0) {
                buffer_ += ',';
            }
            string(texts[i]);
        }
        buffer_ += ']';
    }

    bool finish() {
        buffer_ += '\n';
        flush();
        // ok_ reflects every flush of this record, including the earlier block flushes.
        return ok_;
    }

private:
    static constexpr std::size_t kBlock = 64 * 1024;

    void character(char32_t c) {
        switch (c) {
            case u'"':
                buffer_ += "\\\"";
                return;
            case u'\\':
                buffer_ += "\\\\";
                return;
            case u'\n':
                buffer_ += "\\n";
                return;
            case u'\r':
                buffer_ += "\\r";
                return;
            case u'\t':
                buffer_ += "\\t";
                return;
            case u'\b':
                buffer_ += "\\b";
                return;
            case u'\f':
                buffer_ += "\\f";
                return;
            default:
                break;
        }
        if (c < 0x20) {
            static constexpr char kHex[] = "0123456789abcdef";
            buffer_ += "\\u00";
            buffer_ += kHex[c >> 4];
            buffer_ += kHex[c & 0xF];
        } else if (c < 0x80) {
            buffer_ += char(c);
        } else if (c < 0x800) {
            // Two-byte UTF-8, for example U+00E9: 0xC0 | (0xE9 >> 6) = 0xC3, and 0x80 | (0xE9 &
            // 0x3F) = 0xA9.
            buffer_ += char(0xC0 | (c >> 6));
            buffer_ += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            buffer_ += char(0xE0 | (c >> 12));
            buffer_ += char(0x80 | ((c >> 6) & 0x3F));
            buffer_ += char(0x80 | (c & 0x3F));
        } else {
            // Code points of 0x10000 and above arise only from combined surrogate pairs, which go
            // no higher than U+10FFFF, so four bytes are enough.
            buffer_ += char(0xF0 | (c >> 18));
            buffer_ += char(0x80 | ((c >> 12) & 0x3F));
            buffer_ += char(0x80 | ((c >> 6) & 0x3F));
            buffer_ += char(0x80 | (c & 0x3F));
        }
    }

    void flushIfFull() {
        if (buffer_.size() >= kBlock) {
            flush();
        }
    }

    void flush() {
        // On a short write the buffer is still cleared. Later blocks are still attempted, and
        // finish reports the failure.
        if (!buffer_.empty() &&
            std::fwrite(buffer_.data(), 1, buffer_.size(), out_) != buffer_.size()) {
            ok_ = false;
        }
        buffer_.clear();
    }

    std::FILE* out_;
    std::string buffer_;
    bool ok_ = true;
};

void writeOptional(JsonWriter& json, const std::optional<qint64>& value) {
    // An absent figure is written as the JSON literal null.
    json.raw(value ? std::to_string(*value).c_str() : "null");
}

// Each rate as {"rate","base","tax"}, a figure not printed as null; "included":true when the
// base includes the tax.
void writeTaxes(JsonWriter& json, const QList<reading::RateTax>& rates) {
    for (qsizetype i = 0; i < rates.size(); ++i) {
        // A comma goes before every object after the first, so no separator trails.
        json.raw(i == 0 ? "{\"rate\":" : ",{\"rate\":");
        json.raw(std::to_string(rates[i].rate).c_str());
        json.raw(",\"base\":");
        writeOptional(json, rates[i].base);
        json.raw(",\"tax\":");
        writeOptional(json, rates[i].tax);
        json.raw(rates[i].included ? ",\"included\":true}" : "}");
    }
}

// Rejected and any value not listed both map to "rejected".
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

bool writeRecord(std::FILE* out, const QString& path, const reading::ReceiptReading& reading,
                 const std::optional<std::vector<RegistrationLine>>& registrations) {
    // NoText is neither read nor failed, so its record keeps the text but has empty lists and no
    // "error".
    const bool read = reading.state == reading::ReadState::Read;
    const bool failed = reading.state == reading::ReadState::Failed ||
                        reading.state == reading::ReadState::Rejected;
    JsonWriter json(out);
    json.raw("{\"path\":");
    json.string(path);
    json.raw(",\"state\":\"");
    json.raw(stateName(reading.state));
    json.raw("\",\"text\":");
    // Read and NoText keep their text; a failure's explanation goes to "error" instead.
    json.string(failed ? QString() : reading.text);
    json.raw(",\"dates\":");
    json.list(read ? reading.dates : QStringList());
    json.raw(",\"amounts\":");
    json.list(read ? reading.amounts : QStringList());
    json.raw(",\"vendor\":");
    json.string(read ? reading.vendor : QString());
    json.raw(",\"proposed\":{\"date\":");
    json.string(read ? reading.proposedDate : QString());
    json.raw(",\"amount\":");
    json.string(read ? reading.proposedAmount : QString());
    json.raw(",\"vendor\":");
    json.string(read ? reading.proposedVendor : QString());
    json.raw("},\"vendors\":[");
    if (read) {
        for (qsizetype i = 0; i < reading.vendors.size(); ++i) {
            json.raw(i == 0 ? "{\"name\":" : ",{\"name\":");
            json.string(reading.vendors[i].name);
            json.raw(",\"from\":");
            json.string(reading::sourceName(reading.vendors[i].from));
            json.raw("}");
        }
    }
    json.raw("],\"moreDates\":");
    json.list(read ? reading.printerLayoutDates : QStringList());
    // "source" is written in every state, failures included.
    json.raw(reading.source == reading::TextSource::Ocr ? ",\"source\":\"ocr\""
                                                        : ",\"source\":\"text\"");
    json.raw(",\"amountChoices\":");
    json.list(read ? reading.amountChoices : QStringList());
    // The key appears only when registrations were passed, even if empty, in which case it prints
    // "registrations":[].
    if (registrations) {
        json.raw(",\"registrations\":[");
        for (std::size_t i = 0; i < registrations->size(); ++i) {
            const RegistrationLine& line = (*registrations)[i];
            json.raw(i == 0 ? "{\"number\":" : ",{\"number\":");
            json.string(line.number);
            json.raw(",\"status\":");
            json.string(line.status);
            json.raw(",\"name\":");
            // A line without a name prints null, not an empty string.
            if (line.name) {
                json.string(*line.name);
            } else {
                json.raw("null");
            }
            json.raw("}");
        }
        json.raw("]");
    }
    json.raw(",\"taxes\":[");
    if (read) {
        writeTaxes(json, reading.taxes.rates);
    }
    json.raw("]");
    if (failed) {
        json.raw(",\"error\":");
        // The error text is the reading's shownText.
        json.string(reading.shownText);
    }
    json.raw("}");
    // finish adds the line feed that ends the record.
    return json.finish();
}

}  // namespace quillory::scan
