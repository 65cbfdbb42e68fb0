#pragma once

// The control panel's parts built on their own against the switcher emulator through the
// real remote control, on the settings pages' fixture (a connected switcher, a second one on
// demand, reports pushed by the switcher), with presses given as the framework delivers them.

#include "../settings/ZantorSettingsPageRig.h"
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

/** A connected switcher, a second one on demand (`useSecondSwitcher`), `report` and
    `settledMark`: the settings pages' fixture, without building a page. */
struct ControlPartsFixture : switcher_testing::ZantorSettingsPageFixture
{
    ZantorInfo& model() { return rig->model(); }
};
} // namespace control_parts_testing
