#pragma once
// How much of a document the proposals' own weighing reads: a receipt's or an invoice's date,
// issuer and total stand on its first pages, and a long document (a statement of hundreds of
// pages) must not make every reading slower in proportion.

#include <QString>

namespace quillory::reading {

// About eight dense pages of text.
inline constexpr qsizetype kProposalWindow = 16 * 1024;

// The start of `text` that the weighing reads: the whole text when it is short, else its first
// kProposalWindow characters, cut after a line's end where there is one, and never inside a
// surrogate pair.
inline QString proposalWindow(const QString& text) {
    if (text.size() <= kProposalWindow) {
        return text;
    }
    qsizetype end = text.lastIndexOf(u'\n', kProposalWindow - 1);
    if (end <= 0) {
        end = kProposalWindow;
        if (text[end - 1].isHighSurrogate()) {
            --end;
        }
    } else {
        ++end;
    }
    return text.first(end);
}

}  // namespace quillory::reading
