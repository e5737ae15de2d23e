#pragma once
// Shows one message bar at a time, floating at the bottom of the widget it is attached to.

#include "message_bar.h"

#include <QFrame>
#include <QPointer>
#include <QTimer>

class QLabel;
class QPushButton;
class QToolButton;

namespace quillory::ui {

class MessageBarHost : public QFrame {
    Q_OBJECT
public:
    explicit MessageBarHost(QWidget* parent);

    // Replaces the bar showing, if any.
    void show(MessageBar bar);
    void dismiss();
    // A bar showing that stays until dismissed goes after `after` from now, as other bars do;
    // for when another page comes up under it.
    void timeOutIfKept(std::chrono::milliseconds after);

    QString text() const;
    QString detail() const;
    MessageBar::Kind kind() const { return bar_.kind; }
    bool isShowing() const { return isVisible(); }
    QPushButton* actionButton() const { return action_; }
    QPushButton* secondActionButton() const { return secondAction_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    void runAction(const std::function<void()>& action);

    MessageBar bar_;
    QLabel* icon_ = nullptr;
    QLabel* text_ = nullptr;
    QLabel* detail_ = nullptr;
    QPushButton* action_ = nullptr;
    QPushButton* secondAction_ = nullptr;
    QToolButton* close_ = nullptr;
    QTimer timer_;
};

}  // namespace quillory::ui
