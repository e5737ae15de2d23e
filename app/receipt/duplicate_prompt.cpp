#include "duplicate_prompt.h"

#include "ui/dialog_wait.h"
#include "ui/prompt_dialog.h"
#include "unseen_key_guard.h"

#include <QPointer>

namespace quillory::screen {

namespace {

constexpr int kStop = 0;
constexpr int kFileAnyway = 1;

// The first path, and how many more there are.
QString pathsText(const QStringList& paths) {
    QString text = paths.value(0);
    if (paths.size() > 1) {
        text += QStringLiteral("\nほか %1 件").arg(paths.size() - 1);
    }
    return text;
}

}  // namespace

QString duplicateTitle(const archive::DuplicateCheck& found) {
    return found.sameContent.isEmpty() ? QStringLiteral("似た領収書の確認")
                                       : QStringLiteral("重複の確認");
}

QString duplicateText(const archive::DuplicateCheck& found) {
    if (!found.sameContent.isEmpty()) {
        return QStringLiteral("同じ内容のPDFが保存済みです: ") + pathsText(found.sameContent);
    }
    return QStringLiteral("日付・金額・取引先が同じPDFが保存済みです: ") +
           pathsText(found.sameKeys) +
           QStringLiteral("\n\n中身は別のファイルです。別の取引であれば、そのまま保存できます。");
}

namespace {

// Built outside the coroutine: g++ 12 can't take QStringLiteral lists in a coroutine body.
ui::PromptDialog* makeDuplicateDialog(QWidget* parent, const archive::DuplicateCheck& found) {
    // Stopping is the default either way: a key meant for the form that opened the question
    // must never file a second copy. Keys pressed before the question could be seen are
    // dropped.
    auto* dialog = new ui::PromptDialog(parent, duplicateTitle(found), duplicateText(found),
                                        {{QStringLiteral("やめる"), kStop, true},
                                         {QStringLiteral("それでも保存する"), kFileAnyway, false}},
                                        true);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    new UnseenKeyGuard(dialog);
    return dialog;
}

}  // namespace

QCoro::Task<bool> askToFileDuplicate(QWidget* parent, archive::DuplicateCheck found) {
    QPointer<ui::PromptDialog> dialog = makeDuplicateDialog(parent, found);
    co_return co_await ui::openAndWait(dialog.data()) == kFileAnyway;
}

}  // namespace quillory::screen
