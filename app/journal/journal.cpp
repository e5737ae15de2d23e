#include "journal.h"

#include "filing/file_errors.h"
#include "journal_chain.h"
#include "platform/errors.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <set>

namespace quillory::journal {

QString journalPath(const QString& saveFolder) {
    return saveFolder + QStringLiteral("/.quillory/journal.jsonl");
}

QString journalLockPath(const QString& saveFolder) {
    return saveFolder + QStringLiteral("/.quillory/journal.lock");
}

QString withdrawnFolderRelative() {
    return QStringLiteral(".quillory/取消済み");
}

QString withdrawnFolder(const QString& saveFolder) {
    return saveFolder + u'/' + withdrawnFolderRelative();
}

namespace {

// One line of the file as read: its bytes and, when it is one, its event.
struct Line {
    int number = 0;
    QByteArrayView bytes;
    std::optional<ParsedLine> parsed;
    QString hash;
};

QString lineWord(int number) {
    return QStringLiteral("%1 行目").arg(number);
}

// The checks of the event lines against each other, in file order. Each line is checked
// against the event line before it; a line found put in is skipped over, so that the line after
// it is checked against the one before it.
class ChainCheck {
public:
    ChainCheck(const std::vector<const Line*>& events, std::vector<JournalProblem>& problems)
        : events_(events), problems_(problems) {
        for (const Line* line : events_) {
            byHash_.insert(line->hash, line);
            seqs_.insert(line->parsed->seq);
            prevs_.insert(line->parsed->prev);
        }
    }

    // Checks event line `index`; `skip`: it follows lines that are no events, already reported.
    void check(std::size_t index, bool skip) {
        const Line& line = *events_[index];
        const ParsedLine& event = *line.parsed;
        const Line* predecessor = predecessor_;
        predecessor_ = &line;
        predecessorOf_.insert(&line, predecessor);
        const QString wantedPrev = predecessor ? predecessor->hash : firstPrev();
        const qint64 wantedSeq = predecessor ? predecessor->parsed->seq + 1 : 1;
        if (skip || (event.prev == wantedPrev && event.seq == wantedSeq)) {
            return;
        }
        // A second copy of an earlier line: put in.
        if (const QList<const Line*> same = byHash_.values(line.hash);
            same.size() > 1 && *std::min_element(same.begin(), same.end(), earlier) != &line) {
            insertedAt(line, predecessor);
            return;
        }
        const bool nobodyChainsHere = !prevs_.contains(line.hash);
        // The next line chains past this one, and nothing chains to it: it was put in.
        if (nobodyChainsHere && index + 1 < events_.size() &&
            events_[index + 1]->parsed->prev == wantedPrev) {
            insertedAt(line, predecessor);
            return;
        }
        // The line before chains where this one does, and nothing chains to it: that one was
        // put in (with a plausible sequence number and link), and this one follows it.
        if (predecessor && event.prev == predecessor->parsed->prev &&
            event.seq == predecessor->parsed->seq && !prevs_.contains(predecessor->hash)) {
            insertedAt(*predecessor, predecessorOf_.value(predecessor));
            predecessor_ = &line;
            predecessorOf_.insert(&line, predecessorOf_.value(predecessor));
            return;
        }
        // It is the first line, standing after another: the order was changed (unless the
        // line before it is the one that moved).
        if (predecessor && event.prev == firstPrev() && event.seq == 1) {
            if (!reordered_.contains(predecessor)) {
                reorderedAt(line);
            }
            return;
        }
        // It chains onto a line that stands elsewhere: the order was changed.
        if (const Line* chained = byHash_.value(event.prev); chained && chained != predecessor) {
            if (predecessor && reordered_.contains(predecessor) && reordered_.contains(chained)) {
                return;  // its neighbours moved, not this line
            }
            reorderedAt(line);
            return;
        }
        if (event.seq > wantedSeq) {
            bool missingEverywhere = true;
            for (qint64 seq = wantedSeq; seq < event.seq && missingEverywhere; ++seq) {
                missingEverywhere = !seqs_.contains(seq);
            }
            if (missingEverywhere) {
                add(JournalProblem::Kind::Removed, line.number,
                    lineWord(line.number) +
                        QStringLiteral(" の前の行が削除されています (連番 %1〜%2 がありません)")
                            .arg(wantedSeq)
                            .arg(event.seq - 1));
                return;
            }
            reorderedAt(line);
            return;
        }
        if (event.seq == wantedSeq && predecessor) {
            add(JournalProblem::Kind::Changed, predecessor->number,
                lineWord(predecessor->number) +
                    QStringLiteral(" が書き換えられています (次の行が記録したハッシュと違います)"));
            return;
        }
        add(JournalProblem::Kind::Changed, line.number,
            lineWord(line.number) +
                QStringLiteral(" の連番または前の行のハッシュが合いません (書き換えられた行)"));
    }

private:
    static bool earlier(const Line* a, const Line* b) { return a->number < b->number; }

    void insertedAt(const Line& line, const Line* predecessor) {
        add(JournalProblem::Kind::Inserted, line.number,
            lineWord(line.number) + QStringLiteral(" は鎖に属さない行です (挿入された行)"));
        predecessor_ = predecessor;
    }

    void reorderedAt(const Line& line) {
        reordered_.insert(&line);
        add(JournalProblem::Kind::Reordered, line.number,
            lineWord(line.number) +
                QStringLiteral(" (連番 %1) の順序が入れ替わっています").arg(line.parsed->seq));
    }

