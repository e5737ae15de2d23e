// The qualified-invoice parts of the form on the real screen: a badge per registration number
// with its status on the receipt's date, the offer to load the registry when there is none,
// the registered name among the vendor chips, and the tax per rate under the amount.
#include "archive/index_database.h"
#include "platform/app_switches.h"
#include "platform/preference_keys.h"
#include "receipt/candidate_chips.h"
#include "receipt/registration_badges.h"
#include "receipt/tax_lines.h"
#include "receipt_screen_fixture.h"
#include "registry/registry_database.h"
#include "registry/registry_import.h"
#include "registry_files.h"
#include "settings/settings_screen.h"
#include "vendors/learned_vendors_store.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

namespace quillory::screen {
namespace {

using test::waitUntil;

// A number whose check digit fails (kCorporation with another first digit).
const QString kMisprinted = QStringLiteral("T1900000012345");

// Fixture on top of ReceiptScreenTest that imports a registry, reads back badge and tax labels,
// and types dates into the form the way a user would.
class InvoiceViewTest : public ReceiptScreenTest {
protected:
    // The path is derived from the fake standard folders, so an import written here is the
    // registry the screen looks numbers up in.
    QString registryFile() const {
        return registry::registryFilePath(*fakes.platform.standardFolders);
    }
    // Imports a made-up full data file (published layout) into the app's registry.
    void importRegistry() {
        // The four rows differ in registration, process code, cancel and expiry dates, so each has
        // a status of its own on a receipt dated 2024-03-15; the first row's registration date
        // comes from csvLine's default, which the badges show as 2023/10/01.
        QByteArray rows;
        rows += test::csvLine({.sequence = 1,
                               .number = test::kCorporation,
                               .name = QStringLiteral("株式会社サンプル電機")});
        rows += test::csvLine({.sequence = 2,
                               .number = test::kLateComer,
                               .registered = QStringLiteral("2024-06-01"),
                               .name = QStringLiteral("株式会社新顔")});
        rows += test::csvLine({.sequence = 3,
                               .number = test::kCancelling,
                               .process = QStringLiteral("04"),
                               .cancelled = QStringLiteral("2024-02-05"),
                               .name = QStringLiteral("株式会社取消予定")});
        rows += test::csvLine({.sequence = 4,
                               .number = test::kExpiring,
                               .process = QStringLiteral("03"),
                               .expired = QStringLiteral("2024-01-01"),
                               .name = QStringLiteral("合同会社テスト商会")});
        // The CSV is written to the inbox folder and imported from there; the registry's folder
        // may not exist yet, hence mkpath before the import.
        const QString csv = inbox.filePath(QStringLiteral("h_all_20240229.csv"));
        test::writeBytes(csv, rows);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(registryFile()).path()));
        // The import runs to completion in this call; the monitor is not inspected afterwards.
        registry::ImportMonitor monitor;
        registry::importRegistry({csv}, registryFile(), monitor);
    }
    QStringList badgeTexts() {
        QStringList texts;
        for (const QLabel* label : form().registrationBadges()->badgeLabels()) {
            texts << label->text();
        }
        return texts;
    }
    // Badges update after the event loop runs, so the check polls until the badge area is visible
    // and its texts equal the expected list.
    bool showsBadges(const QStringList& expected) {
        return waitUntil(
            [&] { return form().registrationBadges()->isVisible() && badgeTexts() == expected; });
    }
    QStringList taxTexts() {
        QStringList texts;
        for (const QLabel* label : form().taxLines()->lineLabels()) {
            texts << label->text();
        }
        return texts;
    }
    // Where the lines carry a mark: the line's text, with the mark's tooltip.
    QList<QPair<QString, QString>> taxMarks() {
        // The mark labels are walked in step with the line labels; a null or hidden entry means
        // that line has no mark.
        QList<QPair<QString, QString>> marks;
        const QList<QLabel*> lines = form().taxLines()->lineLabels();
        const QList<QLabel*> marksShown = form().taxLines()->markLabels();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (marksShown[i] != nullptr && marksShown[i]->isVisible()) {
                marks.append({lines[i]->text(), marksShown[i]->toolTip()});
            }
        }
        return marks;
    }
    // Focusing and selecting all before typing makes the typed date replace the whole field rather
    // than append to it.
    void typeDate(const QString& date) {
        QLineEdit* field = form().dateField();
        field->setFocus();
        field->selectAll();
        typeText(field, date);
    }
};

