#pragma once

// What the source setup shows in place of the microphone controls for a source without
// microphone settings: `DigitalSourceDisplay` an icon and a hint per source kind (for
// Bluetooth the connected device's name once the console reports one), `USB2SourceDisplay`
// the microphone hosted on the console's second USB port, or that port's hint. Both only
// display; they write nothing. Message thread only.

#include "devices/console/ConsoleStatusRecords.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "sync/SyncPropertyBase.h"
#include "ui/common/RecordBinding.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class DigitalSourceDisplay : public juce::Component, private SyncPropertyBase<juce::String>::Listener
{
public:
    /** Builds the display of a source kind (an InputSourceType value) with its icon (owned,
        may be null) over the console's NETWORK record (which outlives it). */
    DigitalSourceDisplay (int sourceKind, std::unique_ptr<juce::Drawable> icon, TdSyncTypes::Network& network);
    ~DigitalSourceDisplay() override;

    /** Takes the connected device's name from `btConnectedAddress`: the text after its
        first " - ", empty without one. */
    void connectedDeviceChanged();

    /** Puts the text in the bottom third and the icon above it. */
    void resized() override;
    /** Draws the icon, then the hint or the connected device's name. */
    void paint (juce::Graphics& g) override;

    /** Returns the source kind. */
    int getSourceKind() const noexcept { return sourceKind; }
    /** Returns the hint as laid out. */
    const juce::AttributedString& getHint() const noexcept { return hint; }
    /** Returns the connected device's name (empty while none). */
    const juce::String& getConnectedDeviceName() const noexcept { return connectedName; }
    /** Returns the icon (may be null). */
    const juce::Drawable* getIcon() const noexcept { return icon.get(); }
    juce::Rectangle<int> getIconArea() const noexcept { return iconArea; }
    juce::Rectangle<int> getTextArea() const noexcept { return textArea; }

    /** Returns the hint of a source kind as drawn (empty for the kinds without one). */
    static juce::AttributedString makeHint (int sourceKind);

private:
    void syncPropertyChanged (SyncPropertyBase<juce::String>& property) override;

    const int sourceKind;
    std::unique_ptr<juce::Drawable> icon;
    TdSyncTypes::Network& network;
    juce::AttributedString hint;
    juce::String connectedName;
    juce::Rectangle<int> iconArea, textArea;
    RecordBinding addressListener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DigitalSourceDisplay)
};

class USB2SourceDisplay : public juce::Component
{
public:
    /** Follows the hosted device-type id (65535 none) and the channel colour for its whole
        life; both, and the NETWORK record, outlive it. */
    USB2SourceDisplay (Property_Base<int>& hostedDeviceType, sigslot::signal<juce::Colour>& channelColourChanged,
                       TdSyncTypes::Network& network);
    ~USB2SourceDisplay() override;

    /** Shows the hosted microphone's picture and name, or the port's hint for an unknown id. */
    void setHostedDevice (int deviceTypeId);
    /** Takes the channel colour as the tile's fill. */
    void setTileColour (juce::Colour colour);

    void resized() override;
    /** Draws the tile and the picture while the device is known. */
    void paint (juce::Graphics& g) override;

    /** Returns the hosted microphone's name for a device-type id; empty for unknown ids. */
    static juce::String hostedDeviceName (int deviceTypeId);

    bool isKnownDevice() const noexcept { return knownDevice; }
    juce::Colour getTileColour() const noexcept { return tileColour; }
    const juce::Drawable* getPicture() const noexcept { return picture.get(); }
    DigitalSourceDisplay& getFallback() noexcept { return fallback; }
    juce::Label& getNameLabel() noexcept { return nameLabel; }
    juce::Rectangle<int> getTileArea() const noexcept { return tileArea; }
    juce::Rectangle<int> getPictureArea() const noexcept { return pictureArea; }

private:
    DigitalSourceDisplay fallback;
    std::unique_ptr<juce::Drawable> picture;
    juce::Label nameLabel;
    bool knownDevice = true;
    juce::Colour tileColour;
    juce::Rectangle<int> tileArea, pictureArea, labelArea;
    sigslot::scoped_connection hostedConnection, colourConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (USB2SourceDisplay)
};
