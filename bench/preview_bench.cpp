// Shows the preview panel with a receipt made here and prints (a) the time from setting the
// file path to the first rendered page being painted, (b) the UI thread's longest stall while
// zooming and panning. `--grab FILE.png` also saves the window with the panel (and
// FILE-zoomed.png).

#include "preview/pdf_page_view.h"
#include "preview/preview_panel.h"
#include "receipt_pdf.h"
#include "test_preview_model.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

using quillory::preview::PdfPageView;
using quillory::preview::PdfViewerController;
using quillory::preview::PreviewPanel;

// Milliseconds from setting `path` until a paint draws a rendered page.
double firstPaintMs(quillory::test::TestPreviewModel& model, PreviewPanel& panel,
                    const QString& path) {
    QEventLoop loop;
    QElapsedTimer clock;
    double elapsed = -1;
    const auto connection =
        QObject::connect(panel.pageView(), &PdfPageView::pageImagePainted, &loop, [&] {
            if (elapsed < 0) {
                elapsed = double(clock.nsecsElapsed()) / 1e6;
                loop.quit();
            }
        });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    clock.start();
    model.filePath = path;
    panel.refresh();
    loop.exec();
    QObject::disconnect(connection);
    return elapsed;
}

qint64 threadCpuNs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

struct Stall {
    double wallMs = 0;  // longest gap between probe ticks
    double busyMs = 0;  // longest UI-thread CPU time between probe ticks
};

// Drives zoom steps, fits and pans for `durationMs` (none when `drive` is false) while a
// 1 ms timer measures the largest gap between its ticks. The wall-clock gap includes time
// the system gave to other processes; the CPU time is the UI thread's own work.
Stall longestStall(quillory::test::TestPreviewModel& model, PreviewPanel& panel, int durationMs,
                   bool drive) {
    PdfViewerController& controller = model.controller;
    QElapsedTimer clock;
    clock.start();
    qint64 lastTick = clock.nsecsElapsed();
    qint64 lastCpu = threadCpuNs();
    Stall stall;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        const qint64 cpu = threadCpuNs();
        stall.wallMs = std::max(stall.wallMs, double(now - lastTick) / 1e6);
        stall.busyMs = std::max(stall.busyMs, double(cpu - lastCpu) / 1e6);
        lastTick = now;
        lastCpu = cpu;
    });
    int step = 0;
    QTimer driver;
    driver.setTimerType(Qt::PreciseTimer);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        ++step;
        if (step % 40 == 0) {
            if (const auto fit = controller.pageFitMatrix(controller.pageNumber().value_or(1))) {
                controller.goToMatrix(*fit);
            }
        } else if (step % 4 == 0) {
            controller.zoomIn();
        } else {
            const double zoom = controller.currentZoom();
            QTransform moved = controller.matrix();
            const double dx = (step % 8 < 4 ? -25.0 : 25.0) / zoom;
            moved.translate(dx, -15.0 / zoom);
            controller.setMatrix(controller.makeMatrixInSafeRange(moved));
        }
        panel.pageView()->repaint();
    });
    QEventLoop loop;
    QTimer::singleShot(durationMs, &loop, &QEventLoop::quit);
    probe.start(1);
    if (drive) {
        driver.start(16);
    }
    loop.exec();
    return stall;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QString grabPath;
    const QStringList args = QCoreApplication::arguments();
    const qsizetype grabAt = args.indexOf(QStringLiteral("--grab"));
    if (grabAt >= 0 && grabAt + 1 < args.size()) {
        grabPath = args.at(grabAt + 1);
    }

    QTemporaryDir dir;
    const QString receipt = dir.filePath(QStringLiteral("receipt.pdf"));
    const QString invoice = dir.filePath(QStringLiteral("invoice.pdf"));
    quillory::test::writeReceiptPdf(receipt);
    quillory::test::writeReceiptPdf(invoice, 2, QSizeF(595, 842));

    QWidget window;
    window.resize(1400, 900);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QLabel(QStringLiteral("  Quillory"), &window);
    bar->setFixedHeight(56);
    bar->setStyleSheet(QStringLiteral("background: #3F51B5; color: white; font-size: 18px;"));
    auto* body = new QWidget(&window);
    body->setStyleSheet(QStringLiteral("background: #FAFAFA;"));
    layout->addWidget(bar);
    layout->addWidget(body, 1);
    window.show();

    quillory::test::TestPreviewModel model;
    PreviewPanel panel(model, body);
    panel.refresh();
    panel.show();

    std::vector<double> firsts;
    for (int i = 0; i < 10; ++i) {
        firsts.push_back(firstPaintMs(model, panel, i % 2 == 0 ? receipt : invoice));
    }
    std::vector<double> sorted = firsts;
    std::sort(sorted.begin(), sorted.end());
    std::printf(
        "first page painted after setting the path: median %.1f ms, max %.1f ms, first %.1f ms "
        "(target <= 150 ms)\n",
        sorted.at(sorted.size() / 2), sorted.back(), firsts.front());

    model.filePath.clear();
    firstPaintMs(model, panel, receipt);
    const Stall idle = longestStall(model, panel, 1000, false);
    const Stall busy = longestStall(model, panel, 3000, true);
    double load[1] = {0};
    getloadavg(load, 1);
    std::printf(
        "longest UI-thread stall while zooming and panning: %.1f ms of UI-thread work, "
        "%.1f ms wall clock (idle baseline %.1f ms wall clock, load average %.1f) "
        "(target < 30 ms)\n",
        busy.busyMs, busy.wallMs, idle.wallMs, load[0]);

    if (!grabPath.isEmpty()) {
        if (const auto fit = model.controller.pageFitMatrix(1)) {
            model.controller.goToMatrix(*fit);
        }
        firstPaintMs(model, panel, invoice);
        model.filePath.clear();
        panel.refresh();
        firstPaintMs(model, panel, receipt);
        QEventLoop settle;
        QTimer::singleShot(300, &settle, &QEventLoop::quit);
        settle.exec();
        if (!window.grab().save(grabPath)) {
            std::fprintf(stderr, "cannot save %s\n", qPrintable(grabPath));
            return 1;
        }
        // The same, zoomed in three steps after the new render has arrived.
        for (int i = 0; i < 3; ++i) {
            model.controller.zoomIn();
        }
        QTimer::singleShot(500, &settle, &QEventLoop::quit);
        settle.exec();
        QString zoomedPath = grabPath;
        zoomedPath.insert(zoomedPath.lastIndexOf(QLatin1Char('.')), QStringLiteral("-zoomed"));
        window.grab().save(zoomedPath);
        // And at the deepest zoom, where only the part in view is rendered.
        for (int i = 0; i < 12; ++i) {
            model.controller.zoomIn();
        }
        QTimer::singleShot(800, &settle, &QEventLoop::quit);
        settle.exec();
        QString deepPath = grabPath;
        deepPath.insert(deepPath.lastIndexOf(QLatin1Char('.')), QStringLiteral("-deep"));
        window.grab().save(deepPath);
    }
    return 0;
}
