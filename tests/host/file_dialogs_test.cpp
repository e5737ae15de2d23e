/*
 * Drives FileDialogs through real QFileDialog windows. Each test starts a request, finds the
 * visible dialog by polling the top-level widgets, and checks how it was set up. It then picks a
 * path and accepts or rejects the dialog, and reads the answer by running the request's task. With
 * a Preferences store attached, each purpose and extension list remembers its last folder, and the
 * home folder is used when nothing is remembered or the folder is gone. The dialogs are also
 * tested after their window is destroyed.
 */
#include "services/file_dialogs.h"
#include "platform/preference_keys.h"
#include "run_async.h"
#include "services/preferences.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMainWindow>
#include <QPointer>
#include <QTemporaryDir>

namespace quillory::host {
namespace {

using test::runAsync;
using test::waitUntil;

// The file dialog that is showing, once it shows.
QPointer<QFileDialog> shownDialog() {
    QPointer<QFileDialog> found;
    // Polls until a visible QFileDialog is among the top-level widgets. The QPointer turns null
    // once that dialog is deleted, which later checks rely on.
    waitUntil([&found] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            if (dialog != nullptr && dialog->isVisible()) {
                found = dialog;
                return true;
            }
        }
        return false;
    });
    return found;
}

// QFileDialog makes accept() protected; through QDialog it runs the file dialog's own checks.
void accept(QDialog* dialog) {
    dialog->accept();
}

// The window is shown before each test and is the parent the dialogs are expected to take. temp
// holds the files and folders the dialogs pick.
class FileDialogsTest : public ::testing::Test {
protected:
    QTemporaryDir temp;
    QMainWindow window;
    FileDialogs dialogs{&window};

    void SetUp() override { window.show(); }

    // Creates an empty file; QFile closes it when it goes out of scope.
    QString makeFile(const QString& name) {
        const QString path = temp.path() + u'/' + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }
};

// The label is the extensions upper-cased and joined by spaces, and each pattern appears in lower
// and upper case. So "PDF" given in capitals yields the same filter as "pdf".
TEST(NameFilterTest, lists_eachExtensionInBothLetterCases) {
    struct Row {
        const char* name;
        QStringList extensions;
        QString expected;
    };
    const Row rows[] = {
        {"pdf", {QStringLiteral("pdf")}, QStringLiteral("PDF (*.pdf *.PDF)")},
        {"json", {QStringLiteral("json")}, QStringLiteral("JSON (*.json *.JSON)")},
        {"given in capitals", {QStringLiteral("PDF")}, QStringLiteral("PDF (*.pdf *.PDF)")},
        {"two",
         {QStringLiteral("pdf"), QStringLiteral("json")},
         QStringLiteral("PDF JSON (*.pdf *.PDF *.json *.JSON)")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(nameFilterFor(row.extensions), row.expected);
    }
}

TEST_F(FileDialogsTest, openFileAccepted_givesTheChosenFile) {
    // An upper-case .PDF file must still be selectable under the pdf filter.
    const QString receipt = makeFile(QStringLiteral("領収書.PDF"));
    auto task = dialogs.openFile(QStringLiteral("PDFを選択"), {QStringLiteral("pdf")});
    const QPointer<QFileDialog> dialog = shownDialog();
    ASSERT_FALSE(dialog.isNull());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("PDFを選択"));
    EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("PDF (*.pdf *.PDF)")});
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
    // Window-modal and parented to the main window, so the dialog blocks only that window.
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_EQ(dialog->parentWidget(), &window);

    dialog->setDirectory(temp.path());
    dialog->selectFile(receipt);
    // Goes through QDialog so the file dialog's own acceptance checks run.
    accept(dialog);
    EXPECT_EQ(runAsync(std::move(task)), receipt);
    // Once it has answered, the dialog is deleted, so the QPointer reads null.
    EXPECT_TRUE(dialog.isNull()) << "the dialog outlived its request";
}

TEST_F(FileDialogsTest, openFileRejected_givesNothing) {
    makeFile(QStringLiteral("receipt.pdf"));
    auto task = dialogs.openFile(QStringLiteral("PDFを選択"), {QStringLiteral("pdf")});
    const QPointer<QFileDialog> dialog = shownDialog();
    ASSERT_FALSE(dialog.isNull());
    dialog->setDirectory(temp.path());
    dialog->selectFile(temp.path() + QStringLiteral("/receipt.pdf"));
    dialog->reject();
    EXPECT_EQ(runAsync(std::move(task)), std::nullopt);
    EXPECT_TRUE(dialog.isNull());
}

