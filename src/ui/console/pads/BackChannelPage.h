#pragma once

// The back channel part of a mixer pad's page: while the pad is held the console builds a
// separate mix in which the chosen channels talk to each other. One numbered button per
// microphone channel (channel 1 is always in and cannot be switched) and one each for the
// USB 1 chat, USB 2 main and Bluetooth channels. The four- and two-channel consoles differ
// only in their number of channels.
//
// A click toggles the pad's property; the look follows the console's value. Building it
// writes nothing. Message thread only.

#include "sync/Property.h"
#include "sync/Signals.h"
#include "sync/SyncPropertyBase.h"
#include "sync/TdSyncPads.h"
#include "ui/common/RecordBinding.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class BackChannelPage : public juce::Component, public juce::Button::Listener, private SyncPropertyBase<bool>::Listener
{
public:
    /** A channel's button: type 0 is channel 1 (always on), 1 to 3 channels 2 to 4 (numbered),
        4 to 6 USB 1 chat, USB 2 main and Bluetooth (an icon). */
    class BackChanButton final : public juce::Button
    {
    public:
        explicit BackChanButton (int type);
        ~BackChanButton() override;

        /** Shows the state: background, caption and icon colours, and the spoken state. */
        void setOn (bool on);
        bool isOn() const noexcept { return on; }
        int getType() const noexcept { return type; }
        juce::Label& getCaption() noexcept { return caption; }
        juce::Colour getBackgroundColour() const noexcept { return background; }
        const juce::Drawable* getIcon() const noexcept { return icon.get(); }

        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
        void resized() override;

    private:
        std::unique_ptr<juce::Drawable> icon;
        juce::Rectangle<int> iconBox;
        juce::Label caption;
        const int type;
        juce::Colour background;
        juce::String spokenName;
        bool on = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BackChanButton)
    };

    /** The microphone channels of a console: 4 or 2. */
    BackChannelPage (TdSyncTypes::SoundPads& pads, Property_Base<int>& selectedPad, int channels);
    ~BackChannelPage() override;

    /** Follows the pad with this index; a negative index or a missing pad keeps the binding. */
    void bindPad (int padIndex);

    void buttonClicked (juce::Button* button) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    const std::vector<std::unique_ptr<BackChanButton>>& getChannelButtons() const noexcept { return channelButtons; }
    BackChanButton& getUsbChatButton() noexcept { return *usbChatButton; }
    BackChanButton& getUsbMainButton() noexcept { return *usbMainButton; }
    BackChanButton& getBluetoothButton() noexcept { return *bluetoothButton; }
    juce::Label& getDescriptionLabel() noexcept { return description; }
    juce::Rectangle<int> getChannelRow() const noexcept { return channelRow; }
    juce::Rectangle<int> getMicrophoneIconArea() const noexcept { return microphoneIconArea; }
    juce::Rectangle<int> getBackChannelIconArea() const noexcept { return backChannelIconArea; }
    TdSyncTypes::Pad* getBoundPad() const noexcept { return pad.get(); }

private:
    void syncPropertyChanged (SyncPropertyBase<bool>& property) override;
    /** The pad's property behind a button, or null (channel 1, or a channel this console lacks). */
    SyncProperty<bool>* propertyOf (const BackChanButton& button) const;

    std::vector<std::unique_ptr<BackChanButton>> channelButtons;
    juce::Rectangle<int> channelRow;
    std::shared_ptr<TdSyncTypes::Pad> pad;
    TdSyncTypes::SoundPads& pads;
    juce::Label description;
    std::unique_ptr<juce::Drawable> microphoneIcon, backChannelIcon;
    juce::Rectangle<int> microphoneIconArea, backChannelIconArea;
    std::unique_ptr<BackChanButton> usbChatButton, usbMainButton, bluetoothButton;
    RecordBinding listeners;
    sigslot::scoped_connection selection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BackChannelPage)
};

/** Channels 1 to 4. */
class BackChannelPageHalvex final : public BackChannelPage
{
public:
    BackChannelPageHalvex (TdSyncTypes::SoundPads& pads, Property_Base<int>& selectedPad)
        : BackChannelPage (pads, selectedPad, 4)
    {
    }
};

/** Channels 1 and 2; the console's Mic3 and Mic4 values are neither shown nor written. */
class BackChannelPageBrisko final : public BackChannelPage
{
public:
    BackChannelPageBrisko (TdSyncTypes::SoundPads& pads, Property_Base<int>& selectedPad)
        : BackChannelPage (pads, selectedPad, 2)
    {
    }
};
