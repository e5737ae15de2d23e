/*
 * Test doubles for the vendor tests. FakeMessenger records every message bar shown. FakePrompts
 * answers name and import-choice questions from queues and logs each request. VendorFixture
 * bundles these with the FakePlatform's preferences, file dialogs and clock into the
 * VendorServices the screens take. Tests seed queued answers and stored favourites text before
 * acting, then read back the recorded bars, requests and stored text; PrintTo makes gtest print
 * QString values as UTF-8 in failure messages.
 */
#pragma once
// Fakes for the vendors tests: a messenger that records bars and prompts that answer from
// queues.

#include "fake_platform.h"
#include "platform/preference_keys.h"
#include "ui/message_bar.h"
#include "vendors/favorite_prompts.h"
#include "vendors/vendor_services.h"

#include <deque>
#include <ostream>
#include <vector>

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace quillory::test {

class FakeMessenger : public ui::Messenger {
public:
    std::vector<ui::MessageBar> bars;
    // Every bar is kept in show order, and hideMessage leaves the list alone, so tests can read
    // all bars shown over a whole flow.
    void showMessage(ui::MessageBar bar) override { bars.push_back(std::move(bar)); }
    void hideMessage() override {}
    QStringList texts() const {
        QStringList result;
        for (const auto& bar : bars) {
            result.append(bar.text);
        }
        return result;
    }
};

struct NameRequest {
    vendors::NamePurpose purpose;
    QString initial;
};

class FakePrompts : public vendors::FavoritePrompts {
public:
    // Answers, taken in order; an empty queue answers "closed without a result".
    std::deque<std::optional<QString>> names;
    std::deque<std::optional<vendors::ImportChoice>> choices;
    std::vector<NameRequest> nameRequests;
    std::vector<std::pair<qsizetype, qsizetype>> choiceRequests;

    QCoro::Task<std::optional<QString>> askName(vendors::NamePurpose purpose,
                                                QString initial) override {
        // The request is logged before the queue is checked, so calls answered with nullopt still
        // appear in nameRequests.
        nameRequests.push_back({purpose, initial});
        std::optional<QString> answer;
        if (!names.empty()) {
            answer = names.front();
            names.pop_front();
        }
        co_return answer;
    }

    QCoro::Task<std::optional<vendors::ImportChoice>> askImportChoice(
        qsizetype currentCount, qsizetype importedCount) override {
        choiceRequests.emplace_back(currentCount, importedCount);
        std::optional<vendors::ImportChoice> answer;
        if (!choices.empty()) {
            answer = choices.front();
            choices.pop_front();
        }
        co_return answer;
    }
};

// The fake platform, messenger and prompts, bundled as the vendor screens take them.
struct VendorFixture {
    FakePlatform fake;
    FakeMessenger messenger;
    FakePrompts prompts;

    // With false, the services carry a null prompts pointer instead of the FakePrompts.
    vendors::VendorServices services(bool withFakePrompts = true) {
        return vendors::VendorServices{*fake.preferences, *fake.fileDialogs, *fake.clock, messenger,
                                       withFakePrompts ? &prompts : nullptr};
    }
    QString stored() const {
        return fake.preferences->values.value(platform::preference_keys::favoriteVendors());
    }
    // Writes straight into the fake's values map, so seeding is not counted among the preference
    // writes.
    void store(const QString& text) {
        fake.preferences->values.insert(platform::preference_keys::favoriteVendors(), text);
    }
};

}  // namespace quillory::test