    void add(JournalProblem::Kind kind, int number, const QString& what) {
        problems_.push_back({kind, number, what});
    }

    const std::vector<const Line*>& events_;
    std::vector<JournalProblem>& problems_;
    QMultiHash<QString, const Line*> byHash_;
    std::set<qint64> seqs_;
    QSet<QString> prevs_;
    std::set<const Line*> reordered_;
    QHash<const Line*, const Line*> predecessorOf_;
    const Line* predecessor_ = nullptr;
};

}  // namespace

ReadResult readJournalBytes(const QByteArray& bytes) {
    ReadResult result;
    result.exists = true;
    std::vector<Line> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype newline = bytes.indexOf('\n', start);
        const qsizetype end = newline < 0 ? bytes.size() : newline;
        Line line;
        line.number = int(lines.size()) + 1;
        line.bytes = QByteArrayView(bytes.constData() + start, end - start);
        line.parsed = parseEventLine(line.bytes);
        if (line.parsed) {
            line.hash = sha256Hex(line.bytes);
        }
        lines.push_back(line);
        start = end + 1;
    }
    const bool endsWithNewline = bytes.isEmpty() || bytes.endsWith('\n');

    std::vector<const Line*> events;
    for (const Line& line : lines) {
        if (line.parsed) {
            events.push_back(&line);
        }
    }
    ChainCheck chain(events, result.problems);
    std::size_t eventIndex = 0;
    for (std::size_t i = 0; i < lines.size();) {
        if (lines[i].parsed) {
            chain.check(eventIndex, false);
            result.entries.push_back(
                {lines[i].number, lines[i].parsed->seq, lines[i].parsed->event});
            ++eventIndex;
            ++i;
            continue;
        }
        // A run of lines that are no events: torn bytes that the next line recorded, a torn
        // end, or lines that do not belong.
        const std::size_t first = i;
        while (i < lines.size() && !lines[i].parsed) {
            ++i;
        }
        const qsizetype runStart = lines[first].bytes.data() - bytes.constData();
        const qsizetype runEnd =
            lines[i - 1].bytes.data() + lines[i - 1].bytes.size() - bytes.constData();
        const QString runHash =
            sha256Hex(QByteArrayView(bytes.constData() + runStart, runEnd - runStart));
        if (i == lines.size()) {
            result.problems.push_back(
                {JournalProblem::Kind::TornLastLine, lines[first].number,
                 lineWord(lines[first].number) +
                     QStringLiteral(" 以降が途中で切れています (書き込み中の中断)")});
            break;
        }
        const Line& next = lines[i];
        if (next.parsed->torn == runHash) {
            result.recordedTornLines.push_back({lines[first].number, runHash});
            chain.check(eventIndex, false);
        } else {
            for (std::size_t k = first; k < i; ++k) {
                result.problems.push_back(
                    {JournalProblem::Kind::Unreadable, lines[k].number,
                     lineWord(lines[k].number) + QStringLiteral(" は記録として読めません")});
            }
            chain.check(eventIndex, true);
        }
        result.entries.push_back({next.number, next.parsed->seq, next.parsed->event});
        ++eventIndex;
        ++i;
    }
    if (!endsWithNewline && !lines.empty() && lines.back().parsed) {
        result.problems.push_back({JournalProblem::Kind::TornLastLine, lines.back().number,
                                   lineWord(lines.back().number) +
                                       QStringLiteral(" の改行がありません (書き込み中の中断)")});
    }
    std::stable_sort(
        result.problems.begin(), result.problems.end(),
        [](const JournalProblem& a, const JournalProblem& b) { return a.line < b.line; });
    return result;
}

Journal::Journal(QString saveFolder, std::shared_ptr<filing::FileSystem> fileSystem)
    : saveFolder_(std::move(saveFolder)), fileSystem_(std::move(fileSystem)) {}

bool Journal::exists() const {
    return fileSystem_->entryKind(journalPath(saveFolder_)) == filing::EntryKind::File;
}

void Journal::append(const Event& event) {
    append(std::vector<Event>{event});
}

void Journal::append(const std::vector<Event>& events) {
    if (events.empty()) {
        return;
    }
    filing::FileSystem& fs = *fileSystem_;
    if (!fs.folderExists(saveFolder_)) {
        throw platform::Error(QStringLiteral("保存先フォルダが見つかりません: ") + saveFolder_);
    }
    const QString folder = saveFolder_ + QStringLiteral("/.quillory");
    if (fs.makeFolder(folder)) {
        fs.syncFolder(saveFolder_);
    }
    const std::unique_ptr<filing::FileLock> held =
        fs.lock(journalLockPath(saveFolder_), lockTimeout);
    if (!held) {
        throw platform::Error(
            QStringLiteral("記録ファイルが他のプログラムに使われていて書き込めません: ") +
            journalPath(saveFolder_));
    }
    // Read under the lock: the line this one chains to is the last one any writer wrote.
    const QString path = journalPath(saveFolder_);
    const QByteArray bytes =
        fs.entryKind(path) == filing::EntryKind::None ? QByteArray() : fs.readFile(path);
    fs.appendDurably(path, bytesToAppend(bytes, events));
}

ReadResult Journal::read() const {
    const QString path = journalPath(saveFolder_);
    if (fileSystem_->entryKind(path) == filing::EntryKind::None) {
        return {};
    }
    return readJournalBytes(fileSystem_->readFile(path));
}

}  // namespace quillory::journal
