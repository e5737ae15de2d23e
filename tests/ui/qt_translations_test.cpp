// The standard dialogs speak Japanese once Qt's translations are installed.
#include "ui/qt_translations.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

namespace quillory::ui {
namespace {

QStringList texts(const QWidget& widget) {
    QStringList found;
    for (const QLabel* label : widget.findChildren<QLabel*>()) {
        found << label->text();
    }
    for (const QPushButton* button : widget.findChildren<QPushButton*>()) {
        found << button->text();
    }
    return found;
}

TEST(QtTranslations, installed_fileDialogLabelsAreJapanese) {
    ASSERT_TRUE(installQtTranslations(*QCoreApplication::instance()));
    EXPECT_EQ(QLocale().language(), QLocale::Japanese);

    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    const QStringList shown = texts(dialog);
    // The toolkit's own English words are gone, and its Japanese ones are there.
    for (const char* english : {"Look in:", "Cancel", "Files of type:"}) {
        EXPECT_FALSE(shown.contains(QString::fromLatin1(english))) << english;
    }
    const QString lookIn = QCoreApplication::translate("QFileDialog", "Look in:");
    EXPECT_NE(lookIn, QStringLiteral("Look in:"));
    EXPECT_TRUE(shown.contains(lookIn)) << shown.join(u'|').toStdString();
}

}  // namespace
}  // namespace quillory::ui
