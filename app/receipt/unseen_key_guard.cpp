#include "unseen_key_guard.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace quillory::screen {

UnseenKeyGuard::UnseenKeyGuard(QWidget* dialog) : QObject(dialog) {
    dialog->installEventFilter(this);
    // Keys go to the widget with the focus, which is one of the buttons.
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        button->installEventFilter(this);
    }
}

bool UnseenKeyGuard::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Show:
            if (watched == parent() && !timing_) {
                timing_ = true;
                QTimer::singleShot(kSettleTime, this, [this] { settled_ = true; });
            }
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride: {
            const auto* key = static_cast<const QKeyEvent*>(event);
            // A held key repeats into the dialog: never an answer, however late.
            if (key->isAutoRepeat() || (!settled_ && key->key() != Qt::Key_Escape)) {
                // Accepting the override keeps shortcuts from taking the key instead.
                event->accept();
                return true;
            }
            break;
        }
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace quillory::screen
