/*
 * Maps each event kind to the word stored in journal lines through one table read both ways, and
 * names the kinds that must carry a reason.
 */
#include "journal_event.h"

#include <array>
#include <utility>

namespace quillory::journal {

namespace {

constexpr std::array<std::pair<EventKind, const char*>, 6> kindNames{{
    {EventKind::Filed, "filed"},
    {EventKind::Undone, "undone"},
    {EventKind::Corrected, "corrected"},
    {EventKind::Withdrawn, "withdrawn"},
    {EventKind::Restored, "restored"},
    {EventKind::Found, "found"},
}};

}  // namespace

QString eventKindName(EventKind kind) {
    for (const auto& [each, name] : kindNames) {
        if (each == kind) {
            return QString::fromLatin1(name);
        }
    }
    // A kind missing from the table gives "", which eventKindFromName never matches.
    return {};
}

std::optional<EventKind> eventKindFromName(const QString& name) {
    for (const auto& [each, text] : kindNames) {
        // Exact, case-sensitive match; an unknown word gives nullopt, and parseEventLine then
        // rejects the whole line.
        if (name == QLatin1String(text)) {
            return each;
        }
    }
    return std::nullopt;
}

bool needsReason(EventKind kind) {
    return kind == EventKind::Corrected || kind == EventKind::Withdrawn;
}

}  // namespace quillory::journal
