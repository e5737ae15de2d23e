// The name dialog and the merge-or-replace dialog as real widgets, through WidgetPrompts.

#include "run_async.h"
#include "vendors/import_choice_dialog.h"
#include "vendors/name_dialog.h"
#include "vendors/widget_prompts.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace quillory::vendors {
namespace {

using namespace std::chrono_literals;
using test::runAsync;
using test::waitUntil;

// Polls until the parent holds a visible child of the given dialog type, since the prompt methods
// open their dialogs asynchronously. findChild searches all descendants, not only direct children.
// On a timed-out wait, EXPECT_TRUE records a failure without stopping the test, and the result may
// be null or a hidden dialog, so callers ASSERT_NE before using it.
template <typename Dialog>
Dialog* openDialog(QWidget& parent) {
    Dialog* dialog = nullptr;
    EXPECT_TRUE(waitUntil([&] {
        dialog = parent.findChild<Dialog*>();
        return dialog != nullptr && dialog->isVisible();
    }));
    return dialog;
}

// Gathers the text of every QLabel below the widget at any depth. Callers only test membership, so
// the order findChildren gives does not matter.
QStringList labelTexts(QWidget* widget) {
    QStringList texts;
    for (const QLabel* label : widget->findChildren<QLabel*>()) {
        texts.append(label->text());
    }
    return texts;
}

// Leading and trailing runs of Unicode white space are removed, here ideographic space U+3000,
// no-break space U+00A0, em space U+2003, tab and newline. The space between words stays, and an
// all-blank name trims to empty.
TEST(NameDialog, trimmedName_stripsUnicodeWhiteSpaceOnly) {
    EXPECT_EQ(trimmedName(QStringLiteral("\u3000 \t楽天 市場\u3000\n")),
              QStringLiteral("楽天 市場"));
    EXPECT_EQ(trimmedName(QStringLiteral("\u00A0A\u2003")), QStringLiteral("A"));
    EXPECT_EQ(trimmedName(QStringLiteral("\u3000 ")), QString());
    // Not white space: kept.
    EXPECT_EQ(trimmedName(QStringLiteral("\u200BA_")), QStringLiteral("\u200BA_"));
}

TEST(NameDialog, adding_showsItsTextsAndGivesTheTrimmedNameOnEnter) {
    QWidget parent;
    parent.show();
    WidgetPrompts prompts(&parent);
    auto task = prompts.askName(NamePurpose::Add, QString());
    auto* dialog = openDialog<NameDialog>(parent);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("お気に入り取引先を追加"));
    EXPECT_TRUE(labelTexts(dialog).contains(QStringLiteral("お気に入り取引先を追加")));
    EXPECT_EQ(dialog->field()->placeholderText(), QStringLiteral("取引先名"));
    EXPECT_EQ(dialog->field()->text(), QString());
    EXPECT_EQ(dialog->cancelButton()->text(), QStringLiteral("キャンセル"));
    EXPECT_EQ(dialog->confirmButton()->text(), QStringLiteral("追加"));
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);

    // Test key clicks carry ASCII only: the Japanese text is inserted as an input method would.
    dialog->field()->insert(QStringLiteral("\u3000 楽天"));
    // Two ASCII spaces typed after the inserted text leave the field as U+3000, space, the name,
    // space, space. The Return below therefore checks trimming at both ends at once.
    QTest::keyClicks(dialog->field(), QStringLiteral("  "));
    QTest::keyClick(dialog->field(), Qt::Key_Return);
    // runAsync drives the task for at most 5 seconds. The value must be the trimmed name, wrapped
    // in an optional because a closed dialog gives nullopt.
    EXPECT_EQ(runAsync(std::move(task), 5s), std::optional<QString>(QStringLiteral("楽天")));
}

TEST(NameDialog, renaming_startsWithTheNameAndIgnoresABlankField) {
    QWidget parent;
    parent.show();
    WidgetPrompts prompts(&parent);
    auto task = prompts.askName(NamePurpose::Rename, QStringLiteral("Amazon"));
    auto* dialog = openDialog<NameDialog>(parent);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("取引先名を編集"));
    EXPECT_EQ(dialog->confirmButton()->text(), QStringLiteral("保存"));
    EXPECT_EQ(dialog->field()->text(), QStringLiteral("Amazon"));

    dialog->field()->setText(QStringLiteral(" \u3000 "));
    // With only blanks in the field, neither the confirm button nor keypad Enter (the earlier test
    // used Return) may close the dialog.
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    QTest::keyClick(dialog->field(), Qt::Key_Enter);
    // Lets any close queued through the event loop run first, so the isVisible check below cannot
    // pass just because a close is still pending.
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog->isVisible());

    // After the ignored blank attempts the dialog still accepts a real name, trimmed of its outer
    // spaces.
    dialog->field()->setText(QStringLiteral(" Amazon Japan "));
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    EXPECT_EQ(runAsync(std::move(task), 5s),
              std::optional<QString>(QStringLiteral("Amazon Japan")));
}

