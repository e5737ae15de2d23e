#pragma once
// The preview panel's dark header: drag handle, title, fit-page and close buttons. Dragging
// it reports each pointer movement.

#include "preview/drag_surface.h"

class QToolButton;

namespace quillory::preview {

class ElidedLabel;

class PreviewHeader : public DragSurface {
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
    void fitPageClicked();
    void closeClicked();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dragStarted() override;
    void dragEnded() override;

private:
    ElidedLabel* title_;
    QToolButton* fitPage_;
    QToolButton* close_;
};

}  // namespace quillory::preview
