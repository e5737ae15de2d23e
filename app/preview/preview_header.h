#pragma once
// The preview panel's dark header: drag handle, title, fit-page and close buttons. Dragging
// it reports each pointer movement.

#include "preview/pointer_drag.h"

#include <QPointF>
#include <QWidget>

class QToolButton;

namespace quillory::preview {

class ElidedLabel;

class PreviewHeader : public QWidget {
    Q_OBJECT

public:
    static constexpr int kHeight = 36;

    explicit PreviewHeader(QWidget* parent = nullptr);

    static QString title();
    // The whole title while it is cut short, shown as the header's tooltip; empty otherwise.
    QString titleToolTip() const;
    ElidedLabel* titleLabel() const { return title_; }
    QToolButton* fitPageButton() const { return fitPage_; }
    QToolButton* closeButton() const { return close_; }

Q_SIGNALS:
    void dragged(QPointF delta);
    void fitPageClicked();
    void closeClicked();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ElidedLabel* title_;
    QToolButton* fitPage_;
    QToolButton* close_;
    PointerDrag drag_;
};

}  // namespace quillory::preview