TEST_F(FileDialogsTest, chooseFolder_showsFoldersOnlyAndGivesTheFolder) {
    const QString folder = temp.path() + QStringLiteral("/領収書");
    ASSERT_TRUE(QDir().mkpath(folder));
    auto task = dialogs.chooseFolder();
    const QPointer<QFileDialog> dialog = shownDialog();
    ASSERT_FALSE(dialog.isNull());
    EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
    // The folder mode must hide files, so only folders can be picked.
    EXPECT_TRUE(dialog->testOption(QFileDialog::ShowDirsOnly));

    dialog->setDirectory(temp.path());
    dialog->selectFile(folder);
    accept(dialog);
    EXPECT_EQ(runAsync(std::move(task)), folder);
}

TEST_F(FileDialogsTest, chooseFolderCancelled_givesNothing) {
    auto task = dialogs.chooseFolder();
    const QPointer<QFileDialog> dialog = shownDialog();
    ASSERT_FALSE(dialog.isNull());
    dialog->reject();
    EXPECT_EQ(runAsync(std::move(task)), std::nullopt);
}

TEST_F(FileDialogsTest, saveFile_proposesTheNameAndGivesThePathToWrite) {
    auto task =
        dialogs.saveFile(QStringLiteral("お気に入りをエクスポート"),
                         QStringLiteral("qlr_favorites_20240315.json"), {QStringLiteral("json")});
    const QPointer<QFileDialog> dialog = shownDialog();
    ASSERT_FALSE(dialog.isNull());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("お気に入りをエクスポート"));
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("JSON (*.json *.JSON)")});
    // The proposed name is already selected before any folder is set.
    ASSERT_FALSE(dialog->selectedFiles().isEmpty());
    EXPECT_TRUE(dialog->selectedFiles().first().endsWith(u"/qlr_favorites_20240315.json"))
        << dialog->selectedFiles().first().toStdString();

    dialog->setDirectory(temp.path());
    dialog->selectFile(QStringLiteral("qlr_favorites_20240315.json"));
    accept(dialog);
    EXPECT_EQ(runAsync(std::move(task)),
              temp.path() + QStringLiteral("/qlr_favorites_20240315.json"));
}

TEST_F(FileDialogsTest, saveFileNamedWithoutExtension_getsTheExtension) {
    auto task = dialogs.saveFile(QStringLiteral("保存"), QStringLiteral("favorites.json"),
                                 {QStringLiteral("json")});
    const QPointer<QFileDialog> dialog = shownDialog();
    ASSERT_FALSE(dialog.isNull());
    dialog->setDirectory(temp.path());
    // The name is typed without an extension; under the json filter the answer must be
    // backup.json.
    dialog->selectFile(QStringLiteral("backup"));
    accept(dialog);
    EXPECT_EQ(runAsync(std::move(task)), temp.path() + QStringLiteral("/backup.json"));
}

TEST_F(FileDialogsTest, saveFileCancelled_givesNothing) {
    auto task = dialogs.saveFile(QStringLiteral("保存"), QStringLiteral("favorites.json"),
                                 {QStringLiteral("json")});
    const QPointer<QFileDialog> dialog = shownDialog();
    ASSERT_FALSE(dialog.isNull());
    dialog->reject();
    EXPECT_EQ(runAsync(std::move(task)), std::nullopt);
}

