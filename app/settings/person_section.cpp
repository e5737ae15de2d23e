/*
 * Edits the person name stored under one preference key. The constructor disables the field and
 * starts showStored, which reads the key, fills in the text and then enables the field. Each
 * editingFinished passes the text to store, which writes it, or removes the key when the text is
 * blank.
 */
#include "person_section.h"

#include "platform/errors.h"
#include "platform/log.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPointer>

namespace quillory::screen {

PersonSection::PersonSection(platform::Preferences& preferences, QString key,
                             const QString& systemAccount, QWidget* parent)
    : QWidget(parent), preferences_(preferences), key_(std::move(key)) {
    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("person"));
    field_->setPlaceholderText(
        QStringLiteral("未設定のときはシステムのアカウント名 (%1)").arg(systemAccount));
    field_->setToolTip(QStringLiteral("訂正・取消の履歴に記録される名前"));
    // Off until the stored name is known, so an edit can't race the read.
    field_->setEnabled(false);
    auto* layout = new QFormLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addRow(QStringLiteral("担当者"), field_);
    connect(field_, &QLineEdit::editingFinished, this, [this] { store(field_->text()); });
    showStored();
}

QCoro::Task<void> PersonSection::showStored() {
    QPointer<PersonSection> self(this);
    std::optional<QString> stored;
    try {
        // A failed read leaves `stored` empty, so the field opens blank but is still enabled.
        stored = co_await preferences_.read(key_);
    } catch (const std::exception& error) {
        platform::logLine(QStringLiteral("設定の読み込みエラー: ") + platform::errorText(error));
    }
    if (!self) {
        co_return;  // the page closed first
    }
    field_->setText(stored.value_or(QString()));
    field_->setEnabled(true);
}

QCoro::Task<void> PersonSection::store(QString name) {
    try {
        // Surrounding spaces are dropped: "  田中 " is stored as "田中", and "   " removes the key
        // instead of storing an empty name.
        const QString trimmed = name.trimmed();
        if (trimmed.isEmpty()) {
            co_await preferences_.remove(key_);
        } else {
            co_await preferences_.write(key_, trimmed);
        }
    } catch (const std::exception& error) {
        platform::logLine(QStringLiteral("設定の保存エラー: ") + platform::errorText(error));
    }
}

}  // namespace quillory::screen
