// The favourites exchange file: its exact bytes, the refusals of an import and bad files.

#include "platform/errors.h"
#include "run_async.h"
#include "vendor_fakes.h"
#include "vendors/favorite_flows.h"
#include "vendors/favorite_vendors_storage.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace quillory::vendors {
namespace {

using test::runAsync;
using test::VendorFixture;

// Checks the favourites exchange file at three levels: the exact bytes that exportAsJson and
// exportToFile produce from a stored list and a fake clock, the order and wording of
// parseImportedJson's refusals, and the whole importFavorites flow when the fake open dialog hands
// it a bad file. Nearly every case builds its own VendorFixture, so stored lists, clock readings
// and recorded message bars never carry over from one case to the next. readBytes and writeBytes
// wrap QFile for the temporary files. A platform::FormatError carries a message meant for the
// user, and any other exception counts as a general failure.
QByteArray readBytes(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// ASSERT_* inside a void helper returns only from the helper, so the caller keeps running after a
// failed open. Comparing the written count with the size catches a short write.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// One export case: the preference text stored before the export, the microsecond the fake clock
// reports, and the exact UTF-8 bytes expected back.
struct ExportRow {
    const char* name;
    QString stored;
    int microsecond;
    QByteArray expected;
};

TEST(ExchangeFile, exportAsJson_writesTheExactLayout) {
    const ExportRow rows[] = {
        {"names with quotes, backslashes, controls and Japanese",
         QStringLiteral(R"(["楽天","a\"b\\c","tab\there","x/y"])"), 123456,
         "{\n"
         "  \"version\": 1,\n"
         "  \"app\": \"quillory\",\n"
         "  \"exported_at\": \"2024-03-15T10:20:30.123456\",\n"
         "  \"favorites\": [\n"
         "    \"\xE6\xA5\xBD\xE5\xA4\xA9\",\n"
         "    \"a\\\"b\\\\c\",\n"
         "    \"tab\\there\",\n"
         "    \"x/y\"\n"
         "  ]\n"
         "}"},
        {"microseconds zero: milliseconds only", QStringLiteral(R"(["A"])"), 120000,
         "{\n"
         "  \"version\": 1,\n"
         "  \"app\": \"quillory\",\n"
         "  \"exported_at\": \"2024-03-15T10:20:30.120\",\n"
         "  \"favorites\": [\n"
         "    \"A\"\n"
         "  ]\n"
         "}"},
        {"empty list on the member line", QString(), 0,
         "{\n"
         "  \"version\": 1,\n"
         "  \"app\": \"quillory\",\n"
         "  \"exported_at\": \"2024-03-15T10:20:30.000\",\n"
         "  \"favorites\": []\n"
         "}"},
    };
    // Each row gets a fresh fixture, so the stored text and the clock setting of one row cannot
    // reach the next.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        VendorFixture f;
        // A null QString stores nothing, and the export then writes an empty list as [] on the
        // member's own line.
        f.store(row.stored);
        // exported_at carries the fake clock's fraction. 123456 microseconds give six digits
        // (.123456). 120000 gives .120, because its last three digits are zero and only
        // milliseconds are kept. 0 gives .000.
        f.fake.clock->current.microsecond = row.microsecond;
        const FavoriteVendorsStorage storage(*f.fake.preferences, *f.fake.clock);
        // runAsync waits for the asynchronous export and hands back its result, rethrowing if it
        // failed.
        const QString text = runAsync(storage.exportAsJson());
        // The comparison is on bytes, so a change in escaping, indentation or a trailing newline
        // fails the row.
        EXPECT_EQ(text.toUtf8(), row.expected);
        // What is exported imports again as the same list.
        EXPECT_EQ(storage.parseImportedJson(text), runAsync(storage.loadFavorites()));
    }
}

