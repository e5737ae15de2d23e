#pragma once
// The two questions the favourites flows ask the user: a vendor name, and whether an import
// merges or replaces. Behind an interface so the flows can be driven without windows.

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

namespace quillory::vendors {

enum class NamePurpose { Add, Rename };
enum class ImportChoice { Merge, Replace };

class FavoritePrompts {
public:
    virtual ~FavoritePrompts() = default;
    // A trimmed, non-empty name, or nullopt when the user closed the dialog without one.
    // `initial` fills the field (the current name when renaming).
    virtual QCoro::Task<std::optional<QString>> askName(NamePurpose purpose, QString initial) = 0;
    // Merge or replace, or nullopt when the user chose neither.
    virtual QCoro::Task<std::optional<ImportChoice>> askImportChoice(qsizetype currentCount,
                                                                     qsizetype importedCount) = 0;
};

}  // namespace quillory::vendors
