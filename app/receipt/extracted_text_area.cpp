#include "extracted_text_area.h"

#include "candidate_chip.h"
#include "ui/busy_indicator.h"
#include "ui/colors.h"
#include "ui/fonts.h"
#include "ui/icons.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

namespace quillory::screen {

ExtractedTextArea::ExtractedTextArea(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("extractedText"));
    setAttribute(Qt::WA_StyledBackground);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(6);
    errorIcon_ = new QLabel(this);
    errorIcon_->setPixmap(ui::icon(ui::Icon::Error, ui::color(ui::Role::Error)).pixmap(24, 24));
    errorIcon_->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    errorIcon_->setContentsMargins(0, 4, 0, 0);
    text_ = new QPlainTextEdit(this);
    text_->setReadOnly(true);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    busy_ = new ui::BusyIndicator(this);
    // Above the text of a recognised scan: the notice, and the badge in the corner.
    ocrNotice_ =
        new QLabel(QStringLiteral("画像から読み取りました。日付と金額を確認してください"), this);
    ocrNotice_->setObjectName(QStringLiteral("ocrNotice"));
    // Lined up with the text below, which starts after the text box's document margin.
    ocrNotice_->setContentsMargins(int(text_->document()->documentMargin()), 0, 0, 0);
    ocrNotice_->setStyleSheet(QStringLiteral("color: %1; font-size: 13px; font-weight: bold;")
                                  .arg(ui::css(ui::Role::Warning)));
    ocrBadge_ = new QLabel(QStringLiteral("OCR"), this);
    ocrBadge_->setObjectName(QStringLiteral("ocrBadge"));
    ocrBadge_->setToolTip(QStringLiteral("文字認識(OCR)で画像から読み取った文字です"));
    ocrBadge_->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 4px;"
                                            " padding: 1px 6px; font-size: 11px;"
                                            " font-weight: bold;")
                                 .arg(ui::css(ui::Role::Primary), ui::css(ui::Role::OnPrimary)));
    grid->addWidget(ocrNotice_, 0, 1, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(ocrBadge_, 0, 1, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(errorIcon_, 1, 0);
    grid->addWidget(text_, 1, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);
    // Beside "読み込み中..." at the top right of the box while a read runs.
    grid->addWidget(busy_, 1, 1, Qt::AlignTop | Qt::AlignRight);
    applyLook(false);
    setRecognised(false);
}

void ExtractedTextArea::setRecognised(bool recognised) {
    recognised_ = recognised;
    ocrNotice_->setVisible(recognised);
    ocrBadge_->setVisible(recognised);
}

void ExtractedTextArea::applyLook(bool error) {
    error_ = error;
    errorIcon_->setVisible(error);
    // Extracted text is monospace on grey; a failure reads as a message, in the error colour.
    setStyleSheet(error
                      ? QStringLiteral("#extractedText { background: %2; border: 1px solid %1;"
                                       " border-radius: 8px; }"
                                       "#extractedText QPlainTextEdit { background: transparent;"
                                       " border: none; color: %1; }")
                            .arg(ui::css(ui::Role::Error), ui::css(ui::Role::ErrorContainer))
                      : QStringLiteral("#extractedText { background: %1; border: 1px solid %2;"
                                       " border-radius: 8px; }"
                                       "#extractedText QPlainTextEdit { background: transparent;"
                                       " border: none; color: %3; }")
                            .arg(ui::css(ui::Role::CodeContainer),
                                 ui::css(ui::Role::OutlineVariant), ui::css(ui::Role::TextStrong)));
    if (error) {
        QFont font = this->font();
        font.setPixelSize(15);
        text_->setFont(font);
    } else {
        text_->setFont(ui::monospaceFont(12));
    }
}

void ExtractedTextArea::show(const QString& text, bool loading, bool error) {
    busy_->setRunning(loading);
    if (error != error_) {
        applyLook(error);
    }
    if (text == wanted_) {
        return;
    }
    wanted_ = text;
    ++generation_;
    // A long document is filled in pieces, each after a real timer (zero timers are posted
    // events and would run in the same batch as the redraw), so no single step keeps the
    // window from drawing or taking input for long.
    const qsizetype first = pieceEnd(text, 0);
    text_->setPlainText(text.first(first));
    if (first < text.size()) {
        appendLater(generation_, first);
    }
}

qsizetype ExtractedTextArea::pieceEnd(const QString& text, qsizetype from) {
    if (text.size() - from <= kPiece) {
        return text.size();
    }
    // End the piece after a line break where there is one, so no line is laid out twice.
    const qsizetype lineEnd = text.lastIndexOf(u'\n', from + kPiece - 1);
    return lineEnd >= from ? lineEnd + 1 : from + kPiece;
}

void ExtractedTextArea::appendLater(quint64 generation, qsizetype from) {
    QTimer::singleShot(std::chrono::milliseconds(1), Qt::PreciseTimer, this,
                       [this, generation, from] {
                           if (generation != generation_) {
                               return;  // a newer text replaced this one
                           }
                           const qsizetype end = pieceEnd(wanted_, from);
                           QTextCursor cursor(text_->document());
                           cursor.movePosition(QTextCursor::End);
                           cursor.insertText(wanted_.mid(from, end - from));
                           if (end < wanted_.size()) {
                               appendLater(generation, end);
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
