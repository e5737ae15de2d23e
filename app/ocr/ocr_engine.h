#pragma once
// One Tesseract engine: "jpn+eng", LSTM, page segmentation "single column of text of variable
// sizes" (PSM 4). Not thread-safe: each worker thread uses its own (engineForThisThread).

#include "platform/errors.h"
#include "recognition_cancel.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <optional>

namespace tesseract {
class TessBaseAPI;
}

namespace quillory::ocr {

// The languages every engine loads, Japanese first.
QString defaultLanguages();

struct EngineSettings {
    // Tesseract's language list, "+"-separated; empty: defaultLanguages().
    QString languages;
    // The folder holding the .traineddata files; empty: TESSDATA_PREFIX when set, else the
    // system's default (/usr/share/tesseract-ocr/5/tessdata on Debian 12).
    QString dataPath;
};

// The engine could not start. Its message is Japanese and names the cause.
class EngineError : public platform::Error {
public:
    using Error::Error;
};

// A language of the list did not load (Tesseract's Init answers 0 when one of several is
// missing). The message names each missing language and the Debian package that holds it.
class MissingLanguageError : public EngineError {
public:
    MissingLanguageError(const QStringList& missing, const QString& dataPath);
    const QStringList& missingLanguages() const { return missing_; }

private:
    QStringList missing_;
};

// The Debian package that holds Tesseract's data for `language`: "jpn" → "tesseract-ocr-jpn".
QString languagePackage(const QString& language);

// How Tesseract segments a page: one column of text of various sizes (the usual reading of a
// receipt or an invoice), or one uniform block, which reads some till receipts and photos
// whose column analysis goes wrong.
enum class PageLayout { SingleColumn, SingleBlock };

class OcrEngine {
public:
    // Loads the languages; throws MissingLanguageError when one of them is not there.
    explicit OcrEngine(const EngineSettings& settings = {});
    ~OcrEngine();
    OcrEngine(const OcrEngine&) = delete;
    OcrEngine& operator=(const OcrEngine&) = delete;

    // The languages that actually loaded, in Tesseract's order.
    QStringList loadedLanguages() const;

    // The text of `image` (any format; grey 8-bit is used as it is), scanned at `dpi`, as
    // Tesseract's UTF-8 lines; std::nullopt when `cancel` was raised before or during the
    // recognition. Limits OpenMP to one thread in the calling thread first: Debian's Tesseract
    // is several times slower with its parallel loops on. Frees the page's data before
    // returning, so an idle engine holds only its models.
    std::optional<QString> recognise(const QImage& image, int dpi,
                                     const RecognitionCancel* cancel = nullptr,
                                     PageLayout layout = PageLayout::SingleColumn);

    // How far the running (or the last) recognition got through its words, 0 to 100, as
    // Tesseract reports it once per word; readable from any thread.
    int progress() const { return progress_.load(std::memory_order_relaxed); }

private:
    // Ends and deletes the engine through the loaded library.
    struct ApiRelease {
        void operator()(tesseract::TessBaseAPI* api) const;
    };
    std::unique_ptr<tesseract::TessBaseAPI, ApiRelease> api_;
    std::atomic<int> progress_{0};
};

// The calling thread's engine, made with the default settings on its first use and kept
// until the thread ends; a failed start is tried again on the next call. Throws like the
// constructor.
OcrEngine& engineForThisThread();

// Limits OpenMP in the calling thread to one thread (omp_set_max_active_levels(0)). The
// setting belongs to the thread: the same call in another thread changes nothing here. Loads
// Tesseract (and with it OpenMP) first when no engine has yet; throws EngineError when it can't.
void limitOpenMpInThisThread();

}  // namespace quillory::ocr
