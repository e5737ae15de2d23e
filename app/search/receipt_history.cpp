/*
 * Turns journal entries into what the history views show. eventsOfFile follows one file back
 * through its earlier paths, and folderHistory filters the whole journal by HistoryConditions and
 * sorts the result by receipt date, vendor, time and sequence. historyCsv writes entries as CSV
 * rows. The label, time and date helpers are shared with the PDF writer, and shownValues picks
 * which side of an event stands for it in sorting and display.
 */
#include "receipt_history.h"

#include "archive/index_book.h"
#include "archive/index_entry.h"

#include <QSet>
#include <algorithm>

namespace quillory::screen {

namespace {

// Dates are YYYYMMDD strings compared as text, which orders them by day. An empty date sorts
// before any bound, so it fails a set `from` and passes a set `to`.
bool valuesMeet(const journal::ReceiptValues& values, const HistoryConditions& conditions) {
    if (conditions.from && values.date < *conditions.from) {
        return false;
    }
    if (conditions.to && values.date > *conditions.to) {
        return false;
    }
    if (conditions.minAmount && values.amount < *conditions.minAmount) {
        return false;
    }
    if (conditions.maxAmount && values.amount > *conditions.maxAmount) {
        return false;
    }
    // The vendor test matches any part of the name, once both sides have gone through the same
    // searchKey the search page uses.
    return conditions.vendor.isEmpty() ||
           archive::searchKey(values.vendor).contains(archive::searchKey(conditions.vendor));
}

// A missing side still yields five empty fields, so every row keeps the header's 14 columns.
QStringList valueFields(const std::optional<journal::ReceiptValues>& values) {
    if (!values) {
        return {QString(), QString(), QString(), QString(), QString()};
    }
    // The texts come from names anyone can choose: none may run as a formula.
    return {readableDay(values->date), QString::number(values->amount),
            archive::spreadsheetText(values->vendor), archive::spreadsheetText(values->memo),
            archive::spreadsheetText(values->path)};
}

}  // namespace

QString eventKindLabel(journal::EventKind kind) {
    switch (kind) {
        case journal::EventKind::Filed:
            return QStringLiteral("保存");
        case journal::EventKind::Undone:
            return QStringLiteral("保存を元に戻す");
        case journal::EventKind::Corrected:
            return QStringLiteral("訂正");
        case journal::EventKind::Withdrawn:
            return QStringLiteral("取消");
        case journal::EventKind::Restored:
            return QStringLiteral("復元");
        case journal::EventKind::Found:
            return QStringLiteral("発見");
    }
    // Reached only for a value outside the listed kinds, which then gets an empty label.
    return {};
}

const journal::ReceiptValues* shownValues(const journal::Event& event) {
    if (event.after) {
        return &*event.after;
    }
    return event.before ? &*event.before : nullptr;
}

std::vector<journal::JournalEntry> eventsOfFile(const std::vector<journal::JournalEntry>& entries,
                                                const QString& relativePath) {
    // Walked from the newest back: an event that names one of the file's names adds the
    // names it had before and after to those followed further back.
    QSet<QString> names{relativePath};
    std::vector<journal::JournalEntry> found;
    // Example: a receipt filed as a, corrected to b, and asked for as b. Walking back, the
    // correction names b and adds a, so the older filing event, which names only a, is found too.
    // An event newer than the rename that names only a is passed over, because a is not yet
    // followed when the walk reaches it.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const journal::Event& event = it->event;
        const bool named = (event.after && names.contains(event.after->path)) ||
                           (event.before && names.contains(event.before->path));
        if (!named) {
            continue;
        }
        found.push_back(*it);
        for (const auto* values : {&event.before, &event.after}) {
            if (*values) {
                names.insert((*values)->path);
            }
        }
    }
    // The events were collected newest first; reversing gives back the input's order.
    std::reverse(found.begin(), found.end());
    return found;
}

std::vector<journal::JournalEntry> folderHistory(const std::vector<journal::JournalEntry>& entries,
                                                 const HistoryConditions& conditions) {
    std::vector<journal::JournalEntry> found;
    for (const journal::JournalEntry& entry : entries) {
        const journal::Event& event = entry.event;
        if (conditions.kind && event.kind != *conditions.kind) {
            continue;
        }
        // The kind is tested on the event itself, while the other conditions pass if either side
        // meets them all. A correction from ¥800 to ¥1,200 is therefore found by a minimum of
        // ¥1,000.
        if ((event.before && valuesMeet(*event.before, conditions)) ||
            (event.after && valuesMeet(*event.after, conditions))) {
            found.push_back(entry);
        }
    }
    // Events without values sort first, since their date and vendor are empty. Time and seq order
    // events with equal date and vendor, and stable_sort keeps the input order for full ties.
    const auto key = [](const journal::JournalEntry& entry) {
        const journal::ReceiptValues* values = shownValues(entry.event);
        return std::make_tuple(values ? values->date : QString(),
                               values ? values->vendor : QString(), entry.event.at, entry.seq);
    };
    std::stable_sort(found.begin(), found.end(),
                     [&key](const journal::JournalEntry& a, const journal::JournalEntry& b) {
                         return key(a) < key(b);
                     });
    return found;
}

QString eventTime(const journal::Event& event) {
    return event.at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString readableDay(const QString& date) {
    // Only an 8-character date is split, so 20240315 becomes 2024-03-15; anything else, the empty
    // string included, is returned unchanged.
    if (date.size() != 8) {
        return date;
    }
    return date.left(4) + u'-' + date.mid(4, 2) + u'-' + date.mid(6, 2);
}

QByteArray historyCsv(const std::vector<journal::JournalEntry>& entries) {
    QString text = QStringLiteral(
        "日時,種類,担当者,理由,取引年月日,取引金額,取引先,備考,ファイル名,訂正前の取引年月日,"
        "訂正前の取引金額,訂正前の取引先,訂正前の備考,訂正前のファイル名\r\n");
    for (const journal::JournalEntry& entry : entries) {
        const journal::Event& event = entry.event;
        const bool both = event.before && event.after;
        // Person and reason are free text, so they get the same formula guard as vendor, memo and
        // path; the time and kind label are produced here.
        QStringList fields = {eventTime(event), eventKindLabel(event.kind),
                              archive::spreadsheetText(event.person),
                              archive::spreadsheetText(event.reason)};
        // The main columns show the after values, or the before values for an event that has only
        // that side; the 訂正前 columns are filled only when both exist.
        fields += valueFields(event.after ? event.after : event.before);
        fields += valueFields(both ? event.before : std::nullopt);
        QStringList quoted;
        for (const QString& field : fields) {
            // Every field goes through csvField before the join, so commas or line breaks inside a
            // memo stay in one cell.
            quoted << archive::csvField(field);
        }
        text += quoted.join(u',') + QStringLiteral("\r\n");
    }
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

QString proposedHistoryName(const QString& yyyymmdd, const QString& extension) {
    return QStringLiteral("訂正・取消の履歴_") + yyyymmdd + extension;
}

}  // namespace quillory::screen
