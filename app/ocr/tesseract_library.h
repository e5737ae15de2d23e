#pragma once
// Tesseract's C interface, loaded on first use rather than linked: Tesseract and the libraries
// it pulls in (image formats, archives, network) would otherwise all load, and relocate, before
// the app's window can show, for an engine most runs never start.

#include <tesseract/capi.h>

namespace quillory::ocr {

struct TesseractLibrary {
    decltype(&TessBaseAPICreate) create;
    decltype(&TessBaseAPIDelete) destroy;
    decltype(&TessBaseAPISetVariable) setVariable;
    decltype(&TessBaseAPIInit2) init;
    decltype(&TessBaseAPIGetDatapath) dataPath;
    decltype(&TessBaseAPIGetLoadedLanguagesAsVector) loadedLanguages;
    decltype(&TessDeleteTextArray) deleteTextArray;
    decltype(&TessBaseAPISetPageSegMode) setPageSegMode;
    decltype(&TessBaseAPISetImage) setImage;
    decltype(&TessBaseAPISetSourceResolution) setSourceResolution;
    decltype(&TessBaseAPIRecognize) recognize;
    decltype(&TessBaseAPIGetUTF8Text) utf8Text;
    decltype(&TessDeleteText) deleteText;
    decltype(&TessBaseAPIClear) clear;
    decltype(&TessBaseAPIEnd) end;
    // OpenMP's, from the runtime Tesseract itself loads.
    void (*ompSetMaxActiveLevels)(int);
};

// Loads Tesseract on the first call (from any thread) and answers the same table after that.
// Throws EngineError, every time, when the library or one of its functions is missing.
const TesseractLibrary& tesseractLibrary();

}  // namespace quillory::ocr
