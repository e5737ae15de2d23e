/*
 * Tests that CsvReader splits a byte stream into records the same way however the stream is cut
 * into reads. ChunkedBytes feeds the input in slices of a fixed size, and readAll pulls every
 * record through the reader. For each record, readAll keeps the fields, the line the reader
 * reports and the too-long flag. The cases cover quoting, line ends, the byte order mark and empty
 * input, and each case runs with three slice sizes. A separate test checks that an unclosed quote
 * is cut off at the reader's size limit.
 */
#include "registry/csv_reader.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using quillory::registry::ByteSource;
using quillory::registry::CsvReader;
using quillory::registry::CsvRecord;

namespace {

// Hands out its bytes a few at a time, so that records cross the reader's refills.
class ChunkedBytes : public ByteSource {
public:
    // The chunk sets the largest slice handed out per read, whatever the reader asks for.
    ChunkedBytes(std::string bytes, qint64 chunk) : bytes_(std::move(bytes)), chunk_(chunk) {}
    qint64 read(char* data, qint64 max) override {
        // The slice is the smallest of the caller's room, the chunk and the bytes left. Once at_
        // reaches the end it is 0, which ends the stream.
        const qint64 n = std::min({max, chunk_, qint64(bytes_.size()) - at_});
        std::memcpy(data, bytes_.data() + at_, std::size_t(n));
        at_ += n;
        return n;
    }

private:
    std::string bytes_;
    qint64 chunk_;
    qint64 at_ = 0;
};

// Three parallel vectors with one entry per record, in the order the reader returned them.
struct Read {
    std::vector<std::vector<std::string>> records;
    std::vector<qint64> lines;
    std::vector<bool> tooLong;
};

Read readAll(const std::string& bytes, qint64 chunk) {
    ChunkedBytes source(bytes, chunk);
    CsvReader reader(source);
    CsvRecord record;
    Read read;
    while (reader.next(record)) {
        // Only the first record.count entries of fields are copied and compared, so the comparison
        // ignores any other entries in the vector.
        read.records.emplace_back(record.fields.begin(), record.fields.begin() + record.count);
        // line() is read right after next(), so it is taken for the record just returned. The
        // cases show it is the line on which that record starts.
        read.lines.push_back(reader.line());
        read.tooLong.push_back(record.tooLong);
    }
    return read;
}

using Records = std::vector<std::vector<std::string>>;

struct Case {
    const char* name;
    std::string input;
    Records records;
    std::vector<qint64> lines;
};

TEST(CsvReader, readsQuotingLineEndsAndByteOrderMark) {
    const Case cases[] = {
        {"plain LF", "1,\"T1\",01\n2,\"T2\",02\n", {{"1", "T1", "01"}, {"2", "T2", "02"}}, {1, 2}},
        {"CRLF", "1,\"T1\",01\r\n2,\"T2\",02\r\n", {{"1", "T1", "01"}, {"2", "T2", "02"}}, {1, 2}},
        {"no final line break", "1,a\r\n2,b", {{"1", "a"}, {"2", "b"}}, {1, 2}},
        {"byte order mark is not data",
         "\xEF\xBB\xBF"
         "1,a\n",
         {{"1", "a"}},
         {1}},
        {"empty fields, quoted and bare", "\"\",,\"\"\n", {{"", "", ""}}, {1}},
        {"comma and doubled quote in quotes",
         "\"a,b\",\"say \"\"hi\"\"\"\n",
         {{"a,b", "say \"hi\""}},
         {1}},
        {"line break in quotes stays in the field and counts as a line",
         "\"one\r\ntwo\",x\n3,y\n",
         {{"one\r\ntwo", "x"}, {"3", "y"}},
         {1, 3}},
        {"blank lines are skipped and counted",
         "\r\n1,a\n\n\n2,b\n",
         {{"1", "a"}, {"2", "b"}},
         {2, 5}},
        {"full-width text passes as bytes",
         "\"株式会社ＣＡＲＴＡ,１\"\n",
         {{"株式会社ＣＡＲＴＡ,１"}},
         {1}},
        {"nothing", "", {}, {}},
        {"only a byte order mark", "\xEF\xBB\xBF", {}, {}},
    };
    for (const Case& c : cases) {
        // With chunk 1, every byte arrives in its own read, so CRLF pairs, doubled quotes and the
        // byte order mark are all split across refills. With 1 << 20, each input arrives in a
        // single read.
        for (const qint64 chunk : {qint64(1), qint64(3), qint64(1 << 20)}) {
            SCOPED_TRACE(std::string(c.name) + ", chunk " + std::to_string(chunk));
            const Read read = readAll(c.input, chunk);
            EXPECT_EQ(read.records, c.records);
            EXPECT_EQ(read.lines, c.lines);
        }
    }
}

TEST(CsvReader, unclosedQuote_cutsTheRecordAndGoesOnAfterTheLimit) {
    // A stray quote would otherwise swallow every following line into one field.
    std::string input = "1,\"open\n";
    const std::string filler(80, 'x');
    // Each filler line is 81 bytes with its newline. Lines are added until they total at least
    // kMaxRecordBytes + 200, so the open quote runs past the limit before "2,after" comes.
    for (std::size_t i = 0; i * (filler.size() + 1) < CsvReader::kMaxRecordBytes + 200; ++i) {
        input += filler + "\n";
    }
    input += "2,after\n";
    const Read read = readAll(input, 4096);
    ASSERT_GE(read.records.size(), 2u);
    // The first record is the one cut at the limit, and the reader flags it.
    EXPECT_TRUE(read.tooLong.front());
    // The reader picks up again after the cut, so the last record is read whole and is not
    // flagged.
    EXPECT_EQ(read.records.back(), (std::vector<std::string>{"2", "after"}));
    EXPECT_FALSE(read.tooLong.back());
}

}  // namespace
