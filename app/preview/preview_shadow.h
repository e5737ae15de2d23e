#pragma once
// The soft shadow under the floating preview panel. It is a sibling placed just below the
// panel, because a widget cannot draw outside its own rectangle.

#include <QRectF>
#include <QWidget>

namespace quillory::preview {

class PreviewShadow : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSpread = 12;

    explicit PreviewShadow(QWidget* parent);
    // Places the shadow around `panel` (in the parent's coordinates).
    void follow(const QRect& panel);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace quillory::preview
