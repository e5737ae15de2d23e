#pragma once
// "✨ 提案ファイル名" and the name the receipt will be filed under, selectable. Its place in the
// column is kept while it is hidden, so the form below never moves when it appears.

#include <QFrame>

class QLineEdit;

namespace quillory::screen {

class ProposedNameBox : public QFrame {
    Q_OBJECT
public:
    explicit ProposedNameBox(QWidget* parent);
    void show(const QString& fileName);
    QString fileName() const;
    QLineEdit* nameField() const { return name_; }

private:
    QLineEdit* name_;
};

}  // namespace quillory::screen