TEST(ExchangeFile, exportToFile_replacesTheFileWholeWithUtf8AndNoTemporaryLeft) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("list.json"));
    // The target file is first filled with 10000 bytes, more than the export writes. Any leftover
    // tail would then show if the file were written over in place instead of replaced whole.
    writeBytes(path, QByteArray(10000, 'x'));
    VendorFixture f;
    f.store(QStringLiteral(R"(["楽天","Amazon"])"));
    const FavoriteVendorsStorage storage(*f.fake.preferences, *f.fake.clock);

    // exportToFile resolves to the path it wrote.
    EXPECT_EQ(runAsync(storage.exportToFile(path)), path);

    const QByteArray bytes = readBytes(path);
    EXPECT_EQ(bytes, runAsync(storage.exportAsJson()).toUtf8());
    // The file holds no UTF-8 byte-order mark, and it ends at the closing brace with nothing after
    // it.
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(bytes.endsWith("}"));
    // QDir::Hidden is included so that a leftover temporary file shows up even if its name starts
    // with a dot. Only the target may remain.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("list.json")});
}

TEST(ExchangeFile, exportToFileInMissingFolder_failsAsFileSystemError) {
    QTemporaryDir dir;
    // The folder named in the path is never created, so opening the file for writing has to fail.
    const QString path = dir.filePath(QStringLiteral("missing/list.json"));
    VendorFixture f;
    f.store(QStringLiteral(R"(["A"])"));
    const FavoriteVendorsStorage storage(*f.fake.preferences, *f.fake.clock);
    // A failed write surfaces as platform::FileSystemError, and no file is left at the path.
    EXPECT_THROW(runAsync(storage.exportToFile(path)), platform::FileSystemError);
    EXPECT_FALSE(QFile::exists(path));
}

// The way parseImportedJson must end for a row: a list of names, a FormatError with an exact
// message, or any other exception.
enum class Outcome { Names, FormatError, GeneralError };

struct ParseRow {
    const char* name;
    QString text;
    Outcome outcome;
    QString message;  // exact for FormatError, unused otherwise
    QStringList names;
};

