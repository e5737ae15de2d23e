#pragma once
// The receipt screen tests' fixture: the app on screen (ReceiptAppTest) with receipts written
// into the inbox, picked through the file dialog or dropped onto the screen.

#include "pdf_fixtures.h"
#include "receipt/candidate_chip.h"
#include "receipt/drop_area.h"
#include "receipt_app_fixture.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace quillory::screen {

// The texts of the chips shown in `area`.
inline QStringList chipLabels(QWidget* area) {
    QStringList labels;
    for (const CandidateChip* chip : area->findChildren<CandidateChip*>()) {
        if (chip->isVisible()) {
            labels << chip->text();
        }
    }
    return labels;
}

class ReceiptScreenTest : public ReceiptAppTest {
protected:
    QString receipt(const QString& name, const QString& text) {
        const QString path = inbox.filePath(name);
        test::writeTextPdf(path, {text});
        return path;
    }
    void pick(const QString& path) {
        fakes.fileDialogs->openAnswers.push_back(path);
        QTest::mouseClick(page().pickButton(), Qt::LeftButton);
        ASSERT_TRUE(test::waitUntil([&] { return form().isVisible(); }));
    }
    void drop(const QStringList& paths) {
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString& path : paths) {
            urls << QUrl::fromLocalFile(path);
        }
        mime.setUrls(urls);
        // As a drag from the file manager arrives: it enters, moves, then drops.
        QWidget* area = page().dropArea();
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &mime, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(area, &enter);
        QDragMoveEvent move(QPoint(60, 60), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &move);
        QDropEvent event(QPointF(60, 60), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &event);
    }
};

}  // namespace quillory::screen
