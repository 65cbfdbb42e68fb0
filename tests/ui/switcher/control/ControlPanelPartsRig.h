#pragma once

// The control panel's parts built on their own against the switcher emulator through the
// real remote control: a connected switcher, a second one on demand, reports pushed by the
// switcher and presses given as the framework would deliver them.

#include "../ZantorWindowRig.h"
#include "MessageLoop.h"

#include <gtest/gtest.h>

#include <memory>

namespace control_parts_testing
{
using switcher_testing::ZantorSessionRig;

/** A left-button press on the middle of `c`, as the framework hands it to `mouseDown`. */
inline juce::MouseEvent pressOn (juce::Component& c)
{
    const auto at = c.getLocalBounds().getCentre().toFloat();
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys::leftButtonModifier,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, at, now, 1, false);
}

inline juce::OSCMessage intMessage (const juce::String& address, int value)
{
    juce::OSCMessage m{juce::OSCAddressPattern (address)};
    m.addInt32 (value);
    return m;
}

inline juce::OSCMessage textMessage (const juce::String& address, const juce::String& value)
{
    juce::OSCMessage m{juce::OSCAddressPattern (address)};
    m.addString (value);
    return m;
}

struct ControlPartsFixture : switcher_testing::ZantorWindowFixture
{
    std::unique_ptr<ZantorSessionRig> second;

    void SetUp() override
    {
        ZantorWindowFixture::SetUp();
        ASSERT_TRUE (rig->connect());
        testing_support::pumpMessages (100);
    }

    void TearDown() override
    {
        second.reset();
        ZantorWindowFixture::TearDown();
    }

    ZantorInfo& model() { return rig->model(); }

    /** A second switcher ("Booth", known as 127.0.0.2, reached on 127.0.0.1), connected. */
    ZantorSessionRig& useSecondSwitcher()
    {
        ZantorSessionRig::Options options;
        options.name = "Booth";
        options.keyAddress = "127.0.0.2";
        options.serialNumber = "ZT-0002";
        second = std::make_unique<ZantorSessionRig> (*session, options);
        EXPECT_TRUE (second->isReady());
        EXPECT_TRUE (second->connect());
        testing_support::pumpMessages (100);
        return *second;
    }

    /** The switcher reports a value; waits (bounded) until the condition holds. */
    template <typename Condition>
    static bool report (ZantorSessionRig& r, const juce::OSCMessage& message, Condition&& reached)
    {
        r.push (message);
        return r.waitFor (std::forward<Condition> (reached));
    }

    /** A mark taken once what was sent before has arrived. */
    static size_t settledMark (ZantorSessionRig& r)
    {
        testing_support::pumpMessages (100);
        return r.mark();
    }
};
} // namespace control_parts_testing
