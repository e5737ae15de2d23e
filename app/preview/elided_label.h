#pragma once
// A one-line text that ends in an ellipsis when it does not fit.

#include <QString>
#include <QWidget>

namespace quillory::preview {

class ElidedLabel : public QWidget {
    Q_OBJECT

public:
    explicit ElidedLabel(QString text, QWidget* parent = nullptr);

    QString text() const { return text_; }
    // The text as drawn at the current width.
    QString shownText() const;
    bool isElided() const { return shownText() != text_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

}  // namespace quillory::preview
