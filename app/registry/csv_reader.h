#pragma once
// Records of a CSV file read as bytes: RFC 4180 quoting ("" in quotes is one quote, commas and
// line breaks in quotes are data), CRLF or LF, an optional UTF-8 byte order mark, blank lines
// skipped. Fields stay bytes: the caller decodes only what it keeps.

#include <QtGlobal>
#include <string>
#include <vector>

namespace quillory::registry {

// Where the bytes come from: a file, or an entry of a zip.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to `max` bytes into `data`; 0 at the end. Throws platform::Error when it cannot read.
    virtual qint64 read(char* data, qint64 max) = 0;
};

struct CsvRecord {
    // Only the first `count` are this record's; the rest keep their storage for the next one.
    std::vector<std::string> fields;
    int count = 0;
    // The record was longer than a record may be (an unclosed quote); its fields are cut.
    bool tooLong = false;
};

class CsvReader {
public:
    explicit CsvReader(ByteSource& source);

    // Reads the next record; false at the end of the input.
    bool next(CsvRecord& record);
    // The line (from 1) the record last read starts on.
    qint64 line() const { return recordLine_; }
    qint64 bytesRead() const { return bytesRead_; }

    // Longer records are cut and flagged: a stray quote must not pull a whole file into one.
    static constexpr std::size_t kMaxRecordBytes = 64 * 1024;

private:
    // The next byte, or -1 at the end.
    int get() {
        if (pos_ == end_ && !refill()) {
            return -1;
        }
        return static_cast<unsigned char>(buffer_[pos_++]);
    }
    int peek() {
        if (pos_ == end_ && !refill()) {
            return -1;
        }
        return static_cast<unsigned char>(buffer_[pos_]);
    }
    bool refill();

    ByteSource& source_;
    std::vector<char> buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    qint64 bytesRead_ = 0;
    qint64 line_ = 1;
    qint64 recordLine_ = 0;
    bool started_ = false;
};

}  // namespace quillory::registry
