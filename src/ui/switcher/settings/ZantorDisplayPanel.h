#pragma once

// The display page of the switcher's device configuration: one slider for the brightness of
// the switcher's display and buttons. The slider never writes on its own: a 100 ms timer
// copies its value into the model when the user moved it and it differs, so a drag sends at
// most ten changes a second, an idle page sends nothing, and a value the switcher reports
// (shown clamped to 0-100) is never written back. While the user drags, or a move waits for
// its tick, the user's value stands: a report then (often the switcher's answer to an
// earlier value) is not shown, and once the drag ends the value where the user left it is
// sent if the switcher holds another.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/RecordBinding.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class Session;

class ZantorDisplayPanel : public juce::Component,
                           private juce::Timer
{
public:
    using UID = BaseSessionInfo::UID;

    ZantorDisplayPanel (Session* session, Property_Base<UID>* selectedDevice);
    ~ZantorDisplayPanel() override;

    void deviceChanged (UID uid);
    void brightnessChanged (float v);
    void timerCallback() override;
    void resized() override;

    juce::Slider& getSlider() { return slider; }
    bool isTicking() const { return isTimerRunning(); }

private:
    Session& session;
    Property_Base<UID>& selectedDevice;
    std::unique_ptr<juce::Drawable> displayIcon;
    juce::Label label;
    std::unique_ptr<juce::Drawable> smallSun, largeSun;
    juce::Slider slider;
    RecordBinding deviceBinding;
    /** True from a user's move of the slider until the next tick. */
    bool movedByUser = false;
    /** True while the user drags the slider's thumb. */
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZantorDisplayPanel)
};
