#include "ocr_engine.h"

#include <omp.h>
#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>

#include <string>
#include <vector>

namespace quillory::ocr {

namespace {

// What Tesseract's per-word callback sees: the monitor it updates and where to publish it.
struct WordWatch {
    const tesseract::ETEXT_DESC* monitor;
    const CancelFlag* cancel;
    std::atomic<int>* progress;
};

// Tesseract asks the monitor once per recognised word (not during layout analysis).
bool cancelRequested(void* watch, int /*words*/) {
    const auto* w = static_cast<const WordWatch*>(watch);
    w->progress->store(w->monitor->progress, std::memory_order_relaxed);
    return w->cancel != nullptr && w->cancel->isCancelled();
}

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

QString languagePackage(const QString& language) {
    return QStringLiteral("tesseract-ocr-") + language.toLower().replace(u'_', u'-');
}

MissingLanguageError::MissingLanguageError(const QStringList& missing, const QString& dataPath)
    : EngineError(messageFor(missing, dataPath)), missing_(missing) {}

void limitOpenMpInThisThread() {
    omp_set_max_active_levels(0);
}

OcrEngine::OcrEngine(const EngineSettings& settings)
    : api_(std::make_unique<tesseract::TessBaseAPI>()) {
    const QString languages =
        settings.languages.isEmpty() ? defaultLanguages() : settings.languages;
    // Tesseract's own messages ("Error opening data file …") would go to stderr; the error
    // thrown below says the same in the app's words.
    api_->SetVariable("debug_file", "/dev/null");
    const QByteArray dataPath = settings.dataPath.toLocal8Bit();
    const QByteArray languageList = languages.toUtf8();
    const int status = api_->Init(dataPath.isEmpty() ? nullptr : dataPath.constData(),
                                  languageList.constData(), tesseract::OEM_LSTM_ONLY);
    const QString usedPath = QString::fromLocal8Bit(api_->GetDatapath());
    const QStringList loaded = loadedLanguages();
    QStringList missing;
    for (const QString& language : splitLanguages(languages)) {
        if (status != 0 || !loaded.contains(language)) {
            missing << language;
        }
    }
    if (!missing.isEmpty()) {
        throw MissingLanguageError(missing, usedPath.isEmpty() ? settings.dataPath : usedPath);
    }
    api_->SetPageSegMode(tesseract::PSM_SINGLE_COLUMN);
}

OcrEngine::~OcrEngine() {
    api_->End();
}

QStringList OcrEngine::loadedLanguages() const {
    std::vector<std::string> languages;
    api_->GetLoadedLanguagesAsVector(&languages);
    QStringList names;
    for (const std::string& language : languages) {
        names << QString::fromStdString(language);
    }
    return names;
}

std::optional<QString> OcrEngine::recognise(const QImage& image, int dpi, const CancelFlag* cancel,
                                            PageLayout layout) {
    if (cancel != nullptr && cancel->isCancelled()) {
        return std::nullopt;
    }
    limitOpenMpInThisThread();
    const QImage grey = image.format() == QImage::Format_Grayscale8
                            ? image
                            : image.convertToFormat(QImage::Format_Grayscale8);
    api_->SetImage(grey.constBits(), grey.width(), grey.height(), 1,
                   static_cast<int>(grey.bytesPerLine()));
    api_->SetSourceResolution(dpi);
    api_->SetPageSegMode(layout == PageLayout::SingleBlock ? tesseract::PSM_SINGLE_BLOCK
                                                           : tesseract::PSM_SINGLE_COLUMN);
    tesseract::ETEXT_DESC monitor;
    progress_.store(0, std::memory_order_relaxed);
    WordWatch watch{&monitor, cancel, &progress_};
    monitor.cancel = &cancelRequested;
    monitor.cancel_this = &watch;
    const int status = api_->Recognize(&monitor);
    std::optional<QString> text;
    if (cancel == nullptr || !cancel->isCancelled()) {
        if (status != 0) {
            api_->Clear();
            throw EngineError(QStringLiteral("文字認識に失敗しました"));
        }
        const std::unique_ptr<char[]> utf8(api_->GetUTF8Text());
        text = utf8 ? QString::fromUtf8(utf8.get()) : QString();
    }
    api_->Clear();
    return text;
}

OcrEngine& engineForThisThread() {
    thread_local std::unique_ptr<OcrEngine> engine;
    if (!engine) {
        limitOpenMpInThisThread();
        engine = std::make_unique<OcrEngine>();
    }
    return *engine;
}

}  // namespace quillory::ocr
