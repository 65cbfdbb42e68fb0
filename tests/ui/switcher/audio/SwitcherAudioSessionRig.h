#pragma once

// The switcher's audio pages against a switcher in a real session slot (the emulator on
// 127.0.0.1): the followed-switcher key the windows own, the overlay's keep-open flag, and
// the rig's view of what the emulator received; a second switcher to rebind to.

#include "SessionTestFixture.h"
#include "ZantorSessionRig.h"

#include "core/BaseSessionInfo.h"
#include "sync/Property.h"

#include <memory>
#include <string>

namespace switcher_audio_testing
{
struct SwitcherAudioFixture : SessionFixture
{
    std::unique_ptr<switcher_testing::ZantorSessionRig> rig;
    /** A second switcher, made by useSecondSwitcher. */
    std::unique_ptr<switcher_testing::ZantorSessionRig> second;
    Property_Base<BaseSessionInfo::UID> deviceUID;
    Property_Base<bool> keepOpen{false};

    void SetUp() override
    {
        SessionFixture::SetUp();
        rig = std::make_unique<switcher_testing::ZantorSessionRig> (*session);
        ASSERT_TRUE (rig->isReady());
        ASSERT_TRUE (rig->connect());
        // The state requests' replies are handled before tests mark the emulator's log.
        ASSERT_TRUE (rig->waitUntilSettled());
    }

    void TearDown() override
    {
        second.reset();
        rig.reset();
        SessionFixture::TearDown();
    }

    /** A mark in the emulator's log taken once what was sent before has arrived. */
    size_t mark()
    {
        rig->waitUntilDelivered();
        return rig->mark();
    }

    /** A second switcher in a slot of its own, connected, with its state settled. */
    switcher_testing::ZantorSessionRig& useSecondSwitcher()
    {
        second = std::make_unique<switcher_testing::ZantorSessionRig> (*session, switcher_testing::ZantorSessionRig::secondSwitcher());
        EXPECT_TRUE (second->isReady());
        EXPECT_TRUE (second->connect());
        // What the connection asked of it has arrived and been answered before a test
        // marks its log.
        EXPECT_TRUE (second->waitUntilSettled());
        return *second;
    }

    /** Follows the rig's switcher. */
    void follow() { deviceUID.set (rig->key); }

    /** What the emulator received after `mark` with the prefix, waiting for `count`: one
        message a line. */
    std::string sent (size_t mark, size_t count, const juce::String& prefix)
    {
        return rig->receivedSince (mark, count, prefix).joinIntoString ("\n").toStdString();
    }

    /** Expected messages, one a line, as `sent` gives them. */
    static std::string lines (const juce::StringArray& expected) { return expected.joinIntoString ("\n").toStdString(); }
};
} // namespace switcher_audio_testing
