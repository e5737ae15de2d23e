// The favourite vendors store over the preferences: each operation's list and what it writes.

#include "platform/errors.h"
#include "platform/preference_keys.h"
#include "run_async.h"
#include "vendor_fakes.h"
#include "vendors/favorite_vendors_storage.h"

#include <gtest/gtest.h>

#include <functional>

namespace quillory::vendors {
namespace {

using test::runAsync;
using test::VendorFixture;

using Operation = std::function<QCoro::Task<QStringList>(const FavoriteVendorsStorage&)>;

// Decodes each literal as UTF-8, so non-ASCII names in a table come out as proper characters.
QStringList names(std::initializer_list<const char*> list) {
    QStringList result;
    for (const char* name : list) {
        result.append(QString::fromUtf8(name));
    }
    return result;
}

// One table row: the favourites text seeded before the operation, the call to make, the list it
// must both return and leave stored, and whether it must write.
struct OperationRow {
    const char* name;
    std::optional<QString> stored;  // nullopt: no entry
    // Takes the store by const reference, so every operation under test has to be callable on a
    // const store.
    Operation operation;
    QStringList expected;
    // True means exactly one preference write, false means none, checked against the fixture's
    // write counter.
    bool writes;
};

TEST(FavoriteVendorsStorage, operations_giveAndStoreTheChangedList) {
    const OperationRow rows[] = {
        {"add existing moves it to the top", QStringLiteral(R"(["B","A","C"])"),
         [](const auto& s) { return s.addFavorite(QStringLiteral("A")); }, names({"A", "B", "C"}),
         true},
        {"add new goes to the top", QStringLiteral(R"(["B","A","C"])"),
         [](const auto& s) { return s.addFavorite(QStringLiteral("D")); },
         names({"D", "B", "A", "C"}), true},
        {"add to a missing entry", std::nullopt,
         [](const auto& s) { return s.addFavorite(QStringLiteral("X")); }, names({"X"}), true},
        {"add keeps a name opening with U+FEFF", QStringLiteral(R"(["X"])"),
         [](const auto& s) { return s.addFavorite(QStringLiteral(u"\uFEFFX")); },
         QStringList{QStringLiteral(u"\uFEFFX"), QStringLiteral("X")}, true},
        {"add is exact: case and blanks count", QStringLiteral(R"(["a"," A"])"),
         [](const auto& s) { return s.addFavorite(QStringLiteral("A")); }, names({"A", "a", " A"}),
         true},
        {"remove takes the first copy only", QStringLiteral(R"(["A","B","A"])"),
         [](const auto& s) { return s.removeFavorite(QStringLiteral("A")); }, names({"B", "A"}),
         true},
        {"remove absent still writes", QStringLiteral(R"(["A","B"])"),
         [](const auto& s) { return s.removeFavorite(QStringLiteral("Z")); }, names({"A", "B"}),
         true},
        {"rename to a name already present keeps both", QStringLiteral(R"(["A","B","C"])"),
         [](const auto& s) { return s.editFavorite(QStringLiteral("B"), QStringLiteral("C")); },
         names({"A", "C", "C"}), true},
        {"rename absent writes nothing", QStringLiteral(R"(["A","B"])"),
         [](const auto& s) { return s.editFavorite(QStringLiteral("Z"), QStringLiteral("Y")); },
         names({"A", "B"}), false},
        {"merge puts the file's names on top, each once", QStringLiteral(R"(["A","B"])"),
         [](const auto& s) {
             // Worked merge: stored A,B with file X,A,X gives X,A,B. The file's names go first
             // with the second X dropped, and the stored A is not repeated after them.
             return s.importMerge(names({"X", "A", "X"}));
         },
         names({"X", "A", "B"}), true},
        {"merge into nothing", std::nullopt,
         [](const auto& s) {
             // With no stored entry the merge still drops the file's repeat, giving X,A.
             return s.importMerge(names({"X", "A", "X"}));
         },
         names({"X", "A"}), true},
        {"replace keeps order, duplicates and blanks", QStringLiteral(R"(["A","B"])"),
         [](const auto& s) {
             // Unlike merge, replace stores the file's list as it is, so the repeated X and the
             // empty and blank names all survive.
             return s.importReplace(names({"X", "A", "X", "", " "}));
         },
         names({"X", "A", "X", "", " "}), true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh fixture for each row keeps the stored text and the write counter from leaking
        // between rows.
        VendorFixture f;
        if (row.stored) {
            f.store(*row.stored);
        }
        const FavoriteVendorsStorage storage(*f.fake.preferences, *f.fake.clock);
        const QStringList result = runAsync(row.operation(storage));
        EXPECT_EQ(result, row.expected);
        // Requiring exactly 1 means the operation saves once: a second save or no save both fail
        // here. The rename of an absent name must not save at all.
        EXPECT_EQ(f.fake.preferences->writes, row.writes ? 1 : 0);
        // Reading back through loadFavorites checks that the written text parses to the returned
        // list. For the non-writing row, it checks that the old text is still intact.
        EXPECT_EQ(runAsync(storage.loadFavorites()), row.expected);
    }
}

struct LoadRow {
    const char* name;
    std::optional<QString> stored;
    QStringList expected;
};

// The rows cover a missing entry, text that is not JSON or is truncated, objects, bare strings,
// and arrays holding a non-string. Each must load as an empty list, not a partial one, so
// ["A",1,"B"] gives nothing rather than A and B. The 100000-deep bracket nesting must also end in
// an empty list.
TEST(FavoriteVendorsStorage, loadFavorites_givesEmptyForAnythingButAnArrayOfStrings) {
    const LoadRow rows[] = {
        {"missing entry", std::nullopt, {}},
        {"empty text", QString(), {}},
        {"empty array", QStringLiteral("[]"), {}},
        {"not JSON", QStringLiteral("favourites: A, B"), {}},
        {"truncated array", QStringLiteral(R"(["A","B")"), {}},
        {"object", QStringLiteral(R"({"favorites":["A"]})"), {}},
        {"bare string", QStringLiteral(R"("A")"), {}},
        {"a number among the names", QStringLiteral(R"(["A",1,"B"])"), {}},
        {"null among the names", QStringLiteral(R"(["A",null])"), {}},
        {"number overflow among the names", QStringLiteral(R"(["A",1e400])"), {}},
        {"deeply nested", QString(100000, u'[') + QString(100000, u']'), {}},
        {"NUL then another array",
         QStringLiteral(R"(["A"])") + QChar(u'\0') + QStringLiteral(R"(["B"])"),
         {}},
        {"NUL inside a name",
         QStringLiteral(R"(["A)") + QChar(u'\0') + QStringLiteral(R"(B"])"),
         {}},
        {"names in order, blanks and Japanese kept", QStringLiteral(R"(["B"," ","楽天","A"])"),
         names({"B", " ", "楽天", "A"})},
        {"escapes decoded", QStringLiteral(R"(["a\"b\\c\u3042"])"), names({"a\"b\\cあ"})},
        {"U+FEFF opening a name kept, escaped or as written",
         QStringLiteral(u"[\"\\ufeffX\",\"\uFEFFY\",\"\uFEFF\"]"),
         {QStringLiteral(u"\uFEFFX"), QStringLiteral(u"\uFEFFY"), QStringLiteral(u"\uFEFF")}},
        {"byte-order mark before the array skipped", QStringLiteral(u"\uFEFF[\"A\"]"),
         names({"A"})},
        {"escaped NUL kept",
         QStringLiteral(R"(["a\u0000b"])"),
         {QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b")}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        VendorFixture f;
        if (row.stored) {
            f.store(*row.stored);
        }
        const FavoriteVendorsStorage storage(*f.fake.preferences, *f.fake.clock);
        EXPECT_EQ(runAsync(storage.loadFavorites()), row.expected);
        // A bad value stays until the next save replaces it.
        EXPECT_EQ(f.fake.preferences->writes, 0);
    }
}

// The expected text has no spaces after commas and keeps the non-ASCII name as written. It escapes
// the quote and the backslash, and writes the tab as \t.
TEST(FavoriteVendorsStorage, saveFavorites_writesCompactArrayWithLettersUnescaped) {
    VendorFixture f;
    const FavoriteVendorsStorage storage(*f.fake.preferences, *f.fake.clock);
    runAsync(storage.saveFavorites(names({"楽天", "a\"b\\c", "tab\there", "x y"})));
    EXPECT_EQ(f.stored(), QStringLiteral(R"(["楽天","a\"b\\c","tab\there","x y"])"));
    // writtenKeys lists each key written, so this shows the save touches the favourites key alone.
    EXPECT_EQ(f.fake.preferences->writtenKeys,
              QStringList{platform::preference_keys::favoriteVendors()});

    // An empty list is stored as an empty JSON array, not as a removed or blank entry.
    runAsync(storage.saveFavorites({}));
    EXPECT_EQ(f.stored(), QStringLiteral("[]"));
}

TEST(FavoriteVendorsStorage, failedWrite_passesToTheCallerAndKeepsTheStoredList) {
    VendorFixture f;
    f.store(QStringLiteral(R"(["A"])"));
    // failingWrites names the keys whose writes fail in the fake preferences. Listing the
    // favourites key makes every save in this test fail.
    f.fake.preferences->failingWrites.append(platform::preference_keys::favoriteVendors());
    const FavoriteVendorsStorage storage(*f.fake.preferences, *f.fake.clock);
    // Each operation must surface the write failure as a FileSystemError thrown from its task,
    // rather than returning the changed list.
    EXPECT_THROW(runAsync(storage.addFavorite(QStringLiteral("B"))), platform::FileSystemError);
    EXPECT_THROW(runAsync(storage.removeFavorite(QStringLiteral("A"))), platform::FileSystemError);
    EXPECT_THROW(runAsync(storage.importMerge(names({"C"}))), platform::FileSystemError);
    // Three failed operations leave the seeded text exactly as it was.
    EXPECT_EQ(f.stored(), QStringLiteral(R"(["A"])"));
}

TEST(FavoriteVendorsStorage, operationOutlivingItsStore_stillWrites) {
    VendorFixture f;
    std::optional<QCoro::Task<QStringList>> pending;
    {
        // The screen that made the store closes while the operation runs.
        const FavoriteVendorsStorage storage(*f.fake.preferences, *f.fake.clock);
        // The task is made while the store lives, but runAsync only drives it to its end after the
        // store's scope has closed. It must still return the list and write it.
        pending.emplace(storage.addFavorite(QStringLiteral("A")));
    }
    EXPECT_EQ(runAsync(std::move(*pending)), names({"A"}));
    EXPECT_EQ(f.stored(), QStringLiteral(R"(["A"])"));
}

}  // namespace
}  // namespace quillory::vendors
