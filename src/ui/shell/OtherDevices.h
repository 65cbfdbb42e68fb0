#pragma once

// The sidebar's footer while a device is selected: a left-pointing chevron, the number of
// the other connected devices in a circle and "other devices connected". A click clears the
// selection, which brings the whole list back.

#include "core/BaseSessionInfo.h"
#include "sync/Property.h"
#include "ui/common/OnScreenTextEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class OtherDevices : public juce::Component
{
public:
    using UID = BaseSessionInfo::UID;

    explicit OtherDevices (Property_Base<UID>& selectedDevice);
    ~OtherDevices() override;

    /** The number of the other connected devices. */
    Property_Base<int> otherCount{0};

    juce::String getCaption() const { return caption.getText(); }

    /** Clears the selection unless it is clear already. */
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void lookAndFeelChanged() override;

private:
    void countChanged (int count);
    void styleCaption();

    Property_Base<UID>& selectedDevice;
    std::unique_ptr<juce::Drawable> chevron;
    /** A text editor only while on screen (the footer shows only with a device selected). */
    OnScreenTextEditor caption;
    sigslot::scoped_connection connection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OtherDevices)
};
