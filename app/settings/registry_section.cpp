/*
 * Builds the registry section's widgets and keeps them in step with RegistryImportState. The
 * import and cancel buttons call the state directly. Every changed() from the state reruns render,
 * which redraws the summary, the import controls and the last message from the state alone. The
 * constructor renders whatever the state already holds, then asks it to read the summary again.
 */
#include "registry_section.h"

#include "ui/colors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillory::settings {

// This is a UTF-16 literal, turned into a QString with fromUtf16 where the label is built; the
// header exports it under the same name.
const char16_t* const kRegistryAttribution =
    u"出典：国税庁適格請求書発行事業者公表サイト（国税庁）"
    u"（https://www.invoice-kohyo.nta.go.jp/download/zenken）を加工して作成";

namespace {

// Returns a style-sheet fragment that sets only the text colour, taken from a ui role.
QString textColor(ui::Role role) {
    return QStringLiteral("color: %1;").arg(ui::css(role));
}

}  // namespace

RegistrySection::RegistrySection(RegistryImportState& state, QWidget* parent)
    : QWidget(parent), state_(state) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* about = new QLabel(
        QStringLiteral(
            "書類の登録番号が公表されているかを確かめます。国税庁の公表サイトから"
            "ダウンロードした全件データや差分データ（zipまたはCSV）を読み込んでください。"),
        this);
    about->setWordWrap(true);
    about->setStyleSheet(textColor(ui::Role::TextSecondary));
    column->addWidget(about);

    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("registrySummary"));
    summary_->setWordWrap(true);
    column->addWidget(summary_);

    auto* row = new QHBoxLayout;
    import_ = new QPushButton(QStringLiteral("読み込む…"), this);
    import_->setObjectName(QStringLiteral("importRegistry"));
    row->addWidget(import_);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("registryProgress"));
    // The range matches the state's percent, which runs from 0 to 100.
    progress_->setRange(0, 100);
    // Stretch 1 lets the bar take the row's spare width between the two buttons.
    row->addWidget(progress_, 1);
    cancel_ = new QPushButton(QStringLiteral("取り消す"), this);
    cancel_->setObjectName(QStringLiteral("cancelRegistryImport"));
    row->addWidget(cancel_);
    row->addStretch();
    column->addLayout(row);

    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("registryMessage"));
    message_->setWordWrap(true);
    // The text is selectable so that an error text can be copied out.
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(message_);

    auto* attribution = new QLabel(QString::fromUtf16(kRegistryAttribution), this);
    attribution->setObjectName(QStringLiteral("registryAttribution"));
    attribution->setWordWrap(true);
    QFont small = attribution->font();
    // The source line is drawn at 85 % of the label's default point size.
    small.setPointSizeF(small.pointSizeF() * 0.85);
    attribution->setFont(small);
    attribution->setStyleSheet(textColor(ui::Role::TextMuted));
    column->addWidget(attribution);

    connect(import_, &QPushButton::clicked, &state_, &RegistryImportState::chooseAndImport);
    connect(cancel_, &QPushButton::clicked, &state_, &RegistryImportState::cancel);
    connect(&state_, &RegistryImportState::changed, this, &RegistrySection::render);
    // The first render shows the state as it stands before the fresh read ends.
    render();
    state_.refresh();
}

void RegistrySection::render() {
    const auto& holding = state_.holding();
    if (const auto* summary = std::get_if<registry::RegistrySummary>(&holding)) {
        summary_->setText(registry::summaryText(*summary));
        summary_->setStyleSheet(QString());
    } else if (std::holds_alternative<RegistryImportState::NoData>(holding)) {
        summary_->setText(QStringLiteral("公表データはまだ読み込まれていません"));
        summary_->setStyleSheet(textColor(ui::Role::TextHint));
    } else if (const auto* unreadable = std::get_if<RegistryImportState::Unreadable>(&holding)) {
        summary_->setText(QStringLiteral("公表データを読めません: ") + unreadable->error);
        summary_->setStyleSheet(textColor(ui::Role::Error));
    } else {
        // In the NotRead case the text is cleared and the style sheet is left as it was.
        summary_->setText(QString());
    }

    const auto& importing = state_.importing();
    // Disabled for the whole import, including while the file dialog is open.
    import_->setEnabled(!importing);
    progress_->setVisible(importing.has_value());
    cancel_->setVisible(importing.has_value());
    if (importing) {
        progress_->setValue(importing->percent);
        // Once a cancel is asked for, the button is greyed until the import ends.
        cancel_->setEnabled(!importing->cancelling);
    }
    message_->setText(state_.message());
    // Hidden while there is no message, so it takes no space before the first import.
    message_->setVisible(!state_.message().isEmpty());
    message_->setStyleSheet(textColor(state_.failed() ? ui::Role::Error : ui::Role::TextSecondary));
}

}  // namespace quillory::settings
