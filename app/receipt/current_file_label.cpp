/*
 * Shows the file name of a path in one line, cut in the middle to the label's width, with the
 * folder in native separators as its tooltip. setPath keeps the whole name, and each resize cuts
 * it again from that name, so a narrower width never loses text.
 */
#include "current_file_label.h"

#include "ui/colors.h"

#include <QDir>
#include <QFileInfo>

namespace quillory::screen {

CurrentFileLabel::CurrentFileLabel(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("currentFile"));
    setTextFormat(Qt::PlainText);
    setStyleSheet(QStringLiteral("color: %1; font-size: 14px;").arg(ui::css(ui::Role::OnSurface)));
    // Any width will do: the name is cut to fit instead of widening the column.
    setMinimumWidth(40);
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Keeping its space while hidden stops the row from shifting when a PDF appears or goes.
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
    hide();
}

void CurrentFileLabel::setPath(const QString& path) {
    // The same path again does no work and leaves the tooltip and visibility as they are.
    if (path == path_) {
        return;
    }
    path_ = path;
    const QFileInfo info(path);
    name_ = path.isEmpty() ? QString() : info.fileName();
    setToolTip(path.isEmpty() ? QString() : QDir::toNativeSeparators(info.absolutePath()));
    showName();
    setVisible(!path.isEmpty());
}

void CurrentFileLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    showName();
}

void CurrentFileLabel::showName() {
    if (name_.isEmpty()) {
        setText(QString());
        return;
    }
    const QString full = QStringLiteral("📄 ") + name_;
    // Cut to at least 40 px, the minimum width set in the constructor, even while the label is
    // narrower.
    setText(fontMetrics().elidedText(full, Qt::ElideMiddle, std::max(width(), 40)));
}

}  // namespace quillory::screen