TEST(ExchangeFile, parseImportedJson_checksInOrderWithExactMessages) {
    // The app member may be absent or null. If it is present otherwise, it must be exactly the
    // string quillory, compared case by case. A number or any other name gives this message, and
    // this check comes before the check on favorites.
    const QString otherApp = QStringLiteral("別のアプリのお気に入りファイルのようです");
    // favorites must be an array of strings. Missing, null, a string or an object all give this
    // message, while an array holding a number or null ends as a general error instead.
    const QString noData = QStringLiteral("お気に入りデータが見つかりません");
    const QString nulMessage = QStringLiteral("JSON に NUL 文字が含まれています");
    // A number beyond the range of a double, positive or negative, is refused while parsing, even
    // inside a member that is otherwise ignored. 1 followed by 400 zeros is 1e400 and overflows
    // too. 1e-400 only underflows to zero and imports.
    const QString tooLarge = QStringLiteral("JSON の数値が大きすぎて読み取れません");
    const QStringList ab{QStringLiteral("A"), QStringLiteral("B")};
    // A one-character string holding U+0000, appended to texts to place a raw NUL where an escape
    // could not.
    const QString nul(QChar(u'\0'));
    const ParseRow rows[] = {
        {"own app",
         QStringLiteral(R"({"app":"quillory","favorites":["A","B"]})"),
         Outcome::Names,
         {},
         ab},
        {"app null",
         QStringLiteral(R"({"app":null,"favorites":["A","B"]})"),
         Outcome::Names,
         {},
         ab},
        {"app absent", QStringLiteral(R"({"favorites":["A","B"]})"), Outcome::Names, {}, ab},
        {"version 99 and other members ignored",
         QStringLiteral(R"({"version":99,"extra":{"x":1},"favorites":["A","B"]})"),
         Outcome::Names,
         {},
         ab},
        {"names kept as they are",
         QStringLiteral(R"({"favorites":["B"," ","","B","\u697d\u5929"]})"),
         Outcome::Names,
         {},
         {QStringLiteral("B"), QStringLiteral(" "), QString(), QStringLiteral("B"),
          QStringLiteral("楽天")}},
        // Only the text's first character may be a byte-order mark; in names U+FEFF is a letter.
        {"byte-order mark before the object skipped",
         QStringLiteral(u"\uFEFF{\"favorites\":[\"A\",\"B\"]}"),
         Outcome::Names,
         {},
         ab},
        {"U+FEFF opening a name kept, escaped or as written",
         QStringLiteral(u"{\"favorites\":[\"\\ufeffX\",\"\uFEFFY\",\"\uFEFF\"]}"),
         Outcome::Names,
         {},
         {QStringLiteral(u"\uFEFFX"), QStringLiteral(u"\uFEFFY"), QStringLiteral(u"\uFEFF")}},
        {"U+FEFF inside and at the end of a name kept",
         QStringLiteral(R"({"favorites":["X\ufeffY","Z\ufeff"]})"),
         Outcome::Names,
         {},
         {QStringLiteral(u"X\uFEFFY"), QStringLiteral(u"Z\uFEFF")}},
        {"byte-order mark then a name opening with U+FEFF",
         QStringLiteral(u"\uFEFF{\"favorites\":[\"\uFEFFX\"]}"),
         Outcome::Names,
         {},
         {QStringLiteral(u"\uFEFFX")}},
        {"app a number",
         QStringLiteral(R"({"app":5,"favorites":["A"]})"),
         Outcome::FormatError,
         otherApp,
         {}},
        {"app another name",
         QStringLiteral(R"({"app":"other","favorites":["A"]})"),
         Outcome::FormatError,
         otherApp,
         {}},
        {"app in other case",
         QStringLiteral(R"({"app":"Quillory","favorites":["A"]})"),
         Outcome::FormatError,
         otherApp,
         {}},
        {"other app comes before missing favorites",
         QStringLiteral(R"({"app":"other"})"),
         Outcome::FormatError,
         otherApp,
         {}},
        {"favorites missing",
         QStringLiteral(R"({"app":"quillory"})"),
         Outcome::FormatError,
         noData,
         {}},
        {"favorites a string",
         QStringLiteral(R"({"favorites":"A"})"),
         Outcome::FormatError,
         noData,
         {}},
        {"favorites an object",
         QStringLiteral(R"({"favorites":{"0":"A"}})"),
         Outcome::FormatError,
         noData,
         {}},
        {"favorites null",
         QStringLiteral(R"({"favorites":null})"),
         Outcome::FormatError,
         noData,
         {}},
        // Syntax errors say where, in lines and characters, never in the parser's English.
        {"syntax error",
         QStringLiteral(R"({"favorites":["A",]})"),
         Outcome::FormatError,
         QStringLiteral("JSON の書き方に誤りがあります (1 行 19 文字目)"),
         {}},
        {"syntax error on the third line",
         QStringLiteral("{\n  \"favorites\": [\"A\",\n  ]\n}"),
         Outcome::FormatError,
         QStringLiteral("JSON の書き方に誤りがあります (3 行 3 文字目)"),
         {}},
        {"syntax error after Japanese names, counted in characters",
         QStringLiteral(R"({"favorites":["楽天" "A"]})"),
         Outcome::FormatError,
         QStringLiteral("JSON の書き方に誤りがあります (1 行 22 文字目)"),
         {}},
        {"not JSON at all",
         QStringLiteral("取引先A\n取引先B\n"),
         Outcome::FormatError,
         QStringLiteral("JSON の書き方に誤りがあります (1 行 1 文字目)"),
         {}},
        {"cut off",
         QStringLiteral(R"({"favorites":["A")"),
         Outcome::FormatError,
         QStringLiteral("JSON が途中で終わっています (1 行 18 文字目)"),
         {}},
        {"empty text", QString(), Outcome::FormatError, QStringLiteral("ファイルが空です"), {}},
        {"blanks only",
         QStringLiteral(" \n\t"),
         Outcome::FormatError,
         QStringLiteral("ファイルが空です"),
         {}},
        {"two byte-order marks",
         QStringLiteral(u"\uFEFF\uFEFF{\"favorites\":[\"A\"]}"),
         Outcome::FormatError,
         QStringLiteral("JSON の書き方に誤りがあります (1 行 1 文字目)"),
         {}},
        {"byte-order mark after a blank",
         QStringLiteral(u" \uFEFF{\"favorites\":[\"A\"]}"),
         Outcome::FormatError,
         QStringLiteral("JSON の書き方に誤りがあります (1 行 2 文字目)"),
         {}},
        // The parser alone would stop reading at a raw NUL.
        {"NUL then another object",
         QStringLiteral(R"({"app":"quillory","favorites":["A"]})") + nul +
             QStringLiteral(R"({"app":"other"})"),
         Outcome::FormatError,
         nulMessage,
         {}},
        {"NUL at the end",
         QStringLiteral(R"({"favorites":["A"]})") + nul,
         Outcome::FormatError,
         nulMessage,
         {}},
        {"NUL between members",
         QStringLiteral(R"({"favorites":["A"])") + nul + QStringLiteral(R"(,"app":"other"})"),
         Outcome::FormatError,
         nulMessage,
         {}},
        {"NUL inside a name",
         QStringLiteral(R"({"favorites":["A)") + nul + QStringLiteral(R"(B"]})"),
         Outcome::FormatError,
         nulMessage,
         {}},
        {"a number then NUL", QStringLiteral("1") + nul, Outcome::FormatError, nulMessage, {}},
        {"NUL alone", nul, Outcome::FormatError, nulMessage, {}},
        {"escaped NUL inside a name",
         QStringLiteral(R"({"favorites":["A\u0000B"]})"),
         Outcome::Names,
         {},
         {QStringLiteral("A") + nul + QStringLiteral("B")}},
        // A number beyond a double is refused while parsing, before any member is looked at.
        {"number overflow in an ignored member",
         QStringLiteral(R"({"version": 1e400, "app": "quillory", "favorites": ["A"]})"),
         Outcome::FormatError,
         tooLarge,
         {}},
        {"negative number overflow",
         QStringLiteral(R"({"version":-1e400,"favorites":["A"]})"),
         Outcome::FormatError,
         tooLarge,
         {}},
        {"integer of 401 digits",
         QStringLiteral(R"({"version":1%1,"favorites":["A"]})").arg(QString(400, u'0')),
         Outcome::FormatError,
         tooLarge,
         {}},
        {"number overflow among the names",
         QStringLiteral(R"({"favorites":["A",1e400]})"),
         Outcome::FormatError,
         tooLarge,
         {}},
        {"number overflow as the whole text",
         QStringLiteral("1e400"),
         Outcome::FormatError,
         tooLarge,
         {}},
        {"number underflow is zero and imports",
         QStringLiteral(R"({"version":1e-400,"favorites":["A","B"]})"),
         Outcome::Names,
         {},
         ab},
        {"bare array", QStringLiteral(R"(["A","B"])"), Outcome::GeneralError, {}, {}},
        {"bare string", QStringLiteral(R"("A")"), Outcome::GeneralError, {}, {}},
        {"bare null", QStringLiteral("null"), Outcome::GeneralError, {}, {}},
        {"a number as a name",
         QStringLiteral(R"({"favorites":["A",1]})"),
         Outcome::GeneralError,
         {},
         {}},
        {"null as a name",
         QStringLiteral(R"({"favorites":[null]})"),
         Outcome::GeneralError,
         {},
         {}},
    };
    // One fixture and storage serve every row, since only the text differs and no row stores
    // anything.
    VendorFixture f;
    const FavoriteVendorsStorage storage(*f.fake.preferences, *f.fake.clock);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        switch (row.outcome) {
            case Outcome::Names:
                EXPECT_EQ(storage.parseImportedJson(row.text), row.names);
                break;
            case Outcome::FormatError:
                // FormatError is caught first so its message can be compared exactly. Landing in
                // the std::exception handler instead means the text was refused as a general
                // error.
                try {
                    storage.parseImportedJson(row.text);
                    ADD_FAILURE() << "accepted";
                } catch (const platform::FormatError& error) {
                    EXPECT_EQ(error.message(), row.message);
                } catch (const std::exception& error) {
                    ADD_FAILURE() << "general error: " << error.what();
                }
                break;
            case Outcome::GeneralError:
                try {
                    storage.parseImportedJson(row.text);
                    ADD_FAILURE() << "accepted";
                } catch (const platform::FormatError& error) {
                    ADD_FAILURE() << "format error: " << error.what();
                } catch (const std::exception& error) {
                    // General errors are checked only for some non-empty text from errorText, not
                    // for fixed wording.
                    EXPECT_FALSE(platform::errorText(error).isEmpty());
                }
                break;
        }
    }
}

