/*
 * Wraps one Tesseract API, reached only through tesseractLibrary's functions. The constructor
 * loads the languages and throws MissingLanguageError naming those that didn't load. recognise
 * converts the image to 8-bit grey and runs recognition with a monitor whose per-word callback
 * publishes progress and polls cancellation, then frees the page data. engineForThisThread keeps
 * one engine per thread, with OpenMP limited first.
 */
#include "ocr_engine.h"

#include "tesseract_library.h"

#include <tesseract/ocrclass.h>

namespace quillory::ocr {

namespace {

// What Tesseract's per-word callback sees: the monitor it updates and where to publish it.
struct WordWatch {
    // All three point into recognise's frame, so they are valid only during its recognize call.
    const tesseract::ETEXT_DESC* monitor;
    const RecognitionCancel* cancel;
    std::atomic<int>* progress;
};

// Tesseract asks the monitor once per recognised word (not during layout analysis).
bool cancelRequested(void* watch, int /*words*/) {
    // Relaxed ordering suffices: the progress value is only read for display.
    const auto* w = static_cast<const WordWatch*>(watch);
    w->progress->store(w->monitor->progress, std::memory_order_relaxed);
    return w->cancel != nullptr && w->cancel->isCancelled();
}

// Empty pieces are dropped: "jpn++eng" gives jpn and eng.
QStringList splitLanguages(const QString& languages) {
    return languages.split(u'+', Qt::SkipEmptyParts);
}

QString messageFor(const QStringList& missing, const QString& dataPath) {
    QStringList packages;
    for (const QString& language : missing) {
        packages << languagePackage(language);
    }
    return QStringLiteral(
               "文字認識の言語データがありません: %1 (パッケージ %2 をインストール"
               "してください。データの場所: %3)")
        .arg(missing.join(QStringLiteral(", ")), packages.join(u' '), dataPath);
}

}  // namespace

QString defaultLanguages() {
    return QStringLiteral("jpn+eng");
}

// "chi_sim" becomes "tesseract-ocr-chi-sim".
QString languagePackage(const QString& language) {
    return QStringLiteral("tesseract-ocr-") + language.toLower().replace(u'_', u'-');
}

MissingLanguageError::MissingLanguageError(const QStringList& missing, const QString& dataPath)
    : EngineError(messageFor(missing, dataPath)), missing_(missing) {}

void limitOpenMpInThisThread() {
    tesseractLibrary().ompSetMaxActiveLevels(0);
}

// The API is ended before it is destroyed.
void OcrEngine::ApiRelease::operator()(tesseract::TessBaseAPI* api) const {
    const TesseractLibrary& library = tesseractLibrary();
    library.end(api);
    library.destroy(api);
}

OcrEngine::OcrEngine(const EngineSettings& settings) : api_(tesseractLibrary().create()) {
    const TesseractLibrary& library = tesseractLibrary();
    const QString languages =
        settings.languages.isEmpty() ? defaultLanguages() : settings.languages;
    // Tesseract's own messages ("Error opening data file …") would go to stderr; the error
    // thrown below says the same in the app's words.
    library.setVariable(api_.get(), "debug_file", "/dev/null");
    // The byte arrays stay alive through init, which receives their raw pointers; an empty path
    // passes nullptr so Tesseract picks its own location.
    const QByteArray dataPath = settings.dataPath.toLocal8Bit();
    const QByteArray languageList = languages.toUtf8();
    const int status = library.init(api_.get(), dataPath.isEmpty() ? nullptr : dataPath.constData(),
                                    languageList.constData(), tesseract::OEM_LSTM_ONLY);
    const QString usedPath = QString::fromLocal8Bit(library.dataPath(api_.get()));
    const QStringList loaded = loadedLanguages();
    QStringList missing;
    for (const QString& language : splitLanguages(languages)) {
        // A failed init marks every requested language missing; otherwise "jpn+eng" with only eng
        // loaded gives missing = jpn.
        if (status != 0 || !loaded.contains(language)) {
            missing << language;
        }
    }
    if (!missing.isEmpty()) {
        throw MissingLanguageError(missing, usedPath.isEmpty() ? settings.dataPath : usedPath);
    }
    library.setPageSegMode(api_.get(), tesseract::PSM_SINGLE_COLUMN);
}

OcrEngine::~OcrEngine() = default;

QStringList OcrEngine::loadedLanguages() const {
    const TesseractLibrary& library = tesseractLibrary();
    char** languages = library.loadedLanguages(api_.get());
    QStringList names;
    for (char** language = languages; language != nullptr && *language != nullptr; ++language) {
        names << QString::fromUtf8(*language);
    }
    if (languages != nullptr) {
        library.deleteTextArray(languages);
    }
    return names;
}

std::optional<QString> OcrEngine::recognise(const QImage& image, int dpi,
                                            const RecognitionCancel* cancel, PageLayout layout) {
    // A cancel raised beforehand returns without touching Tesseract.
    if (cancel != nullptr && cancel->isCancelled()) {
        return std::nullopt;
    }
    limitOpenMpInThisThread();
    const TesseractLibrary& library = tesseractLibrary();
    const QImage grey = image.format() == QImage::Format_Grayscale8
                            ? image
                            : image.convertToFormat(QImage::Format_Grayscale8);
    // setImage gets a pointer into grey's bits, and grey lives until clear at the end of this
    // call.
    library.setImage(api_.get(), grey.constBits(), grey.width(), grey.height(), 1,
                     static_cast<int>(grey.bytesPerLine()));
    library.setSourceResolution(api_.get(), dpi);
    // The mode is set on every call because an earlier call may have left the other layout in
    // place.
    library.setPageSegMode(api_.get(), layout == PageLayout::SingleBlock
                                           ? tesseract::PSM_SINGLE_BLOCK
                                           : tesseract::PSM_SINGLE_COLUMN);
    tesseract::ETEXT_DESC monitor;
    // Reset so a reader doesn't see the previous page's value.
    progress_.store(0, std::memory_order_relaxed);
    WordWatch watch{&monitor, cancel, &progress_};
    monitor.cancel = &cancelRequested;
    monitor.cancel_this = &watch;
    const int status = library.recognize(api_.get(), &monitor);
    std::optional<QString> text;
    // A cancel raised at any point, even after recognize finished, discards the status and the
    // text and yields nullopt.
    if (cancel == nullptr || !cancel->isCancelled()) {
        if (status != 0) {
            // The page data is cleared before throwing, so a failed page is not kept in memory.
            library.clear(api_.get());
            throw EngineError(QStringLiteral("文字認識に失敗しました"));
        }
        char* utf8 = library.utf8Text(api_.get());
        text = utf8 != nullptr ? QString::fromUtf8(utf8) : QString();
        library.deleteText(utf8);
    }
    library.clear(api_.get());
    return text;
}

OcrEngine& engineForThisThread() {
    // When the constructor throws, `engine` stays null, so the next call on this thread tries
    // again.
    thread_local std::unique_ptr<OcrEngine> engine;
    if (!engine) {
        limitOpenMpInThisThread();
        engine = std::make_unique<OcrEngine>();
    }
    return *engine;
}

}  // namespace quillory::ocr