// Six numbers on one receipt dated 2024-03-15, each in a different state; with several numbers,
// each badge reads the number, a space and its status, in the order the numbers appear in the
// text.
TEST_F(InvoiceViewTest, eachNumber_getsItsStatusOnTheReceiptsDate) {
    importRegistry();
    const QString notInData = QStringLiteral("T8800000054321");
    pick(receipt(QStringLiteral("invoice.pdf"),
                 QStringLiteral("請求書\n2024年3月15日\n登録番号 %1\n%2\n%3\n%4\n%5\n%6\n"
                                "合計 ¥1,100")
                     .arg(test::kCorporation, test::kLateComer, test::kCancelling, test::kExpiring,
                          notInData, kMisprinted)));
    struct Row {
        QString number;
        QString badge;
        RegistrationBadge::Tone tone;
    };
    // The late comer registers on 2024-06-01, after the receipt's date; the cancelling number was
    // cancelled on 2024-02-05 and the expiring one on 2024-01-01, both before it; the fifth is
    // absent from the data and the last fails its check digit.
    const Row rows[] = {
        {test::kCorporation, QStringLiteral("登録あり (2023/10/01〜)"),
         RegistrationBadge::Tone::Good},
        {test::kLateComer, QStringLiteral("登録前"), RegistrationBadge::Tone::Bad},
        {test::kCancelling, QStringLiteral("取消済み"), RegistrationBadge::Tone::Bad},
        {test::kExpiring, QStringLiteral("失効"), RegistrationBadge::Tone::Bad},
        {notInData, QStringLiteral("公表データにない"), RegistrationBadge::Tone::Caution},
        {kMisprinted, QStringLiteral("番号の誤り"), RegistrationBadge::Tone::Bad},
    };
    QStringList expected;
    for (const Row& row : rows) {
        expected << row.number + u' ' + row.badge;
    }
    ASSERT_TRUE(showsBadges(expected)) << badgeTexts().join(u'|').toStdString();
    EXPECT_FALSE(form().registrationBadges()->loadButton()->isVisible());
    // The tooltip names the number and what the registry keeps for it.
    const QList<QLabel*> labels = form().registrationBadges()->badgeLabels();
    // The label indexes follow the text's order: 0 is the registered corporation, 2 the cancelled
    // one, 5 the misprinted number.
    EXPECT_TRUE(labels[0]->toolTip().contains(QStringLiteral("株式会社サンプル電機 (法人)")));
    EXPECT_TRUE(labels[0]->toolTip().contains(QStringLiteral("登録: 2023年10月1日")));
    EXPECT_TRUE(labels[2]->toolTip().contains(QStringLiteral("取消: 2024年2月5日")));
    EXPECT_TRUE(labels[5]->toolTip().contains(QStringLiteral("チェックデジットが合いません")));
    // The tones tell good from bad apart by colour: each one's style differs from the others'.
    for (const Row& row : rows) {
        // The tones are checked on badges built straight from a database lookup for the same date,
        // since the labels expose only their style.
        const RegistrationBadge badge = registryBadge(
            registry::RegistryDatabase(registryFile()).check(row.number, QDate(2024, 3, 15)));
        EXPECT_EQ(badge.tone, row.tone) << row.number.toStdString();
    }
    // Labels 0, 1 and 4 carry the Good, Bad and Caution tones, so these three comparisons cover
    // each pair.
    EXPECT_NE(labels[0]->styleSheet(), labels[1]->styleSheet());
    EXPECT_NE(labels[0]->styleSheet(), labels[4]->styleSheet());
    EXPECT_NE(labels[1]->styleSheet(), labels[4]->styleSheet());
}

