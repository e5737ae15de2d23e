#pragma once
// The name of the PDF on screen, cut in the middle when it is too long; its folder in the
// tooltip. Hidden while there is no PDF.

#include <QLabel>

namespace quillory::screen {

class CurrentFileLabel : public QLabel {
    Q_OBJECT
public:
    explicit CurrentFileLabel(QWidget* parent = nullptr);

    // Shows the file at `path`; "" hides the label.
    void setPath(const QString& path);
    // The whole name, however it is cut on screen.
    const QString& fileName() const { return name_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showName();

    QString path_;
    QString name_;
};

}  // namespace quillory::screen
