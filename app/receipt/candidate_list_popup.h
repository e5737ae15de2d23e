#pragma once
// The candidates that did not fit as chips, in a list that pops up under the "more" button.

#include <QListWidget>

namespace quillory::screen {

class CandidateListPopup : public QListWidget {
    Q_OBJECT
public:
    // Lists `candidates` in their order; `selected` starts as the current item when present.
    CandidateListPopup(const QStringList& candidates, const QString& selected, QWidget* parent);

    // Shows the list below `anchor`, inside the screen, with the keyboard in it.
    void popUpBelow(QWidget* anchor);

Q_SIGNALS:
    void chosen(const QString& candidate);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void choose(QListWidgetItem* item);

    bool done_ = false;
};

}  // namespace quillory::screen
