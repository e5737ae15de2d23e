#include "extracted_text_area.h"

#include "busy_indicator.h"
#include "candidate_chip.h"

#include <QGridLayout>
#include <QPlainTextEdit>
#include <QTimer>

namespace quillory::screen {

ExtractedTextArea::ExtractedTextArea(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("extractedText"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        QStringLiteral("#extractedText { background: #F5F5F5; border: 1px solid #BDBDBD;"
                       " border-radius: 8px; }"
                       "#extractedText QPlainTextEdit { background: transparent;"
                       " border: none; color: #212121; }"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    text_ = new QPlainTextEdit(this);
    text_->setReadOnly(true);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text_->setFont(monospaceFont(12));
    text_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    busy_ = new BusyIndicator(this);
    grid->addWidget(text_, 0, 0);
    // Beside "読み込み中..." at the top right of the box while a read runs.
    grid->addWidget(busy_, 0, 0, Qt::AlignTop | Qt::AlignRight);
}

void ExtractedTextArea::show(const QString& text, bool loading) {
    busy_->setRunning(loading);
    if (text == wanted_) {
        return;
    }
    wanted_ = text;
    if (text.size() < kDeferFrom) {
        text_->setPlainText(text);
        return;
    }
    // Laying out a long document takes tens of milliseconds: do it after the rest of the
    // screen's update has been drawn. A real timer, not a zero one: those are posted events
    // and would run in the same batch as the redraw.
    QTimer::singleShot(std::chrono::milliseconds(1), Qt::PreciseTimer, this, [this, text] {
        if (wanted_ == text) {
            text_->setPlainText(text);
        }
    });
}

QString ExtractedTextArea::text() const {
    return wanted_;
}

QString ExtractedTextArea::shownText() const {
    return text_->toPlainText();
}

bool ExtractedTextArea::busy() const {
    return busy_->running();
}

}  // namespace quillory::screen
