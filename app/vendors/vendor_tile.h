#pragma once
// One clickable row of the vendor picker: a vendor name in the Courier face and an optional
// widget at its end.

#include <QFrame>

class QLabel;

namespace quillory::vendors {

class VendorTile : public QFrame {
    Q_OBJECT
public:
    enum class Kind { Favorite, History, BuiltIn, AddRow };

    VendorTile(Kind kind, const QString& text, QWidget* parent);

    Kind kind() const { return kind_; }
    QString text() const;
    QLabel* label() const { return label_; }
    // Takes `widget` at the row's end.
    void setTrailing(QWidget* widget);
    void setLeading(QWidget* widget);

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(class QPaintEvent* event) override;
    void enterEvent(class QEnterEvent* event) override;
    void leaveEvent(class QEvent* event) override;
    void mousePressEvent(class QMouseEvent* event) override;
    void mouseReleaseEvent(class QMouseEvent* event) override;

private:
    Kind kind_;
    QLabel* label_;
    bool pressed_ = false;
};

}  // namespace quillory::vendors
