#pragma once
// A ReceiptUi that answers at once and records what the state asked of it.

#include "receipt/receipt_ui.h"

#include <deque>
#include <vector>

namespace quillory::test {

class FakeReceiptUi : public screen::ReceiptUi {
public:
    std::vector<ui::MessageBar> messages;
    int hides = 0;
    int firstRunDialogs = 0;
    int changeDialogs = 0;
    bool changeAnswer = true;
    std::deque<std::optional<QString>> vendorAnswers;
    QList<QPair<QString, qint64>> lastVendorCounts;
    int settingsOpened = 0;
    // Callbacks waiting for the first frame; run them with runFirstFrame().
    std::vector<std::function<void()>> firstFrame;

    void showMessage(ui::MessageBar bar) override { messages.push_back(std::move(bar)); }
    void hideMessage() override { ++hides; }
    bool firstRunAnswer = true;
    QCoro::Task<bool> showFirstRunFolderDialog() override {
        ++firstRunDialogs;
        co_return firstRunAnswer;
    }
    QCoro::Task<bool> askChangeFolder() override {
        ++changeDialogs;
        co_return changeAnswer;
    }
    QCoro::Task<std::optional<QString>> pickVendor(
        QList<QPair<QString, qint64>> vendorCounts) override {
        lastVendorCounts = vendorCounts;
        if (vendorAnswers.empty()) {
            co_return std::nullopt;
        }
        auto answer = vendorAnswers.front();
        vendorAnswers.pop_front();
        co_return answer;
    }
    // Passwords handed out in order; an empty queue answers "cancelled".
    std::deque<std::optional<QString>> passwordAnswers;
    std::vector<std::pair<QString, bool>> passwordAsks;  // file name, wrong before
    QCoro::Task<std::optional<QString>> askPassword(QString fileName, bool wrongBefore) override {
        passwordAsks.emplace_back(fileName, wrongBefore);
        if (passwordAnswers.empty()) {
            co_return std::nullopt;
        }
        auto answer = passwordAnswers.front();
        passwordAnswers.pop_front();
        co_return answer;
    }
    // What the duplicate question was asked with, and its answer.
    std::vector<archive::DuplicateCheck> duplicateAsks;
    bool fileDuplicateAnswer = false;
    QCoro::Task<bool> askFileDuplicate(archive::DuplicateCheck found) override {
        duplicateAsks.push_back(found);
        co_return fileDuplicateAnswer;
    }
    void openSettings() override { ++settingsOpened; }
    void afterFirstFrame(std::function<void()> callback) override {
        firstFrame.push_back(std::move(callback));
    }
    void runFirstFrame() {
        auto callbacks = std::move(firstFrame);
        firstFrame.clear();
        for (auto& callback : callbacks) {
            callback();
        }
    }
    QString lastText() const { return messages.empty() ? QString() : messages.back().text; }
};

}  // namespace quillory::test
