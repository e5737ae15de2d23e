#include "tesseract_library.h"

#include "ocr_engine.h"

#include <dlfcn.h>

#include <QString>
#include <optional>

namespace quillory::ocr {

namespace {

// Debian 12's package libtesseract5.
constexpr const char* kLibraryName = "libtesseract.so.5";

template <typename Function>
void resolve(void* handle, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    if (function == nullptr) {
        throw EngineError(QStringLiteral("文字認識エンジンに関数 %1 がありません")
                              .arg(QString::fromLatin1(name)));
    }
}

TesseractLibrary load() {
    // Kept loaded for the rest of the run: engines live until their threads end.
    void* handle = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        throw EngineError(QStringLiteral("文字認識エンジンを読み込めません: ") +
                          QString::fromLocal8Bit(dlerror()));
    }
    TesseractLibrary library{};
    resolve(handle, "TessBaseAPICreate", library.create);
    resolve(handle, "TessBaseAPIDelete", library.destroy);
    resolve(handle, "TessBaseAPISetVariable", library.setVariable);
    resolve(handle, "TessBaseAPIInit2", library.init);
    resolve(handle, "TessBaseAPIGetDatapath", library.dataPath);
    resolve(handle, "TessBaseAPIGetLoadedLanguagesAsVector", library.loadedLanguages);
    resolve(handle, "TessDeleteTextArray", library.deleteTextArray);
    resolve(handle, "TessBaseAPISetPageSegMode", library.setPageSegMode);
    resolve(handle, "TessBaseAPISetImage", library.setImage);
    resolve(handle, "TessBaseAPISetSourceResolution", library.setSourceResolution);
    resolve(handle, "TessBaseAPIRecognize", library.recognize);
    resolve(handle, "TessBaseAPIGetUTF8Text", library.utf8Text);
    resolve(handle, "TessDeleteText", library.deleteText);
    resolve(handle, "TessBaseAPIClear", library.clear);
    resolve(handle, "TessBaseAPIEnd", library.end);
    // dlsym on the handle searches Tesseract's dependencies too, libgomp among them.
    resolve(handle, "omp_set_max_active_levels", library.ompSetMaxActiveLevels);
    return library;
}

}  // namespace

const TesseractLibrary& tesseractLibrary() {
    // A failed load throws out of the initialiser, so the next call tries again.
    static const TesseractLibrary library = load();
    return library;
}

}  // namespace quillory::ocr