TEST(NameDialog, cancelOrEscape_givesNoName) {
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "escape" : "cancel");
        QWidget parent;
        parent.show();
        WidgetPrompts prompts(&parent);
        auto task = prompts.askName(NamePurpose::Add, QString());
        auto* dialog = openDialog<NameDialog>(parent);
        ASSERT_NE(dialog, nullptr);
        // A letter is typed first, so the test shows that cancelling discards even a non-empty
        // field.
        QTest::keyClicks(dialog->field(), QStringLiteral("A"));
        if (escape) {
            // Escape is sent to the dialog widget, not the field, and must end the task the same
            // way Cancel does.
            QTest::keyClick(dialog, Qt::Key_Escape);
        } else {
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        }
        EXPECT_EQ(runAsync(std::move(task), 5s), std::nullopt);
    }
}

TEST(NameDialog, parentDestroyedWhileOpen_givesNoName) {
    auto parent = std::make_unique<QWidget>();
    parent->show();
    WidgetPrompts prompts(parent.get());
    auto task = prompts.askName(NamePurpose::Add, QString());
    ASSERT_NE(openDialog<NameDialog>(*parent), nullptr);
    // Destroying the parent also destroys the dialog, which Qt deletes as the parent's child. The
    // pending task must then end with nullopt rather than wait out the 5 second limit.
    parent.reset();
    EXPECT_EQ(runAsync(std::move(task), 5s), std::nullopt);
    // With the parent gone, the prompt answers at once.
    EXPECT_EQ(runAsync(prompts.askName(NamePurpose::Add, QString()), 5s), std::nullopt);
}

TEST(ImportChoiceDialog, showsCountsAndGivesTheChosenWay) {
    struct Row {
        const char* name;
        int button;  // 0 cancel, 1 merge, 2 replace, 3 escape
        std::optional<ImportChoice> expected;
    };
    const Row rows[] = {
        {"cancel", 0, std::nullopt},
        {"merge", 1, ImportChoice::Merge},
        {"replace", 2, ImportChoice::Replace},
        {"escape", 3, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QWidget parent;
        parent.show();
        WidgetPrompts prompts(&parent);
        // The counts passed here, 4 current and 12 imported, must appear verbatim in the two count
        // labels checked below.
        auto task = prompts.askImportChoice(4, 12);
        auto* dialog = openDialog<ImportChoiceDialog>(parent);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("インポート方法を選択"));
        const QStringList texts = labelTexts(dialog);
        EXPECT_TRUE(texts.contains(QStringLiteral("現在のお気に入り: 4 件")));
        EXPECT_TRUE(texts.contains(QStringLiteral("インポートするデータ: 12 件")));
        EXPECT_TRUE(texts.contains(QStringLiteral("どちらを選びますか?")));
        // Only the question label is checked for bold. If that label were missing, the contains
        // check above would already have failed.
        for (const QLabel* label : dialog->findChildren<QLabel*>()) {
            if (label->text() == QStringLiteral("どちらを選びますか?")) {
                EXPECT_TRUE(label->font().bold());
            }
        }
        EXPECT_EQ(dialog->cancelButton()->text(), QStringLiteral("キャンセル"));
        EXPECT_EQ(dialog->mergeButton()->text(), QStringLiteral("マージ(統合)"));
        EXPECT_EQ(dialog->replaceButton()->text(), QStringLiteral("置き換え"));
        // Only the replace button is filled: orange with white text.
        const QImage shot = dialog->replaceButton()->grab().toImage();
        const QColor centreLeft = shot.pixelColor(4, shot.height() / 2);
        EXPECT_GT(centreLeft.red(), 200);
        EXPECT_LT(centreLeft.blue(), 80);
        EXPECT_TRUE(dialog->mergeButton()->isFlat());
        EXPECT_TRUE(dialog->cancelButton()->isFlat());

        // row.button picks the action: values 0 to 2 click a button, and default handles 3, Escape
        // on the dialog.
        switch (row.button) {
            case 0:
                QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
                break;
            case 1:
                QTest::mouseClick(dialog->mergeButton(), Qt::LeftButton);
                break;
            case 2:
                QTest::mouseClick(dialog->replaceButton(), Qt::LeftButton);
                break;
            default:
                QTest::keyClick(dialog, Qt::Key_Escape);
        }
        EXPECT_EQ(runAsync(std::move(task), 5s), row.expected);
    }
}

}  // namespace
}  // namespace quillory::vendors
