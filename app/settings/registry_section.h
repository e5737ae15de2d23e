#pragma once
// The settings page's section on the published registry of invoice issuers: what it holds,
// the import with its progress and cancel, the last import's outcome and the data's source.
// The view of RegistryImportState.

#include "registry_import_state.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace quillory::settings {

// The source line the data's licence asks for wherever the data is shown.
extern const char16_t* const kRegistryAttribution;

class RegistrySection : public QWidget {
    Q_OBJECT
public:
    // `state` outlives the section. Reads the registry's summary at once.
    explicit RegistrySection(RegistryImportState& state, QWidget* parent = nullptr);

private:
    void render();

    RegistryImportState& state_;
    QLabel* summary_;
    QPushButton* import_;
    QProgressBar* progress_;
    QPushButton* cancel_;
    QLabel* message_;
};

}  // namespace quillory::settings
