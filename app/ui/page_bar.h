#pragma once
// The bar at the top of a page pushed over the receipt screen: a back button, the page's title,
// and room at the end for what the page adds (a status line).

#include <QWidget>

class QHBoxLayout;
class QToolButton;

namespace quillory::ui {

class PageBar : public QWidget {
    Q_OBJECT
public:
    PageBar(const QString& title, QWidget* parent);

    QToolButton* backButton() const { return back_; }
    // Adds `widget` after the title, at the bar's end.
    void addTrailing(QWidget* widget);

private:
    QToolButton* back_;
    QHBoxLayout* layout_;
};

}  // namespace quillory::ui
