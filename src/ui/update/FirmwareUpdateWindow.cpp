#include "ui/update/FirmwareUpdateWindow.h"

#include "core/wireless/Pellan2BackUp.h"
#include "core/wireless/Pellan2FactoryResetter.h"
#include "sync/ThreadChecks.h"
#include "ui/common/AppFonts.h"
#include "ui/common/ToolWindows.h"

namespace
{
/** Where the list of rows sits in the content (the white panel is drawn around it). */
juce::Rectangle<int> firmwareListArea (juce::Rectangle<int> bounds)
{
    auto rest = bounds.withTrimmedTop (juce::jmin (bounds.getHeight(), 62));
    return juce::Rectangle<int> (368, 216).withCentre ({bounds.getCentreX(), rest.getY() + juce::jmin (rest.getHeight(), 216) / 2});
}
} // namespace

//==============================================================================
FirmwareUpdateComponent::FirmwareUpdateComponent (Session& s, HidDevices& hid, GenericFirmwareUpdater& updater,
                                                  Pellan2BackUp& backUpJob, Pellan2FactoryResetter& resetJob,
                                                  Property_Base<bool>& openFlag, Property_Base<bool>& busyFlag, FirmwareDataOTA& data)
    : session (s)
    , hidDevices (hid)
    , firmwareUpdater (updater)
    , backUp (backUpJob)
    , factoryResetter (resetJob)
    , isOpen (openFlag)
    , busy (busyFlag)
    , firmwareData (data)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    setSize (standardWidth, standardHeight);

    for (auto* label : {&title, &subtitle})
    {
        label->setFont (AppFonts::getFontWithPointHeight (14.0f, label == &title ? 1 : 0));
        label->setColour (juce::Label::textColourId, juce::Colours::black);
        label->setJustificationType (juce::Justification::centred);
        addAndMakeVisible (*label);
    }

    closeButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff7a7a7a));
    closeButton.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    closeButton.addListener (this);
    addAndMakeVisible (closeButton);

    busyConnection = busy.changed.connect ([this] (bool b)
                                           { onBusyChanged (b); });
    onBusyChanged (busy.get());
}

FirmwareUpdateComponent::~FirmwareUpdateComponent()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    busyConnection.disconnect();
    closeButton.removeListener (this);
}

void FirmwareUpdateComponent::onBusyChanged (bool isBusy)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (isBusy)
    {
        const auto* activity = backUp.deviceId.get() != -1            ? "Backup"
                               : factoryResetter.deviceId.get() != -1 ? "Factory Reset"
                                                                      : "Update";
        title.setText (juce::translate (juce::String (activity) + " in Progress"), juce::dontSendNotification);
        subtitle.setText (juce::translate ("Please do not unplug any of your devices"), juce::dontSendNotification);
    }
    else
    {
        title.setText (juce::translate ("Available Firmware Updates"), juce::dontSendNotification);
        subtitle.setText (juce::translate ("You may connect additional devices to check for updates."), juce::dontSendNotification);
    }
}

void FirmwareUpdateComponent::buttonClicked (juce::Button* button)
{
    if (button == &closeButton)
        closeRequested();
}

void FirmwareUpdateComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xffc4c4c4));
    const auto list = firmwareListArea (getLocalBounds()).toFloat();
    g.setColour (juce::Colour (0xffc4c4c4));
    g.fillRoundedRectangle (list.expanded (5.0f), 4.0f);
    g.setColour (juce::Colours::white);
    g.fillRoundedRectangle (list.expanded (4.0f), 4.0f);
}

void FirmwareUpdateComponent::resized()
{
    const int w = getWidth();
    title.setBounds (0, 10, w, 20);
    subtitle.setBounds (0, 30, w, 20);

    // The buttons' strip: "Update All" on its left, then Close.
    const auto list = firmwareListArea (getLocalBounds());
    const juce::Rectangle<int> strip ((w - 285) / 2, list.getBottom() + 19, 285, 33);
    closeButton.setBounds (strip.withTrimmedLeft (138 + 9).withWidth (138));
}

//==============================================================================
FirmwareUpdateWindow::FirmwareUpdateWindow (Session& session, HidDevices& hidDevices, GenericFirmwareUpdater& firmwareUpdater,
                                            Pellan2BackUp& backUp, Pellan2FactoryResetter& factoryResetter, FirmwareDataOTA& firmwareData)
    : ToolWindow (juce::Colour (0x00000000), titleBarHeight)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    content = std::make_unique<FirmwareUpdateComponent> (session, hidDevices, firmwareUpdater, backUp, factoryResetter,
                                                         isOpen, busy, firmwareData);
    holdContent (*content);

    closeConnection = content->closeRequested.connect ([this]
                                                       { close(); });
}

FirmwareUpdateWindow::~FirmwareUpdateWindow()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    closeConnection.disconnect();
    clearContentComponent();
    content.reset();
}

void FirmwareUpdateWindow::open (juce::Component& parent)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    bringUpToolWindow (*this, parent);
    if (!isOpen.get())
        isOpen.set (true);
}

void FirmwareUpdateWindow::close()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    removeFromDesktop();
    if (isOpen.get())
        isOpen.set (false);
}
