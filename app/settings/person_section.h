#pragma once
// The settings page's "担当者": the name recorded with each correction and withdrawal. Shows
// the stored name and stores each edit when the field is left; empty means the system account,
// which the placeholder names.

#include "platform/preferences.h"

#include <QCoro/QCoroTask>
#include <QWidget>

class QLineEdit;

namespace quillory::screen {

class PersonSection : public QWidget {
    Q_OBJECT
public:
    // `preferences` outlives the section; `key` is the preference the name is stored under and
    // `systemAccount` what is recorded while it is empty.
    PersonSection(platform::Preferences& preferences, QString key, const QString& systemAccount,
                  QWidget* parent = nullptr);

    QLineEdit* field() const { return field_; }

private:
    QCoro::Task<void> showStored();
    QCoro::Task<void> store(QString name);

    platform::Preferences& preferences_;
    QString key_;
    QLineEdit* field_;
};

}  // namespace quillory::screen
