#pragma once
// What the extracted-text area of the receipt screen shows, as one value: the prompt, a read
// in progress (with its progress line), a failure, or the text read from the receipt.

#include <QString>
#include <variant>

namespace quillory::screen {

namespace text_panel {

// Waiting for a receipt.
struct Prompt {};
// A receipt is being read or recognised; `progress` says how far.
struct Loading {
    QString progress;
};
// A refused path or a failed read.
struct Failed {
    QString message;
};
// The receipt's text, or a notice that it holds none; `recognised` when OCR read it off the
// page images.
struct Read {
    QString text;
    bool recognised = false;
};

}  // namespace text_panel

using TextPanel =
    std::variant<text_panel::Prompt, text_panel::Loading, text_panel::Failed, text_panel::Read>;

inline bool isLoading(const TextPanel& panel) {
    return std::holds_alternative<text_panel::Loading>(panel);
}
// The area shows a failure (a refused path or a failed read), not text.
inline bool showsFailure(const TextPanel& panel) {
    return std::holds_alternative<text_panel::Failed>(panel);
}
// The text shown is the receipt's, read from its page images by OCR.
inline bool isRecognised(const TextPanel& panel) {
    const auto* read = std::get_if<text_panel::Read>(&panel);
    return read != nullptr && read->recognised;
}

// The words the area shows for `panel`.
inline QString panelText(const TextPanel& panel) {
    if (std::holds_alternative<text_panel::Prompt>(panel)) {
        return QStringLiteral("PDFを読み込んでください");
    }
    if (const auto* loading = std::get_if<text_panel::Loading>(&panel)) {
        return loading->progress;
    }
    if (const auto* failed = std::get_if<text_panel::Failed>(&panel)) {
        return failed->message;
    }
    return std::get<text_panel::Read>(panel).text;
}

}  // namespace quillory::screen
