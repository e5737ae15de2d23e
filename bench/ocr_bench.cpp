// quillory-bench-ocr MODE ...: measures the OCR of scanned receipts.
//   scan SOURCE.pdf OUT.pdf DPI      renders every page of SOURCE at DPI into an image-only PDF
//   receipt OUT.pdf PAGES [a4]       the tests' A6 receipt (a text PDF) of PAGES pages, or the
//                                    same receipt on A4 paper
//   small OUT.pdf POINTS             a till receipt's lines in POINTS-point type on A4 (text PDF)
//   pages SCAN.pdf DPI [SOURCE.pdf]  per page, on this thread: render and recognition times;
//                                    with SOURCE, the share of characters equal to its text
//   cancel SCAN.pdf DPI              how long a recognition takes to stop once cancelled
//   app SCAN.pdf [SHOT.png]          the receipt screen (offscreen) reads SCAN: time, result
//                                    and the process's peak resident memory; SHOT gets a
//                                    picture of the window with the result
#include "filing/posix_file_system.h"
#include "ocr/ocr_engine.h"
#include "ocr/ocr_text_repair.h"
#include "ocr/pdf_recognition.h"
#include "pdf_fixtures.h"
#include "platform/platform.h"
#include "platform/preference_keys.h"
#include "receipt/receipt_screen.h"
#include "receipt/receipt_screen_state.h"
#include "receipt_pdf.h"
#include "scanned_pdf.h"
#include "services/service_registry.h"
#include "shell/app_root.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPdfDocument>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <thread>
#include <vector>

namespace {

using quillory::ocr::PdfPages;
using quillory::ocr::RecognitionCancel;

// Reads the whole file or ends the process with exit status 1, so the modes need no error path for
// an unreadable input.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        std::exit(1);
    }
    return file.readAll();
}

// NFKC without any white space: what "characters equal after removing blanks" compares.
QString comparable(const QString& text) {
    // NFKC folds compatibility forms such as full-width digits into their plain forms, so "１２３"
    // and "123" compare equal. White space of every kind, line breaks included, is dropped.
    QString out;
    for (const QChar c : text.normalized(QString::NormalizationForm_KC)) {
        if (!c.isSpace()) {
            out += c;
        }
    }
    return out;
}

// 1 - edit distance / source length, at least 0.
double accuracy(const QString& recognised, const QString& source) {
    const QString a = comparable(recognised);
    const QString b = comparable(source);
    // An empty source scores 1 only when the recognition is empty too. This branch also keeps the
    // division below from dividing by zero.
    if (b.isEmpty()) {
        return a.isEmpty() ? 1.0 : 0.0;
    }
    // Levenshtein distance computed one source character per row, keeping just two rows of
    // a.size()+1 entries. The first row is the cost of deleting i recognised characters. Example:
    // recognised "abd" against source "abcd" gives distance 1, so accuracy is 1 - 1/4 = 0.75.
    std::vector<int> previous(size_t(a.size()) + 1);
    std::vector<int> current(previous.size());
    for (size_t i = 0; i < previous.size(); ++i) {
        previous[i] = int(i);
    }
    for (qsizetype j = 1; j <= b.size(); ++j) {
        current[0] = int(j);
        for (qsizetype i = 1; i <= a.size(); ++i) {
            // The three candidates are a deletion (previous[i]+1), an insertion (current[i-1]+1)
            // and a substitution, which is free when the characters match.
            const int substitute = previous[size_t(i - 1)] + (a[i - 1] == b[j - 1] ? 0 : 1);
            current[size_t(i)] =
                std::min({previous[size_t(i)] + 1, current[size_t(i - 1)] + 1, substitute});
        }
        // After the swap, previous holds the finished row j. After the last row, previous.back()
        // is the distance between the whole strings.
        std::swap(previous, current);
    }
    // The distance can exceed the source length. Recognised "xxxxxx" against source "ab" is 6
    // edits, giving 1 - 6/2 = -2, which is clamped to 0.
    return std::max(0.0, 1.0 - double(previous.back()) / double(b.size()));
}

