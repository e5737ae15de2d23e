/*
 * Shows one check box per switch. Each box starts at its default and stays disabled until
 * showStored has read the stored position; after that, every toggle is written back through store.
 * The read runs once per box from the constructor and is not awaited, so the boxes enable one by
 * one as their reads finish.
 */
#include "switches_section.h"

#include "platform/errors.h"
#include "platform/log.h"

#include <QCheckBox>
#include <QPointer>
#include <QVBoxLayout>

namespace quillory::screen {

SwitchesSection::SwitchesSection(platform::Preferences& preferences,
                                 QList<platform::AppSwitch> switches, QWidget* parent)
    : QWidget(parent), preferences_(preferences), switches_(std::move(switches)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    for (const platform::AppSwitch& appSwitch : switches_) {
        auto* box = new QCheckBox(appSwitch.label, this);
        box->setObjectName(appSwitch.key);
        box->setChecked(appSwitch.onByDefault);
        // Off until the stored position is known, so a click can't race the read.
        box->setEnabled(false);
        column->addWidget(box);
        boxes_.append(box);
        // The read is started and not awaited; the constructor goes on to the next switch.
        showStored(appSwitch, box);
        // Connected after the default is set, so that setting the default writes nothing.
        connect(box, &QCheckBox::toggled, this,
                [this, appSwitch](bool on) { store(appSwitch, on); });
    }
}

// Finds the box by the object name set from the switch's key: the first match, or nullptr if none.
QCheckBox* SwitchesSection::box(const QString& key) const {
    for (QCheckBox* box : boxes_) {
        if (box->objectName() == key) {
            return box;
        }
    }
    return nullptr;
}

QCoro::Task<void> SwitchesSection::showStored(platform::AppSwitch appSwitch, QCheckBox* box) {
    QPointer<QCheckBox> guard(box);
    const bool on = co_await platform::isSwitchedOn(preferences_, appSwitch);
    if (!guard) {
        co_return;  // the page closed first
    }
    // Blocking signals keeps the stored position from being written straight back through toggled.
    const QSignalBlocker quiet(box);
    box->setChecked(on);
    box->setEnabled(true);
}

QCoro::Task<void> SwitchesSection::store(platform::AppSwitch appSwitch, bool on) {
    try {
        co_await platform::setSwitch(preferences_, appSwitch, on);
    } catch (const std::exception& error) {
        platform::logLine(QStringLiteral("設定の保存エラー: ") + platform::errorText(error));
    }
}

}  // namespace quillory::screen
