#pragma once
// The one window: 1400 × 900, at least 1000 × 700, centred on its screen.

#include "platform/platform.h"

#include <QMainWindow>
#include <memory>

namespace quillory::host {

class CloseRequestFilter;

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Creates the Linux services into `platform` (which must outlive this window), then puts
    // the app into the window. Throws platform::Error, before the app is put in, when a service
    // can't start.
    void start(platform::Platform& platform, const QString& preferencesPath);

private:
    std::unique_ptr<CloseRequestFilter> closeRequests_;
};

}  // namespace quillory::host