// CPU time of the calling thread in milliseconds: on a busy machine it shows the work done
// where the wall clock shows the waiting too.
double threadCpuMs() {
    timespec now{};
    // CLOCK_THREAD_CPUTIME_ID counts only the calling thread's CPU time, so work done on any other
    // thread is not included.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

QString peakMemory() {
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return QString::fromLatin1(line.mid(6).trimmed());
        }
    }
    return QStringLiteral("?");
}

int scanMode(const QStringList& args) {
    // DPI is parsed with toInt; a non-numeric value gives 0.
    quillory::test::writeScanOf(args.value(0), args.value(1), args.value(2).toInt());
    return 0;
}

int pagesMode(const QStringList& args) {
    const QByteArray bytes = fileBytes(args.value(0));
    const int dpi = args.value(1).toInt();
    QPdfDocument source;
    // SOURCE is optional. Without it, only timings are printed and no accuracy is computed.
    const bool withSource = !args.value(2).isEmpty();
    if (withSource) {
        source.load(args.value(2));
    }
    QElapsedTimer clock;
    clock.start();
    // The first figure is the time to obtain this thread's engine, printed with its loaded
    // languages joined by '+'.
    quillory::ocr::OcrEngine& engine = quillory::ocr::engineForThisThread();
    std::printf("engine start: %lld ms (%s)\n", static_cast<long long>(clock.elapsed()),
                qPrintable(engine.loadedLanguages().join(u'+')));
    PdfPages pages(bytes, QString());
    double renderTotal = 0;
    double recogniseTotal = 0;
    double cpuTotal = 0;
    double rawTotal = 0;
    double repairedTotal = 0;
    for (int page = 0; page < pages.pageCount(); ++page) {
        // The CPU start is taken before rendering, so cpuMs covers both rendering and recognition,
        // matching the wall-clock total it is printed beside.
        const double cpuStart = threadCpuMs();
        clock.restart();
        const QImage image = pages.renderGrey(page, dpi);
        const double renderMs = double(clock.nsecsElapsed()) / 1e6;
        clock.restart();
        // A recognition that returns no value counts as empty text, which scores 0 against a
        // non-empty source.
        const QString text = engine.recognise(image, dpi).value_or(QString());
        const double recogniseMs = double(clock.nsecsElapsed()) / 1e6;
        const double cpuMs = threadCpuMs() - cpuStart;
        renderTotal += renderMs;
        recogniseTotal += recogniseMs;
        cpuTotal += cpuMs;
        std::printf(
            "page %d (%dx%d): render %.0f ms, recognition %.0f ms, total %.0f ms"
            " (thread CPU %.0f ms)",
            page + 1, image.width(), image.height(), renderMs, recogniseMs, renderMs + recogniseMs,
            cpuMs);
        if (withSource) {
            // Page N of the scan is compared with page N of SOURCE, so both documents must have
            // the same pages in the same order.
            const QString expected = source.getAllText(page).text();
            const double raw = accuracy(text, expected);
            // Each page is scored twice, raw and after repairOcrText, to show what the repair
            // changes.
            const double repaired = accuracy(quillory::ocr::repairOcrText(text), expected);
            rawTotal += raw;
            repairedTotal += repaired;
            std::printf(", characters equal %.1f %% (repaired %.1f %%)", raw * 100, repaired * 100);
        }
        std::printf("\n");
    }
    // At least 1, so a document with no pages prints means of 0 instead of dividing by zero.
    const int count = std::max(1, pages.pageCount());
    std::printf("mean at %d dpi: render %.0f ms, recognition %.0f ms, total %.0f ms per page", dpi,
                renderTotal / count, recogniseTotal / count,
                (renderTotal + recogniseTotal) / count);
    if (withSource) {
        std::printf("; characters equal %.1f %% (repaired %.1f %%)", rawTotal / count * 100,
                    repairedTotal / count * 100);
    }
    std::printf("\n");
    return 0;
}

