#pragma once
// Lets the window manager's close button close the main window while a dialog over it is open.

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QWidget>
#include <cstdint>

namespace quillory::host {

// Qt drops a close request for a window that a modal dialog blocks. On X11 this filter sees the
// request (WM_DELETE_WINDOW) first and closes the window itself, so the app can be left at any
// time, prompts and file dialogs included. Other platforms: it does nothing.
class CloseRequestFilter : public QAbstractNativeEventFilter {
public:
    explicit CloseRequestFilter(QWidget* window);
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    QPointer<QWidget> window_;
    std::uint32_t protocolsAtom_ = 0;
    std::uint32_t deleteAtom_ = 0;
};

}  // namespace quillory::host
