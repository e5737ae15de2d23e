// The engine with the system's language data, and the clear error when a language is missing.
#include "ocr/ocr_engine.h"

#include <gtest/gtest.h>
#include <omp.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <thread>

namespace quillory::ocr {
namespace {

// Where Debian's packages put the language data (the engine's default).
QString systemDataPath() {
    // The only-English test links eng.traineddata from this folder, so it needs the English data
    // installed here.
    return QStringLiteral("/usr/share/tesseract-ocr/5/tessdata");
}

// Sets TESSDATA_PREFIX for the life of the object.
class ScopedDataPrefix {
public:
    // Whether the variable was set is saved apart from its value. The destructor then puts back a
    // variable that was set but empty, and removes it only when it was unset before.
    explicit ScopedDataPrefix(const QString& path)
        : had_(qEnvironmentVariableIsSet("TESSDATA_PREFIX")), old_(qgetenv("TESSDATA_PREFIX")) {
        qputenv("TESSDATA_PREFIX", QFile::encodeName(path));
    }
    ~ScopedDataPrefix() {
        if (had_) {
            qputenv("TESSDATA_PREFIX", old_);
        } else {
            qunsetenv("TESSDATA_PREFIX");
        }
    }

private:
    bool had_;
    QByteArray old_;
};

// The comparison is of a QStringList, so the order matters as well: jpn first, then eng.
TEST(OcrEngine, start_loadsJapaneseAndEnglish) {
    const OcrEngine engine;
    EXPECT_EQ(engine.loadedLanguages(),
              (QStringList{QStringLiteral("jpn"), QStringLiteral("eng")}));
}

TEST(OcrEngine, emptyDataFolder_isAClearErrorNamingEveryPackage) {
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    try {
        // The folder passed here must be named in the error message, along with the missing
        // languages in the order jpn, eng.
        OcrEngine engine({QString(), empty.path()});
        FAIL() << "the engine started without language data";
    } catch (const MissingLanguageError& error) {
        EXPECT_EQ(error.missingLanguages(),
                  (QStringList{QStringLiteral("jpn"), QStringLiteral("eng")}));
        const QString message = QString::fromUtf8(error.what());
        EXPECT_TRUE(
            message.startsWith(QStringLiteral("文字認識の言語データがありません: jpn, eng")))
            << error.what();
        // Package names are listed space-separated, in the same order as the languages.
        EXPECT_TRUE(message.contains(QStringLiteral("tesseract-ocr-jpn tesseract-ocr-eng")));
        EXPECT_TRUE(message.contains(empty.path()));
    }
}

TEST(OcrEngine, oneLanguageMissing_isReportedThoughTesseractStarts) {
    // Tesseract's Init answers 0 when English loads and Japanese does not.
    QTemporaryDir onlyEnglish;
    ASSERT_TRUE(onlyEnglish.isValid());
    // QFile::link makes a symbolic link on Unix, giving a folder that holds English data only.
    ASSERT_TRUE(QFile::link(systemDataPath() + QStringLiteral("/eng.traineddata"),
                            onlyEnglish.filePath(QStringLiteral("eng.traineddata"))));
    try {
        OcrEngine engine({QString(), onlyEnglish.path()});
        FAIL() << "the engine started without Japanese";
    } catch (const MissingLanguageError& error) {
        EXPECT_EQ(error.missingLanguages(), QStringList{QStringLiteral("jpn")});
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QStringLiteral("tesseract-ocr-jpn")));
        EXPECT_FALSE(QString::fromUtf8(error.what()).contains(QStringLiteral("tesseract-ocr-eng")));
    }
}

TEST(OcrEngine, dataPrefixVariable_overridesTheSystemFolder) {
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    // prefix lives until the end of the test, so the worker thread reads the empty folder, and the
    // old value is restored afterwards.
    const ScopedDataPrefix prefix(empty.path());
    // A new thread has no engine yet, so its first use reads the variable.
    bool missing = false;
    std::thread worker([&] {
        try {
            engineForThisThread();
        } catch (const MissingLanguageError&) {
            missing = true;
        }
    });
    worker.join();
    EXPECT_TRUE(missing);
}

TEST(OcrEngine, threadEngine_isMadeOnceAndReused) {
    OcrEngine* first = nullptr;
    OcrEngine* second = nullptr;
    std::thread worker([&] {
        first = &engineForThisThread();
        second = &engineForThisThread();
    });
    worker.join();
    EXPECT_NE(first, nullptr);
    // Both calls in one thread must return the same engine object.
    EXPECT_EQ(first, second);
}

TEST(OcrEngine, recognising_limitsOpenMpInTheRecognisingThreadOnly) {
    const int mainLevels = omp_get_max_active_levels();
    int before = -1;
    int after = -1;
    std::thread worker([&] {
        before = omp_get_max_active_levels();
        QImage blank(200, 200, QImage::Format_Grayscale8);
        blank.fill(255);
        // Before recognising, the fresh thread allows parallel regions. After recognise, its limit
        // is 0, and the main thread's limit must not have changed.
        engineForThisThread().recognise(blank, 200);
        after = omp_get_max_active_levels();
    });
    worker.join();
    EXPECT_GT(before, 0);  // OpenMP's default allows parallel regions
    EXPECT_EQ(after, 0);
    EXPECT_EQ(omp_get_max_active_levels(), mainLevels);
}

TEST(OcrEngine, languagePackage_followsDebiansNames) {
    EXPECT_EQ(languagePackage(QStringLiteral("jpn")), QStringLiteral("tesseract-ocr-jpn"));
    // An underscore in the language code becomes a hyphen in the package name.
    EXPECT_EQ(languagePackage(QStringLiteral("chi_sim")), QStringLiteral("tesseract-ocr-chi-sim"));
}

TEST(OcrEngine, blankImage_givesNoText) {
    QImage blank(600, 800, QImage::Format_Grayscale8);
    blank.fill(255);
    const std::optional<QString> text = engineForThisThread().recognise(blank, 200);
    ASSERT_TRUE(text.has_value());
    EXPECT_TRUE(text->trimmed().isEmpty()) << text->toStdString();
}

TEST(OcrEngine, cancelledBeforeTheStart_givesNothing) {
    QImage blank(600, 800, QImage::Format_Grayscale8);
    blank.fill(255);
    RecognitionCancel cancel;
    cancel.cancel();
    // A cancel set before the call gives nullopt. An uncancelled blank page instead gives an empty
    // string, not nullopt.
    EXPECT_FALSE(engineForThisThread().recognise(blank, 200, &cancel).has_value());
}

}  // namespace
}  // namespace quillory::ocr