int cancelMode(const QStringList& args) {
    const QByteArray bytes = fileBytes(args.value(0));
    const int dpi = args.value(1).toInt();
    PdfPages pages(bytes, QString());
    quillory::ocr::OcrEngine& engine = quillory::ocr::engineForThisThread();
    // Only the first page is used. It is rendered once, outside every timing.
    const QImage image = pages.renderGrey(0, dpi);
    QElapsedTimer clock;
    clock.start();
    // This uncancelled run gives the full time that the cancel points are scaled from.
    engine.recognise(image, dpi);
    const qint64 full = clock.elapsed();
    std::printf("full recognition of page 1: %lld ms\n", static_cast<long long>(full));
    // Each share places the cancel as a fraction of the full run. With a full run of 2000 ms,
    // share 0.25 cancels after 500 ms.
    for (const double share : {0.1, 0.25, 0.5, 0.75, 0.9}) {
        RecognitionCancel cancel;
        QElapsedTimer sinceCancel;
        // The canceller starts sinceCancel right before cancel(), so "stopped" counts from the
        // request to the return of recognise.
        std::thread canceller([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(qint64(double(full) * share)));
            sinceCancel.start();
            cancel.cancel();
        });
        // A value means the recognition ran to completion despite the cancel; no value is reported
        // as cancelled.
        const bool finished = engine.recognise(image, dpi, &cancel).has_value();
        // If recognise returned before the canceller woke, sinceCancel was never started and 0 is
        // reported.
        const qint64 stopped = sinceCancel.isValid() ? sinceCancel.elapsed() : 0;
        // Joined only after recognise returns; the canceller keeps sleeping until its time even
        // when recognition finished first.
        canceller.join();
        std::printf("cancel at %2.0f %%: %s, stopped %lld ms after the cancel\n", share * 100,
                    finished ? "finished anyway" : "cancelled", static_cast<long long>(stopped));
    }
    return 0;
}

