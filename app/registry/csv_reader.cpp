#include "csv_reader.h"

namespace quillory::registry {

CsvReader::CsvReader(ByteSource& source) : source_(source), buffer_(1 << 20) {}

bool CsvReader::refill() {
    pos_ = 0;
    end_ = 0;
    // The first bytes are gathered until a byte order mark can be told, however the source
    // splits them.
    do {
        const qint64 got = source_.read(buffer_.data() + end_, qint64(buffer_.size() - end_));
        if (got <= 0) {
            break;
        }
        end_ += std::size_t(got);
        bytesRead_ += got;
    } while (!started_ && end_ < 3);
    if (!started_) {
        started_ = true;
        if (end_ >= 3 && buffer_[0] == '\xEF' && buffer_[1] == '\xBB' && buffer_[2] == '\xBF') {
            pos_ = 3;
            if (pos_ == end_) {
                return refill();  // the mark filled the whole first read
            }
        }
    }
    return pos_ < end_;
}

bool CsvReader::next(CsvRecord& record) {
    enum class State { FieldStart, Unquoted, Quoted, QuoteInQuoted };
    record.count = 0;
    record.tooLong = false;
    std::size_t recordBytes = 0;
    std::string* field = nullptr;
    auto newField = [&] {
        if (std::size_t(record.count) == record.fields.size()) {
            record.fields.emplace_back();
        }
        field = &record.fields[std::size_t(record.count++)];
        field->clear();
    };
    auto append = [&](int c) {
        if (++recordBytes > kMaxRecordBytes) {
            record.tooLong = true;
            return;
        }
        field->push_back(char(c));
    };
    // A line break ends the record; CR LF counts as one.
    auto endOfLine = [&](int c) {
        if (c == '\r' && peek() == '\n') {
            get();
        }
        ++line_;
    };

    // Blank lines are no records.
    int c = get();
    while (c == '\r' || c == '\n') {
        endOfLine(c);
        c = get();
    }
    if (c < 0) {
        return false;
    }
    recordLine_ = line_;
    newField();
    State state = State::FieldStart;
    for (; c >= 0; c = get()) {
        if (record.tooLong) {
            // Cut: go on to the end of this physical line and start afresh there.
            if (c == '\r' || c == '\n') {
                endOfLine(c);
                return true;
            }
            continue;
        }
        switch (state) {
            case State::FieldStart:
            case State::Unquoted:
                if (c == ',') {
                    newField();
                    state = State::FieldStart;
                } else if (c == '\r' || c == '\n') {
                    endOfLine(c);
                    return true;
                } else if (c == '"' && state == State::FieldStart) {
                    state = State::Quoted;
                } else {
                    append(c);
                    state = State::Unquoted;
                }
                break;
            case State::Quoted:
                if (c == '"') {
                    state = State::QuoteInQuoted;
                } else {
                    if (c == '\n') {
                        ++line_;
                    }
                    append(c);
                }
                break;
            case State::QuoteInQuoted:
                if (c == '"') {
                    append(c);
                    state = State::Quoted;
                } else if (c == ',') {
                    newField();
                    state = State::FieldStart;
                } else if (c == '\r' || c == '\n') {
                    endOfLine(c);
                    return true;
                } else {
                    // Text after a closing quote: kept, as the rest of the field.
                    append(c);
                    state = State::Unquoted;
                }
                break;
        }
    }
    return true;
}

}  // namespace quillory::registry