// A bad file picked for import ends in one of the import messages, and the stored list stays.
struct BadFileRow {
    const char* name;
    std::function<void(const QString& path)> make;  // writes the file at path (or nothing)
    QString expectedStart;                          // the message, or its start
    bool whole = false;                             // expectedStart is the whole message
};

TEST(ExchangeFile, importOfBadFile_endsInAMessageAndKeepsTheStoredList) {
    // Failures from parsing are shown after the format prefix, and any other failure after the
    // general prefix. The empty-favorites row has neither prefix, because that file parses but
    // holds no names.
    const QString format = QStringLiteral("インポート失敗: ");
    const QString general = QStringLiteral("インポートに失敗しました: ");
    const QString tooDeep = format + QStringLiteral("JSON の入れ子が深すぎます");
    const QString nul = format + QStringLiteral("JSON に NUL 文字が含まれています");
    const QString tooLarge = format + QStringLiteral("JSON の数値が大きすぎて読み取れません");
    // bytes(content) returns a file maker that writes content verbatim. The inner lambda captures
    // content by value, so every row keeps its own bytes.
    const auto bytes = [](QByteArray content) {
        return [content](const QString& path) { writeBytes(path, content); };
    };
    // 4096 bytes from a fixed arithmetic pattern, which the import is expected to refuse as text
    // it cannot read as UTF-8.
    QByteArray binary;
    for (int i = 0; i < 4096; ++i) {
        binary.append(static_cast<char>((i * 131 + 7) % 256));
    }
    // A million opening brackets, then a million closing ones: well-formed brackets nested so deep
    // that the import must end with the tooDeep message, whether they stand alone or under
    // favorites.
    const QByteArray deep = QByteArray(1'000'000, '[') + QByteArray(1'000'000, ']');
    // The 8 MiB rows are still read and parsed, failing on syntax or on the type of favorites. The
    // sparse 65 MiB row ends only as a general failure. A UTF-16 file with its leading FF FE bytes
    // is a general failure too, not a format error.
    const BadFileRow rows[] = {
        {"empty file", bytes({}), format + QStringLiteral("ファイルが空です"), true},
        {"binary bytes", bytes(binary),
         general + QStringLiteral("UTF-8 のテキストとして読めません")},
        {"huge text that is not JSON", bytes(QByteArray(8 * 1024 * 1024, 'a')),
         format + QStringLiteral("JSON の書き方に誤りがあります (1 行 1 文字目)"), true},
        {"a list of names, not JSON", bytes("Amazon\n楽天\n"),
         format + QStringLiteral("JSON の書き方に誤りがあります (1 行 1 文字目)"), true},
        {"huge string instead of a list",
         bytes("{\"favorites\":\"" + QByteArray(8 * 1024 * 1024, 'a') + "\"}"),
         format + QStringLiteral("お気に入りデータが見つかりません")},
        {"deeply nested arrays", bytes(deep), tooDeep},
        {"deeply nested inside favorites", bytes("{\"favorites\":" + deep + "}"), tooDeep},
        {"invalid UTF-8 inside a name", bytes("{\"favorites\":[\"\xFF\xFE\"]}"), general},
        {"UTF-8 cut off at the end", bytes("{\"favorites\":[\"A\"]}\xE6\x97"), general},
        {"UTF-16 text",
         bytes(QStringLiteral(R"({"favorites":["A"]})").toUtf8().prepend("\xFF\xFE")), general},
        {"top-level array", bytes(R"(["A","B"])"), general},
        {"numbers as names", bytes(R"({"favorites":[1,2]})"), general},
        {"NUL then another app's object",
         bytes(QByteArray(R"({"app":"quillory","favorites":["A"]})") + '\0' + R"({"app":"other"})"),
         nul, true},
        {"a number then NUL", bytes(QByteArray("1\0", 2)), nul, true},
        {"number overflow", bytes(R"({"version": 1e400, "app": "quillory", "favorites": ["A"]})"),
         tooLarge, true},
        {"two byte-order marks at the start",
         bytes("\xEF\xBB\xBF\xEF\xBB\xBF{\"favorites\":[\"A\"]}"),
         format + QStringLiteral("JSON の書き方に誤りがあります (1 行 1 文字目)"), true},
        {"another app", bytes(R"({"app":"other","favorites":["A"]})"),
         format + QStringLiteral("別のアプリのお気に入りファイルのようです")},
        {"empty favorites", bytes(R"({"app":"quillory","favorites":[]})"),
         QStringLiteral("ファイルにお気に入りが含まれていません")},
        {"missing file", [](const QString&) {},
         general + QStringLiteral("ファイルが見つかりません: ")},
        {"a folder", [](const QString& path) { QDir().mkpath(path); },
         general + QStringLiteral("フォルダは読み込めません: ")},
        {"larger than the read limit (sparse)",
         [](const QString& path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             // resize gives the file its full length without writing any bytes, so only its size
             // sets this row apart.
             ASSERT_TRUE(file.resize(65LL * 1024 * 1024));
         },
         general},
    };
    // Each row gets a fresh folder and fixture, with ["keep"] stored, so the test can see that a
    // failed import leaves the list alone.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("favorites.json"));
        row.make(path);
        VendorFixture f;
        f.store(QStringLiteral(R"(["keep"])"));
        // The open dialog's one queued answer is always this path, even when make wrote nothing
        // there or made a folder.
        f.fake.fileDialogs->openAnswers.push_back(path);
        // The screen stays alive for the whole flow. The flows tests show that with a null screen
        // nothing is shown, which would hide the message checked here.
        QObject screen;
        FavoriteFlowContext context{FavoriteVendorsStorage(*f.fake.preferences, *f.fake.clock),
                                    *f.fake.fileDialogs,
                                    *f.fake.clock,
                                    f.messenger,
                                    f.prompts,
                                    &screen};
        // The timeout is raised to 60 seconds because some rows read 8 MiB or parse a million
        // nested brackets.
        const auto result = runAsync(importFavorites(context, QStringList{QStringLiteral("keep")}),
                                     std::chrono::seconds(60));
        EXPECT_FALSE(result.has_value());
        // Exactly one bar is expected, so a failure must not be reported twice or followed by a
        // success message.
        ASSERT_EQ(f.messenger.bars.size(), 1u);
        if (row.whole) {
            EXPECT_EQ(f.messenger.bars[0].text, row.expectedStart);
        } else {
            EXPECT_TRUE(f.messenger.bars[0].text.startsWith(row.expectedStart))
                << f.messenger.bars[0].text.toStdString();
        }
        // Every failure here, and the empty-favorites notice too, stays on screen for 4000 ms.
        EXPECT_EQ(f.messenger.bars[0].duration, std::chrono::milliseconds(4000));
        EXPECT_EQ(f.stored(), QStringLiteral(R"(["keep"])"));
        // No write reached the preferences at all, not even one that rewrote the same text.
        EXPECT_EQ(f.fake.preferences->writes, 0);
        // The screen's list holds a name, so a good file would bring up the merge-or-replace
        // prompt. An empty list of requests shows that each failure stops the flow before that
        // point.
        EXPECT_TRUE(f.prompts.choiceRequests.empty());
    }
}

}  // namespace
}  // namespace quillory::vendors