int appMode(const QStringList& args, QApplication& app) {
    const QString path = args.value(0);
    // The temporary directory holds the settings file and is also written as the save directory.
    // It lives until the mode returns.
    QTemporaryDir config;
    quillory::platform::Platform platform;
    quillory::host::registerServices(
        platform,
        quillory::host::linuxServices(nullptr, config.filePath(QStringLiteral("q.conf"))));
    // Waits for the preference write to complete before the screen is constructed.
    QCoro::waitFor(platform.preferences->write(quillory::platform::preference_keys::saveDirectory(),
                                               config.path()));
    quillory::screen::AppRoot screen(platform,
                                     std::make_shared<quillory::filing::PosixFileSystem>());
    screen.resize(1400, 900);
    screen.show();
    quillory::screen::ReceiptScreenState& state = screen.home().state();
    QTimer::singleShot(300, &app, [] {});
    // 300 ms of events let the window show and settle before the baseline memory is read.
    QEventLoop settle;
    QTimer::singleShot(300, &settle, &QEventLoop::quit);
    settle.exec();
    const QString before = peakMemory();
    QEventLoop loop;
    bool reading = false;
    QStringList progress;
    // While reading, each loading text that differs from the last recorded one is kept as
    // progress. The first change with loading off ends the loop and clears the flag, so later
    // changes are ignored.
    QObject::connect(&state, &quillory::screen::ReceiptScreenState::changed, &loop, [&] {
        if (reading && state.isLoading() &&
            progress.value(progress.size() - 1) != state.extractedText()) {
            progress << state.extractedText();
        }
        if (reading && !state.isLoading()) {
            reading = false;
            loop.quit();
        }
    });
    QElapsedTimer clock;
    clock.start();
    // The flag is set before dropFiles so that changes emitted during the drop are already
    // counted.
    reading = true;
    state.dropFiles({path});
    loop.exec();
    std::printf("read in %lld ms; shown while reading: %s\n",
                static_cast<long long>(clock.elapsed()),
                qPrintable(progress.join(QStringLiteral(" | "))));
    std::printf("recognised: %s; date %s, amount %s, vendor %s\n",
                state.textIsRecognised() ? "yes" : "no", qPrintable(state.draft().date()),
                qPrintable(state.draft().amount()), qPrintable(state.draft().vendor()));
    std::printf("peak resident memory: before the read %s, after %s\n", qPrintable(before),
                qPrintable(peakMemory()));
    // SHOT is optional. When given, 500 ms more of events let the result be painted before the
    // grab.
    if (!args.value(1).isEmpty()) {
        QEventLoop drawn;
        QTimer::singleShot(500, &drawn, &QEventLoop::quit);
        drawn.exec();
        screen.grab().save(args.value(1));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // The first argument selects the mode; args holds only what follows it.
    const QStringList args = app.arguments().mid(2);
    const QString mode = app.arguments().value(1);
    // Each mode runs only with its expected argument count. A wrong count falls through to the
    // usage line.
    if (mode == QStringLiteral("scan") && args.size() == 3) {
        return scanMode(args);
    }
    if (mode == QStringLiteral("receipt") && args.size() >= 2) {
        // A6 as the tests use it, or the same receipt on A4 paper.
        const QSizeF size =
            args.value(2) == QStringLiteral("a4") ? QSizeF(595, 842) : QSizeF(298, 420);
        // PAGES is parsed with toInt. Any third argument other than "a4" keeps the A6 size,
        // 298x420 points, instead of A4's 595x842.
        quillory::test::writeReceiptPdf(args.value(0), args.value(1).toInt(), size);
        return 0;
    }
    if (mode == QStringLiteral("small") && args.size() == 2) {
        // Fixed lines of a till receipt, with items, tax breakdown, totals and change.
        const QStringList lines = {
            QStringLiteral("ファミリーマート 千代田丸の内店"),
            QStringLiteral("東京都千代田区丸の内1-2-3 TEL 03-1234-5678"),
            QStringLiteral("登録番号 T1234567890123"),
            QStringLiteral("2025年8月1日(金) 12:34 レジ002"),
            QStringLiteral("おにぎり 鮭 ¥160"),
            QStringLiteral("緑茶 500ml ¥128"),
            QStringLiteral("サンドイッチ ミックス ¥358"),
            QStringLiteral("コーヒー M ¥180"),
            QStringLiteral("小計 ¥826"),
            QStringLiteral("(8%対象 ¥646 内消費税 ¥47)"),
            QStringLiteral("(10%対象 ¥180 内消費税 ¥16)"),
            QStringLiteral("合計 ¥826"),
            QStringLiteral("お預り ¥1,000 お釣り ¥174"),
            QStringLiteral("領収書 上記正に領収いたしました"),
        };
        // The lines are joined into a single page text, and POINTS, parsed with toInt, sets the
        // type size.
        quillory::test::writeTextPdf(args.value(0), {lines.join(u'\n')}, args.value(1).toInt());
        return 0;
    }
    if (mode == QStringLiteral("pages") && args.size() >= 2) {
        return pagesMode(args);
    }
    if (mode == QStringLiteral("cancel") && args.size() == 2) {
        return cancelMode(args);
    }
    // App mode takes SCAN and an optional SHOT path.
    if (mode == QStringLiteral("app") && (args.size() == 1 || args.size() == 2)) {
        return appMode(args, app);
    }
    std::fputs(
        "usage: quillory-bench-ocr scan SOURCE.pdf OUT.pdf DPI | receipt OUT.pdf PAGES [a4] | "
        "pages "
        "SCAN.pdf DPI [SOURCE.pdf]"
        " | cancel SCAN.pdf DPI | app SCAN.pdf [SHOT.png]\n",
        stderr);
    // Status 2 marks an unknown mode or a wrong argument count, after the usage line on stderr.
    return 2;
}
