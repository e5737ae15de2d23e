#pragma once
// One list of candidate chips (dates or amounts): as many chips as fit into a few rows, the
// selected one filled, and a "ほか N 件" button that lists the rest.

#include "candidate_list_popup.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QPushButton;

namespace quillory::ui {
class FlowLayout;
}  // namespace quillory::ui

namespace quillory::screen {

class CandidateChip;

class CandidateChips : public QWidget {
    Q_OBJECT
public:
    explicit CandidateChips(QWidget* parent);

    // Shows `candidates` with `selected` marked. Chips are rebuilt only when the list changes
    // or fits differently, so a chip keeps its focus when it is chosen.
    void show(const QStringList& candidates, const QString& selected);
    void setMaxRows(int rows);

    // The widgets that take focus, in order: the chips, then the "more" button when shown.
    QList<QWidget*> focusOrder() const;
    QPushButton* moreButton() const { return more_; }
    // The list opened by the "more" button, while it is open.
    CandidateListPopup* openList() const { return list_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void chosen(const QString& candidate);
    // The chips were rebuilt: the focus order must be set again.
    void rebuilt();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int moreWidth() const;
    qsizetype fittingCount(int width) const;
    void rebuild();
    void openRest();

    ui::FlowLayout* flow_;
    QPushButton* more_;
    QList<CandidateChip*> chips_;
    QStringList candidates_;
    QString selected_;
    int maxRows_ = 1;
    qsizetype shownCount_ = -1;
    QPointer<CandidateListPopup> list_;
};

}  // namespace quillory::screen
