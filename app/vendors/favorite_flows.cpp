/*
 * Runs the export and import of favourites as coroutines over a FavoriteFlowContext, which is
 * taken by value so that it outlives any screen. Export asks for a path and writes the stored list
 * through the context's own copy of the store. Import reads and parses a chosen file, asks whether
 * to merge or replace when the screen's list is not empty, and stores the result. Each step's
 * outcome is shown through report, which stays silent once the screen pointer has gone null.
 */
#include "favorite_flows.h"

#include "platform/errors.h"

#include <chrono>

namespace quillory::vendors {

namespace {

using namespace std::chrono_literals;

// Shows nothing once the screen has closed. Success bars last 2 seconds and failures 4, so an
// error stays longer to be read.
void report(const FavoriteFlowContext& context, const QString& text, bool success) {
    if (!context.screen) {
        return;
    }
    ui::MessageBar bar;
    bar.text = text;
    bar.duration = success ? 2s : 4s;
    context.messenger.showMessage(std::move(bar));
}

// Built outside the coroutines: g++ 12 can't take QStringLiteral arrays in a coroutine body.
QStringList jsonOnly() {
    return {QStringLiteral("json")};
}

QString exportTitle() {
    return QStringLiteral("お気に入りをエクスポート");
}

QString importTitle() {
    return QStringLiteral("お気に入りをインポート");
}

}  // namespace

// Month and day are padded to two digits, so month 3 gives "03" and the name always has eight
// digits.
QString proposedExportName(const platform::LocalDateTime& today) {
    // The "qlr_" prefix is kept as earlier versions named the file, so exports stay recognisable
    // next to the ones users already have.
    return QStringLiteral("qlr_favorites_%1%2%3.json")
        .arg(today.year)
        .arg(today.month, 2, 10, QLatin1Char('0'))
        .arg(today.day, 2, 10, QLatin1Char('0'));
}

// The check is case-sensitive, so "list.JSON" becomes "list.JSON.json", while "list.json" is kept
// as it is.
QString withJsonExtension(const QString& path) {
    const QString extension = QStringLiteral(".json");
    return path.endsWith(extension, Qt::CaseSensitive) ? path : path + extension;
}

// Only the emptiness check and the count in the message use the screen's `favorites`. The file is
// written from the stored list, which exportToFile loads afresh.
QCoro::Task<void> exportFavorites(FavoriteFlowContext context, QStringList favorites) {
    if (favorites.isEmpty()) {
        report(context, QStringLiteral("お気に入りが空のためエクスポートできません"), false);
        co_return;
    }
    try {
        const std::optional<QString> chosen = co_await context.fileDialogs.saveFile(
            exportTitle(), proposedExportName(context.clock.now()), jsonOnly());
        // A nullopt means the user cancelled the save dialog, so no message is shown.
        if (!chosen) {
            co_return;
        }
        co_await context.storage.exportToFile(withJsonExtension(*chosen));
        report(context,
               QStringLiteral("お気に入りを %1 件エクスポートしました").arg(favorites.size()),
               true);
    } catch (const std::exception& error) {
        // Any failure of the dialog, the load or the atomic write ends up here and is shown with
        // errorText.
        report(context, QStringLiteral("エクスポートに失敗しました: ") + platform::errorText(error),
               false);
    }
}

QCoro::Task<std::optional<QStringList>> importFavorites(FavoriteFlowContext context,
                                                        QStringList favorites) {
    try {
        const std::optional<QString> chosen =
            co_await context.fileDialogs.openFile(importTitle(), jsonOnly());
        // An empty path is treated like a cancel.
        if (!chosen || chosen->isEmpty()) {
            co_return std::nullopt;
        }
        const QStringList imported = co_await context.storage.readFromFile(*chosen);
        // An empty list is possible only when the file's "favorites" array is empty, because parse
        // errors throw instead.
        if (imported.isEmpty()) {
            report(context, QStringLiteral("ファイルにお気に入りが含まれていません"), false);
            co_return std::nullopt;
        }
        // If the screen closed while the file was read, the flow stops before prompts (valid only
        // while the screen lives) is used and before anything is stored.
        if (!context.screen) {
            co_return std::nullopt;
        }
        // With nothing to lose, the import replaces without asking.
        if (favorites.isEmpty()) {
            const QStringList result = co_await context.storage.importReplace(imported);
            report(context,
                   QStringLiteral("お気に入りを %1 件インポートしました").arg(result.size()), true);
            co_return result;
        }
        const std::optional<ImportChoice> choice =
            co_await context.prompts.askImportChoice(favorites.size(), imported.size());
        if (!choice) {
            co_return std::nullopt;
        }
        // Any choice other than Merge falls through to replace.
        if (*choice == ImportChoice::Merge) {
            const QStringList result = co_await context.storage.importMerge(imported);
            report(context,
                   QStringLiteral("お気に入りをマージしました(現在: %1 件)").arg(result.size()),
                   true);
            co_return result;
        }
        const QStringList result = co_await context.storage.importReplace(imported);
        report(context, QStringLiteral("お気に入りを置き換えました(%1 件)").arg(result.size()),
               true);
        co_return result;
    } catch (const platform::FormatError& error) {
        // The format error's own message is shown, without errorText.
        report(context, QStringLiteral("インポート失敗: ") + error.message(), false);
    } catch (const std::exception& error) {
        report(context, QStringLiteral("インポートに失敗しました: ") + platform::errorText(error),
               false);
    }
    // This is reached only after a caught failure, so nothing changed.
    co_return std::nullopt;
}

}  // namespace quillory::vendors
