/*
 * Stands in for the host that opens dialogs and shows: each request appends its name to calls and
 * keeps its arguments, while dialogOpens, existingCaptions and hostedShowStatus are set by the
 * test to decide the answers. Nothing is cleared between requests, so a test that needs a clean
 * record assigns a new object.
 */
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/ports/mode_host.h"
#include "settings/show_options.h"

namespace tavro::testing {

// A ModeHost that records what the start routine asked for, in order.
class FakeModeHost : public ModeHost {
public:
    bool dialogOpens = true;
    std::set<std::string> existingCaptions;
    int hostedShowStatus = 0;

    std::vector<std::string> calls;  // "dialog", "failure box", "preview", "password", ...
    std::vector<MessageBoxRequest> messages;
    // -1 marks a request that has not come, so a handle of 0 can be told apart from it.
    std::int32_t previewParent = -1;
    std::int32_t passwordOwner = -1;
    std::string searchedCaption;
    unsigned long hostedWindow = 0;
    ShowOptions hostedShow;

    bool runSettingsDialog() override {
        calls.push_back("dialog");
        return dialogOpens;
    }
    void showSettingsFailureMessage(const MessageBoxRequest& message) override {
        calls.push_back("failure box");
        messages.push_back(message);
    }
    void runPreview(std::int32_t parent) override {
        calls.push_back("preview");
        previewParent = parent;
    }
    void changePassword(std::int32_t owner) override {
        calls.push_back("password");
        passwordOwner = owner;
    }
    bool noWindowWithCaption(std::string_view caption) override {
        calls.push_back("find window");
        searchedCaption = std::string(caption);
        // True means no such window exists, so an empty set lets the saver start.
        return existingCaptions.count(searchedCaption) == 0;
    }
    void runSaver() override { calls.push_back("saver"); }
    int runHostedShow(unsigned long windowId, const ShowOptions& show) override {
        calls.push_back("hosted show");
        hostedWindow = windowId;
        hostedShow = show;
        return hostedShowStatus;
    }
};

}  // namespace tavro::testing
