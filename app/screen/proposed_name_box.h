#pragma once
// "✨ 提案ファイル名" and the name the receipt will be filed under, selectable.

#include <QFrame>

class QLabel;

namespace quillory::screen {

class ProposedNameBox : public QFrame {
    Q_OBJECT
public:
    explicit ProposedNameBox(QWidget* parent);
    void show(const QString& fileName);
    QString fileName() const;

private:
    QLabel* name_;
};

}  // namespace quillory::screen