TEST_F(FileDialogsTest, eachPurpose_opensInTheFolderLastUsedForIt_elseInTheHomeFolder) {
    QTemporaryDir config;
    Preferences preferences(config.filePath(QStringLiteral("quillory.conf")));
    // The second argument gives FileDialogs the store in which it keeps each purpose's last
    // folder.
    FileDialogs remembering(&window, [&preferences] { return &preferences; });
    const QString receipts = temp.path() + QStringLiteral("/受信");
    const QString books = temp.path() + QStringLiteral("/帳簿");
    ASSERT_TRUE(QDir().mkpath(receipts));
    ASSERT_TRUE(QDir().mkpath(books));
    const QString receipt = makeFile(QStringLiteral("受信/a.pdf"));
    const auto shownFolder = [](const QPointer<QFileDialog>& dialog) {
        // canonicalPath resolves symlinks, so temp and home folders compare equal however their
        // paths are written.
        return QDir(dialog->directory()).canonicalPath();
    };

    // Nothing used yet: the home folder, not the folder the program was started in.
    auto first = remembering.openFiles(QStringLiteral("PDFを選択"), {QStringLiteral("pdf")});
    QPointer<QFileDialog> dialog = shownDialog();
    ASSERT_FALSE(dialog.isNull());
    EXPECT_EQ(shownFolder(dialog), QDir(QDir::homePath()).canonicalPath());
    dialog->setDirectory(receipts);
    dialog->selectFile(receipt);
    accept(dialog);
    EXPECT_EQ(runAsync(std::move(first)), QStringList{receipt});

    // The next PDF dialog opens where the last PDF came from.
    auto second = remembering.openFile(QStringLiteral("PDFを選択"), {QStringLiteral("pdf")});
    dialog = shownDialog();
    ASSERT_FALSE(dialog.isNull());
    EXPECT_EQ(shownFolder(dialog), QDir(receipts).canonicalPath());
    dialog->reject();
    EXPECT_EQ(runAsync(std::move(second)), std::nullopt);

    // Saving a CSV is another purpose: it starts at home, then remembers its own folder.
    auto save = remembering.saveFile(QStringLiteral("保存"), QStringLiteral("索引簿.csv"),
                                     {QStringLiteral("csv")});
    dialog = shownDialog();
    ASSERT_FALSE(dialog.isNull());
    EXPECT_EQ(shownFolder(dialog), QDir(QDir::homePath()).canonicalPath());
    dialog->setDirectory(books);
    dialog->selectFile(QStringLiteral("索引簿.csv"));
    accept(dialog);
    EXPECT_EQ(runAsync(std::move(save)), books + QStringLiteral("/索引簿.csv"));
    // Keys combine the purpose (save or open) with the extension list, so saving CSV and opening
    // PDF are remembered apart.
    EXPECT_EQ(runAsync(preferences.read(platform::preference_keys::lastFolder(
                  QStringLiteral("save"), {QStringLiteral("csv")}))),
              books);
    EXPECT_EQ(runAsync(preferences.read(platform::preference_keys::lastFolder(
                  QStringLiteral("open"), {QStringLiteral("pdf")}))),
              receipts);

    // A remembered folder that is gone: home again.
    ASSERT_TRUE(QDir(receipts).removeRecursively());
    auto third = remembering.openFile(QStringLiteral("PDFを選択"), {QStringLiteral("pdf")});
    dialog = shownDialog();
    ASSERT_FALSE(dialog.isNull());
    EXPECT_EQ(shownFolder(dialog), QDir(QDir::homePath()).canonicalPath());
    dialog->reject();
    // The rejected task is run so the request finishes before the preferences and window are
    // destroyed.
    runAsync(std::move(third));
}

TEST_F(FileDialogsTest, chosenFolder_isWhereTheNextFolderChooserOpens) {
    QTemporaryDir config;
    Preferences preferences(config.filePath(QStringLiteral("quillory.conf")));
    FileDialogs remembering(&window, [&preferences] { return &preferences; });
    const QString folder = temp.path() + QStringLiteral("/領収書");
    ASSERT_TRUE(QDir().mkpath(folder));
    auto first = remembering.chooseFolder();
    QPointer<QFileDialog> dialog = shownDialog();
    ASSERT_FALSE(dialog.isNull());
    dialog->setDirectory(temp.path());
    dialog->selectFile(folder);
    accept(dialog);
    EXPECT_EQ(runAsync(std::move(first)), folder);
    auto second = remembering.chooseFolder();
    dialog = shownDialog();
    ASSERT_FALSE(dialog.isNull());
    // The folder just chosen becomes the starting folder for the next folder chooser.
    EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(folder).canonicalPath());
    dialog->reject();
    runAsync(std::move(second));
}

// The window is destroyed before asking. The dialog must still show, now without a parent, and its
// answer must still arrive.
TEST(FileDialogsWindowTest, windowClosedFirst_dialogIsStillShownAndAnswered) {
    auto window = std::make_unique<QMainWindow>();
    FileDialogs dialogs(window.get());
    window.reset();
    auto task = dialogs.chooseFolder();
    const QPointer<QFileDialog> dialog = shownDialog();
    ASSERT_FALSE(dialog.isNull());
    EXPECT_EQ(dialog->parentWidget(), nullptr);
    dialog->reject();
    EXPECT_EQ(runAsync(std::move(task)), std::nullopt);
}

}  // namespace
}  // namespace quillory::host
