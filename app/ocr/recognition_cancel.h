#pragma once
// A request to stop, raised by whoever started a recognition and read by the workers: between
// pages, after rendering, and by Tesseract once per word.

#include <atomic>

namespace quillory::ocr {

class RecognitionCancel {
public:
    void cancel() { cancelled_.store(true, std::memory_order_relaxed); }
    bool isCancelled() const { return cancelled_.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> cancelled_{false};
};

}  // namespace quillory::ocr