// The badge follows the date field: the cancelled number reads registered on 20240204 and
// cancelled on 20240205, before registration on 20230930 and registered on 20231001, so both dates
// take effect on their own day.
TEST_F(InvoiceViewTest, anotherDate_looksTheNumberUpAgain) {
    importRegistry();
    pick(receipt(
        QStringLiteral("cancelled.pdf"),
        QStringLiteral("領収書\n2024年3月15日\n登録番号 %1\n合計 ¥1,100").arg(test::kCancelling)));
    // With a single number the badge shows only the status, without the number in front.
    ASSERT_TRUE(showsBadges({QStringLiteral("取消済み")})) << badgeTexts().join(u'|').toStdString();
    struct Row {
        const char* date;
        const char* badge;
    };
    const Row rows[] = {
        {"20240204", "登録あり (2023/10/01〜)"},
        {"20240205", "取消済み"},
        {"20230930", "登録前"},
        {"20231001", "登録あり (2023/10/01〜)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.date);
        typeDate(QString::fromUtf8(row.date));
        EXPECT_TRUE(showsBadges({QString::fromUtf8(row.badge)}))
            << badgeTexts().join(u'|').toStdString();
    }
}

// With no registry, a badge reports only whether the check digit holds, and a button offers to
// load the published data.
TEST_F(InvoiceViewTest, withoutRegistry_theBadgeTellsTheCheckDigit_andOffersToLoadTheData) {
    pick(receipt(QStringLiteral("invoice.pdf"),
                 QStringLiteral("請求書\n2024年3月15日\n登録番号 %1\n%2\n合計 ¥1,100")
                     .arg(test::kCorporation, kMisprinted)));
    ASSERT_TRUE(showsBadges({test::kCorporation + QStringLiteral(" チェックデジット正常"),
                             kMisprinted + QStringLiteral(" 番号の誤り")}))
        << badgeTexts().join(u'|').toStdString();
    QPushButton* load = form().registrationBadges()->loadButton();
    ASSERT_TRUE(load->isVisible());
    EXPECT_EQ(load->text(), QStringLiteral("公表データを読み込む…"));

    // The offer opens the settings page scrolled to the registry's section, which a short
    // window shows only scrolled.
    app->resize(1100, 420);
    // At 420 pixels high the registry section of the settings page lies below the fold, so the
    // heading being fully inside the viewport proves the page scrolled to it.
    QTest::mouseClick(load, Qt::LeftButton);
    auto* settings = qobject_cast<vendors::SettingsScreen*>(app->pages().currentWidget());
    ASSERT_NE(settings, nullptr);
    QScrollArea* scroll = settings->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    QLabel* heading = nullptr;
    for (QLabel* label : settings->findChildren<QLabel*>()) {
        if (label->text().contains(QStringLiteral("適格請求書発行事業者の公表データ"))) {
            heading = label;
        }
    }
    ASSERT_NE(heading, nullptr);
    // Polls until the heading's top and bottom both lie within the scroll area's viewport.
    EXPECT_TRUE(waitUntil([&] {
        const QPoint top = heading->mapTo(scroll->viewport(), QPoint());
        return heading->isVisible() && top.y() >= 0 &&
               top.y() + heading->height() <= scroll->viewport()->height();
    }));

    // Loaded meanwhile, the registry answers once the receipt screen is back.
    importRegistry();
    settings->closeRequested();
    ASSERT_TRUE(waitUntil([&] { return app->pages().currentWidget() == &page(); }));
    EXPECT_TRUE(showsBadges({test::kCorporation + QStringLiteral(" 登録あり (2023/10/01〜)"),
                             kMisprinted + QStringLiteral(" 番号の誤り")}))
        << badgeTexts().join(u'|').toStdString();
    EXPECT_FALSE(load->isVisible());
}

// After a document with a number, one without hides the badge area and leaves no badge labels
// behind.
TEST_F(InvoiceViewTest, theNextDocumentWithoutNumbers_showsNoBadge) {
    importRegistry();
    pick(receipt(
        QStringLiteral("a.pdf"),
        QStringLiteral("領収書\n2024年3月15日\n登録番号 %1\n合計 ¥1,100").arg(test::kCorporation)));
    ASSERT_TRUE(showsBadges({QStringLiteral("登録あり (2023/10/01〜)")}));
    pick(receipt(QStringLiteral("plain.pdf"), QStringLiteral("領収書\n2024年3月15日\n合計 ¥500")));
    EXPECT_TRUE(waitUntil([&] { return !form().registrationBadges()->isVisible(); }));
    EXPECT_TRUE(form().registrationBadges()->badgeLabels().isEmpty());
}

// The vendor candidates are ordered learned name first, then the registry's name, then names taken
// from the text.
TEST_F(InvoiceViewTest, theRegisteredName_isAChipAfterALearnedOneAndBeforeTheTables) {
    importRegistry();
    const QString text =
        QStringLiteral("領収書\nAmazon.co.jp\n2024年3月15日\n登録番号 %1\n合計 ¥1,100")
            .arg(test::kCorporation);
    pick(receipt(QStringLiteral("a.pdf"), text));
    // The registered name arrives after the read, so the test polls for it.
    ASSERT_TRUE(waitUntil([&] {
        return state().draft().vendorCandidates().value(0) ==
               QStringLiteral("株式会社サンプル電機");
    })) << state().draft().vendorCandidates().join(u'|').toStdString();
    // Nothing typed yet: the field takes the registered name, and the chips show it first.
    EXPECT_EQ(form().vendorField()->text(), QStringLiteral("株式会社サンプル電機"));
    EXPECT_TRUE(waitUntil([&] {
        return chipLabels(form().vendorChips()).value(0) == u"株式会社サンプル電機";
    })) << chipLabels(form().vendorChips()).join(u'|').toStdString();
    const QStringList before = state().draft().vendorCandidates();
    EXPECT_TRUE(before.contains(QStringLiteral("Amazon")));
    EXPECT_EQ(state().draft().vendorSources().value(0).from,
              reading::VendorCandidate::Source::Registry);

    // A learned vendor stays first; the registered name follows it.
    fakes.preferences->values[platform::preference_keys::learnedVendors()] =
        QStringLiteral(R"({"%1":"サンプル電機"})").arg(test::kCorporation);
    pick(receipt(QStringLiteral("b.pdf"), text));
    ASSERT_TRUE(waitUntil([&] {
        return state().draft().vendorCandidates().mid(0, 2) ==
               QStringList{QStringLiteral("サンプル電機"), QStringLiteral("株式会社サンプル電機")};
    })) << state().draft().vendorCandidates().join(u'|').toStdString();
    EXPECT_EQ(form().vendorField()->text(), QStringLiteral("サンプル電機"));

    // A vendor the user typed is kept when the name arrives; the name is still offered.
    form().vendorField()->setFocus();
    form().vendorField()->end(false);
    typeText(form().vendorField(), QStringLiteral("X"));
    EXPECT_EQ(form().vendorField()->text(), QStringLiteral("サンプル電機X"));
    typeDate(QStringLiteral("20230901"));
    ASSERT_TRUE(showsBadges({QStringLiteral("登録前")}));
    EXPECT_EQ(form().vendorField()->text(), QStringLiteral("サンプル電機X"));
}

TEST_F(InvoiceViewTest, guessingOff_theRegisteredNameIsNotOffered) {
    importRegistry();
    // With the vendor-inference switch stored as false, the registry lookup still runs for the
    // badge but its name is not added to the candidates.
    fakes.preferences->values[platform::inferVendorSwitch().key] = QStringLiteral("false");
    pick(receipt(
        QStringLiteral("a.pdf"),
        QStringLiteral("領収書\n2024年3月15日\n登録番号 %1\n合計 ¥1,100").arg(test::kCorporation)));
    // The badge still comes: the status is no guess.
    ASSERT_TRUE(showsBadges({QStringLiteral("登録あり (2023/10/01〜)")}));
    EXPECT_FALSE(
        state().draft().vendorCandidates().contains(QStringLiteral("株式会社サンプル電機")));
}

// Each row gives a receipt and the lines expected under the amount. Tax-included lines are shown
// with their tax in parentheses and 10% before 8%, though the text prints 8% first. 10% of 1,005
// is 100.5, so a tax of 102 is off whatever the rounding and gets a mark whose tooltip names 10%,
// while 4,839 on 48,392 (4,839.2) passes.
TEST_F(InvoiceViewTest, taxLines_showEachRate_andMarkWhatFailsItsCheck) {
    struct Row {
        const char* kind;
        const char16_t* text;
        QStringList lines;
        QStringList marked;  // the lines carrying a mark
    };
    const Row rows[] = {
        {"10 % only",
         u"領収書\n2024年3月15日\n10%対象 ¥48,392 消費税 ¥4,839\n合計 ¥53,231",
         {QStringLiteral("10%対象 ¥48,392 消費税 ¥4,839")},
         {}},
        {"both rates",
         u"領収書\n2024年3月15日\n10%対象 ¥1,000 消費税 ¥100\n8%対象 ¥500 消費税 ¥40\n"
         u"合計 ¥1,640",
         {QStringLiteral("10%対象 ¥1,000 消費税 ¥100"), QStringLiteral("8%対象 ¥500 消費税 ¥40")},
         {}},
        {"tax included",
         u"領収書\n2024年3月15日\n合計 ¥1,640\n(8%対象 ¥540 内消費税 ¥40)\n"
         u"(10%対象 ¥1,100 内消費税 ¥100)",
         {QStringLiteral("10%対象 ¥1,100 (内消費税 ¥100)"),
          QStringLiteral("8%対象 ¥540 (内消費税 ¥40)")},
         {}},
        {"a tax off its rate",
         u"領収書\n2024年3月15日\n10%対象 ¥1,005 消費税 ¥102\n合計 ¥1,107",
         {QStringLiteral("10%対象 ¥1,005 消費税 ¥102")},
         {QStringLiteral("10%対象 ¥1,005 消費税 ¥102")}},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        // Each receipt gets its own file name, t1.pdf, t2.pdf and so on, so every pick is a new
        // file.
        pick(receipt(QStringLiteral("t%1.pdf").arg(++n), QString::fromUtf16(row.text)));
        ASSERT_TRUE(waitUntil([&] { return taxTexts() == row.lines; }))
            << taxTexts().join(u'|').toStdString();
        EXPECT_TRUE(form().taxLines()->isVisible());
        QStringList marked;
        for (const auto& [line, tip] : taxMarks()) {
            marked << line;
            EXPECT_TRUE(tip.contains(QStringLiteral("10%"))) << tip.toStdString();
        }
        EXPECT_EQ(marked, row.marked);
    }

    // A receipt without tax lines hides the panel left from the previous pick.
    pick(receipt(QStringLiteral("none.pdf"), QStringLiteral("領収書\n2024年3月15日\n合計 ¥500")));
    EXPECT_TRUE(waitUntil([&] { return !form().taxLines()->isVisible(); }));
}

// 1,000 + 100 + 500 + 40 = 1,640 matches the total, so no mark at first; typing 1700 adds a third
// line saying the total doesn't match, and typing 1640 back removes it.
TEST_F(InvoiceViewTest, anEditedAmount_isCheckedAgainstTheTaxes) {
    pick(receipt(QStringLiteral("a.pdf"),
                 QStringLiteral("領収書\n2024年3月15日\n10%対象 ¥1,000 消費税 ¥100\n"
                                "8%対象 ¥500 消費税 ¥40\n合計 ¥1,640")));
    ASSERT_TRUE(waitUntil([&] { return taxTexts().size() == 2; }));
    EXPECT_TRUE(taxMarks().isEmpty());

    QLineEdit* amount = form().amountField();
    amount->setFocus();
    amount->selectAll();
    typeText(amount, QStringLiteral("1700"));
    // No polling here: the lines update as the amount is typed, while the mark needs the event
    // loop.
    ASSERT_EQ(taxTexts().size(), 3);
    EXPECT_EQ(taxTexts().last(), QStringLiteral("合計が金額と合いません"));
    // The mark's row is new: it shows once the event loop has run.
    ASSERT_TRUE(waitUntil([&] { return taxMarks().size() == 1; }));
    const auto marks = taxMarks();
    EXPECT_EQ(marks[0].second, QStringLiteral("税率ごとの対象額と消費税の合計が金額と合いません"));

    amount->selectAll();
    typeText(amount, QStringLiteral("1640"));
    EXPECT_EQ(taxTexts().size(), 2);
    EXPECT_TRUE(taxMarks().isEmpty());
}

TEST_F(InvoiceViewTest, aFiling_keepsTheFirstValidNumberAndTheTaxesInTheIndexAndTheJournal) {
    // The misprinted number comes first in the text and the valid one second; the filing must keep
    // the valid one.
    pick(receipt(QStringLiteral("a.pdf"),
                 QStringLiteral("請求書\n2024年3月15日\n登録番号 %1\n%2\n"
                                "10%対象 ¥1,000 消費税 ¥100\n8%対象 ¥500 消費税 ¥40\n"
                                "合計 ¥1,640\nAmazon.co.jp")
                     .arg(kMisprinted, test::kCorporation)));
    // Confirm is enabled only once the read has filled the form, so the test waits for it before
    // clicking.
    ASSERT_TRUE(waitUntil([&] { return form().confirmButton()->isEnabled(); }));
    QTest::mouseClick(form().confirmButton(), Qt::LeftButton);
    const QString indexFolder = fakes.standardFolders->dataHome() + QStringLiteral("/quillory");
    std::optional<archive::IndexEntry> filed;
    // Filing runs in the background; the index is reopened on each poll and searched with an empty
    // query until an entry with a registration number appears.
    ASSERT_TRUE(waitUntil([&] {
        archive::IndexDatabase db(indexFolder, saveDir.path());
        for (const archive::IndexEntry& entry : db.search({})) {
            if (!entry.registrationNumber.isEmpty()) {
                filed = entry;
            }
        }
        return filed.has_value();
    }));
    EXPECT_EQ(filed->fileName(), QStringLiteral("20240315_1640_Amazon.pdf"));
    EXPECT_EQ(filed->registrationNumber, test::kCorporation);
    // The taxes keep the receipt's order, 10% then 8%, each with rate, base and tax.
    EXPECT_EQ(filed->taxes, (QList<reading::RateTax>{{10, 1000, 100, false}, {8, 500, 40, false}}));

    // The journal keeps them too, since the file's name can't: the valid number, not the
    // misprinted one printed before it.
    QJsonObject after;
    ASSERT_TRUE(waitUntil([&] {
        // The journal is JSON, one event per line, in the save folder; the last "filed" event's
        // "after" object is what the filing recorded.
        QFile journal(saveDir.filePath(QStringLiteral(".quillory/journal.jsonl")));
        if (!journal.open(QIODevice::ReadOnly)) {
            return false;
        }
        for (const QByteArray& line : journal.readAll().split('\n')) {
            const QJsonObject event = QJsonDocument::fromJson(line).object();
            if (event.value(QStringLiteral("kind")).toString() == QStringLiteral("filed")) {
                after = event.value(QStringLiteral("after")).toObject();
            }
        }
        return !after.isEmpty();
    }));
    EXPECT_EQ(after.value(QStringLiteral("registrationNumber")).toString(), test::kCorporation);
    const QJsonArray taxes = after.value(QStringLiteral("taxes")).toArray();
    ASSERT_EQ(taxes.size(), 2);
    EXPECT_EQ(taxes[0].toObject().value(QStringLiteral("rate")).toInt(), 10);
    EXPECT_EQ(taxes[0].toObject().value(QStringLiteral("tax")).toInt(), 100);
    EXPECT_EQ(taxes[1].toObject().value(QStringLiteral("rate")).toInt(), 8);
    EXPECT_EQ(taxes[1].toObject().value(QStringLiteral("base")).toInt(), 500);
}

}  // namespace
}  // namespace quillory::screen
