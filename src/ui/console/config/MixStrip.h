#pragma once

// One console channel on the routing page: the icon and name of the channel's source, a
// fader for that source's level in the selected output mix, and a button that cycles the
// source through linked, unlinked and left out of that mix.
//
// A strip binds to the console only while the page is active: the channel's source and
// output mute, and the (source, selected mix) send. The fader writes only when the user moves
// it; a level that the console reports is shown, never written back. Message thread only.

#include "core/BaseSessionInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "sync/SyncPropertyBase.h"
#include "sync/TdSyncChannel.h"
#include "sync/TdSyncInputSource.h"
#include "ui/common/ColouredDrawableButton.h"
#include "ui/common/FaderLookAndFeels.h"
#include "ui/common/RecordBinding.h"
#include "ui/console/config/RoutingIcons.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>
#include <vector>

class HidDevices;

/** Returns the name a strip shows for a source ("Combo 1 " ... "Soundpads "), translated and
    followed by one space; only the space for any other source. */
juce::String sourceDisplayName (int source);

/** The strip's vertical fader: the level, the console's anchor and the linked bar. */
class MixStripFader : public juce::Component, private juce::Slider::Listener
{
public:
    /** Where the reference mark sits, as a slider position. */
    static constexpr float referenceLevel = 0.709f;

    MixStripFader();
    ~MixStripFader() override;

    /** The slider position, 0 to 1; a change moves the slider without notifying. */
    Property_Base<float> level{0.0f};
    /** The console's anchor, drawn as a mark; a change repaints. */
    Property_Base<float> anchor{0.5f};
    /** Draws the bar between anchor and level; a change repaints. */
    Property_Base<bool> linked{false};
    /** Turns the thumb red. */
    Property_Base<bool> muted{false};
    /** Emitted with the new level whenever the user moves the slider (never for a level set
        through `level`). */
    sigslot::signal<float> movedByUser;

    juce::Slider& getSlider() noexcept { return slider; }
    /** Returns true while the reference triangles are drawn. */
    bool showsReferenceMarks() const noexcept;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void sliderValueChanged (juce::Slider*) override;
    void mutedChanged (bool isMuted);

    MixStripLookAndFeel lookAndFeel{anchor, linked};
    juce::Slider slider;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixStripFader)
};

class MixStrip : public juce::Component,
                 private juce::Button::Listener,
                 private SyncPropertyBase<InputSourceType>::Listener,
                 private SyncPropertyBase<bool>::Listener,
                 private SyncPropertyBase<TdSyncTypes::Mix::LevelWithAnchorT>::Listener
{
public:
    using UID = BaseSessionInfo::UID;

    /** Builds the strip for `channel` (0 to 8); nothing is bound until `active` turns true. */
    MixStrip (SyncTree& tree, Property_Base<int>& selectedMix, Property_Base<bool>& active, int channel,
              Property_Base<UID>& selectedDevice, HidDevices& hidDevices);
    ~MixStrip() override;

    /** Returns the channel's source as the console holds it (-1: none). */
    int getSource() const;
    /** Returns true when the channel carries one of the sixteen sources. */
    bool hasSource() const;

    /** Whether the link button may be used; the page sets it, then calls updateLinkButton. */
    bool linkEnabled = true;
    /** Shows the send's link state on the button (text, image, enablement, description). */
    void updateLinkButton();

    MixStripFader& getFader() noexcept { return fader; }
    ColouredDrawableButton& getLinkButton() noexcept { return linkButton; }
    const juce::Drawable* getIcon() const noexcept { return icon.get(); }
    /** The link button's state text ("Linked. Click to unlink."...). */
    const juce::String& getLinkText() const noexcept { return linkText; }
    /** Returns the number of console properties the strip listens to. */
    std::size_t listenerCount() const noexcept;
    /** The send the strip edits: the source's send to the selected mix, or null. */
    TdSyncTypes::SourceMixSend* currentSend() const;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void activeChanged (bool isActive);
    void bindMix (int mix);
    void unbindMix();
    void sourceChanged();
    void faderMoved (float newLevel);
    void selectedDeviceChanged (UID key);
    void updateFader();
    float paintAlpha() const;

    void buttonClicked (juce::Button*) override;
    void syncPropertyChanged (SyncPropertyBase<InputSourceType>&) override;
    void syncPropertyChanged (SyncPropertyBase<bool>& property) override;
    void syncPropertyChanged (SyncPropertyBase<TdSyncTypes::Mix::LevelWithAnchorT>&) override;

    Property_Base<int>& selectedMix;
    Property_Base<bool>& active;
    TdSyncTypes::Channel channel;
    TdSyncTypes::InputSource inputSource;
    HidDevices& hidDevices;
    std::unique_ptr<juce::Drawable> icon;
    MixStripFader fader;
    ColouredDrawableButton linkButton{ColouredDrawableButton::roundedShape};
    std::optional<MixLinkIcon> shownLinkIcon;
    juce::String linkText;

    RecordBinding sourceListener;
    RecordBinding channelListener;
    RecordBinding sendListener;
    RecordBinding levelListener;

    sigslot::scoped_connection activeConnection;
    std::vector<sigslot::scoped_connection> activeConnections;
    RecordBinding deviceBinding; // follows the selected console for the icons

    bool pendingLink = false;
    bool isBrisko = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixStrip)
};
