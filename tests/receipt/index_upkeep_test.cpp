// The index kept in step with the save folder while the search page is closed: the folder
// restored at start and a folder chosen later are listed and hashed in the background.
#include "archive/index_database.h"
#include "fake_platform.h"
#include "filing/posix_file_system.h"
#include "receipt/receipt_screen.h"
#include "receipt/receipt_screen_state.h"
#include "receipt/save_folder_row.h"
#include "run_async.h"
#include "shell/app_root.h"
#include "ui/prompt_dialog.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "qt_printers.h"

namespace quillory::screen {
namespace {

using test::waitUntil;

// Each file gets its relative path in its body, so no two files share content or hash.
void put(const QTemporaryDir& folder, const QString& relative) {
    const QString path = folder.filePath(relative);
    // Creating the parent folders lets a relative path like 2024/03/name.pdf be written in one
    // call.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4\n% " + relative.toUtf8() + "\n%%EOF\n");
}

TEST(IndexUpkeep, restoredAndChosenFolders_areIndexedInTheBackground) {
    QTemporaryDir first;
    QTemporaryDir second;
    put(first, QStringLiteral("2024/03/20240315_1100_Amazon.pdf"));
    put(second, QStringLiteral("2023/01/20230105_500_Canva.pdf"));
    put(second, QStringLiteral("2023/02/20230210_700_Canva.pdf"));
    test::FakePlatform fakes;
    fakes.preferences->values[QStringLiteral("save_directory")] = first.path();
    // The index lives in the platform's data home, apart from the save folders it indexes.
    const QString indexFolder = fakes.standardFolders->dataHome() + QStringLiteral("/quillory");
    // The file names in the index of `folder`, those with a hash only.
    const auto hashed = [&](const QTemporaryDir& folder) {
        QStringList names;
        // Each save folder has its own database inside the same index folder.
        archive::IndexDatabase db(indexFolder, folder.path());
        // An empty query returns every entry, and only entries whose hash is set are kept, so
        // listed but unhashed files are excluded.
        for (const archive::IndexEntry& entry : db.search({})) {
            if (!entry.sha256.isEmpty()) {
                names << entry.fileName();
            }
        }
        return names;
    };

    AppRoot app(fakes.platform, std::make_shared<filing::PosixFileSystem>());
    app.resize(1400, 900);
    app.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&app));
    // At start only the restored save folder is indexed.
    ASSERT_TRUE(waitUntil(
        [&] { return hashed(first) == QStringList{QStringLiteral("20240315_1100_Amazon.pdf")}; }));
    // The second folder stays empty until it is chosen.
    EXPECT_TRUE(hashed(second).isEmpty());

    // The queued answer is what the folder dialog returns when the change button opens it.
    fakes.fileDialogs->folderAnswers.push_back(second.path());
    QTest::mouseClick(app.home().saveFolderRow()->changeButton(), Qt::LeftButton);
    ui::PromptDialog* prompt = nullptr;
    // A prompt appears after the click, and the folder is only applied once its button is pressed.
    ASSERT_TRUE(waitUntil([&] {
        prompt = app.findChild<ui::PromptDialog*>();
        return prompt != nullptr && prompt->isVisible();
    }));
    // Only the button with this label is clicked.
    for (QPushButton* button : prompt->findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("フォルダを選ぶ")) {
            QTest::mouseClick(button, Qt::LeftButton);
        }
    }
    // Both files of the newly chosen folder must be hashed, in this order.
    ASSERT_TRUE(waitUntil([&] {
        return hashed(second) == QStringList{QStringLiteral("20230105_500_Canva.pdf"),
                                             QStringLiteral("20230210_700_Canva.pdf")};
    }));
    // The screen state now points at the chosen folder.
    EXPECT_EQ(app.home().state().saveFolder().path, second.path());
}

}  // namespace
}  // namespace quillory::screen
