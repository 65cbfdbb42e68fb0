#pragma once

// One input of the streaming console on its audio setup page: the stream level fader on the
// left, the headphone level fader on the right, the link button that ties the two together
// and, on the three microphone inputs, the button that opens the input's setup.
//
// A 10 ms tick writes what the user (or an applied profile) moved and, while the input is
// linked, moves the other fader along; the console's changes move the faders through the
// property listeners. A fader moved from the console is remembered as seen, so nothing the
// console sends is written back: a level outside 0 to 1 is shown at the nearest end and
// stays as the console holds it.
//
// Message thread only.

#include "sync/Property.h"
#include "sync/Signals.h"
#include "sync/SyncPropertyBase.h"
#include "sync/TdSyncInputSource.h"
#include "sync/TdSyncMasterChannel.h"
#include "ui/common/RecordBinding.h"
#include "ui/console/quelby/QuelbyFader.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** What distinguishes the seven inputs, by strip index. */
struct QuelbyStripInfo
{
    /** The English name, translated where shown. */
    const char* name;
    /** The console's input source (INPUTSOURCE index) of the input. */
    int source;
    /** The channel icon's box. */
    int iconWidth, iconHeight;
    /** Whether the strip has the setup button. */
    bool hasSetup;
};

/** Returns the table row of strip index 0 to 6 (0 combo input, 1 headset, 2 wireless mic,
    3 sound pads, 4 USB 1, 5 HDMI, 6 USB 2); other indices are taken as the nearest. */
const QuelbyStripInfo& quelbyStripInfo (int stripIndex) noexcept;

/** The number of strips. */
inline constexpr int quelbyStripCount = 7;

class QuelbyChanStrip : public juce::Component,
                        public juce::Timer,
                        private juce::Slider::Listener,
                        private juce::Button::Listener,
                        private SyncPropertyBase<bool>::Listener,
                        private SyncPropertyBase<float>::Listener,
                        private SyncPropertyBase<TdSyncTypes::Mix::LevelWithAnchorT>::Listener
{
public:
    /** The link state shown as one of two pictures. */
    class LinkButton final : public juce::Button
    {
    public:
        /** Follows `linked` from now on. */
        explicit LinkButton (Property_Base<bool>& linked);
        ~LinkButton() override;

        /** Shows the linked or the unlinked picture. */
        void setLinked (bool isLinked);
        bool showsLinked() const noexcept { return linkedShown; }

        void resized() override;
        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    private:
        std::unique_ptr<juce::Drawable> icon;
        juce::Rectangle<int> iconBox;
        bool linkedShown = false;
        sigslot::scoped_connection connection;
    };

    /** The round-cornered button that asks for the input's setup. */
    class ConfigButton final : public juce::Button
    {
    public:
        ConfigButton();
        void resized() override;
        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    private:
        std::unique_ptr<juce::Drawable> icon;
        juce::Rectangle<int> iconBox;
    };

    /** Builds strip `stripIndex` on the console tree; `channelConfig` is emitted with the
        index by the setup button, `manualChange` after each user change. All outlive it. */
    QuelbyChanStrip (SyncTree& tree, int stripIndex, sigslot::signal<int>& channelConfig, sigslot::signal<>& manualChange);
    ~QuelbyChanStrip() override;

    /** The strip's copy of the console's link state. */
    Property_Base<bool> linked{false};
    /** Runs the tick while true (the page sets it while it is shown). */
    Property_Base<bool> linkTimerRunning{false};
    static constexpr int linkTickMs = 10;

    /** Greys the strip and disables its controls, or the reverse. */
    void setStripEnabled (bool enabled);
    bool isStripEnabled() const noexcept { return stripEnabled; }

    /** Forgets what was seen, writes both levels at once (one tick) and restarts the tick. */
    void restartLinkTimer();

    /** One tick: writes the faders the user or an apply moved; while linked the other follows. */
    void timerCallback() override;

    /** Moves a fader with an asynchronous notification, as an applied profile does; the next
        tick writes it. */
    void setStreamFader (double level);
    void setHeadphoneFader (double level);

    int getStripIndex() const noexcept { return channelIndex; }
    QuelbyFader& getStreamFader() noexcept { return streamFader; }
    QuelbyFader& getHeadphoneFader() noexcept { return headphoneFader; }
    LinkButton& getLinkButton() noexcept { return *linkButton; }
    /** The setup button; only strips 0 to 2 show it. */
    ConfigButton& getConfigButton() noexcept { return *configButton; }

    /** The levels this strip's views hold: what the console reported or what was last written. */
    float getStreamLevel() const;
    float getHeadphoneLevel() const;
    /** The console's link state of the input, as last read or written. */
    SyncProperty<bool>& getMixLink() noexcept { return mixSend().mixLink; }

    juce::Rectangle<int> getChannelIconBox() const noexcept { return channelIconBox; }
    juce::Rectangle<int> getBackground() const noexcept { return background; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    TdSyncTypes::SourceMixSend& mixSend() const noexcept { return *inputSource.mixSends[0]; }
    SyncProperty<float>& streamLevel() const noexcept { return streamMix[(size_t)channelIndex]; }
    void writeHeadphoneLevel (double level);
    /** Moves a fader to a level the console holds and marks it seen, so it is not written back. */
    void showStream (double level);
    void showHeadphone (double level);
    bool anyDragging() const noexcept { return streamFader.isDragging() || headphoneFader.isDragging(); }
    void resetStream();
    void resetHeadphone();

    void sliderValueChanged (juce::Slider*) override {}
    void sliderDragEnded (juce::Slider* slider) override;
    void buttonClicked (juce::Button* button) override;
    void syncPropertyChanged (SyncPropertyBase<bool>& property) override;
    void syncPropertyChanged (SyncPropertyBase<float>& property) override;
    void syncPropertyChanged (SyncPropertyBase<TdSyncTypes::Mix::LevelWithAnchorT>& property) override;

    const int channelIndex;
    const QuelbyStripInfo& info;
    sigslot::signal<int>& channelConfig;
    sigslot::signal<>& manualChange;
    mutable TdSyncTypes::InputSource inputSource;
    mutable TdSyncTypes::QuelbyStreamMix streamMix;

    double lastStreamValue = 0.0, lastHeadphoneValue = 0.0;
    bool stripEnabled = true;

    std::unique_ptr<LinkButton> linkButton;
    std::unique_ptr<ConfigButton> configButton;
    QuelbyFader streamFader, headphoneFader;
    std::unique_ptr<juce::Drawable> channelIcon, streamIcon, headphoneIcon;
    juce::Rectangle<int> channelIconBox, streamIconBox, headphoneIconBox, background;

    RecordBinding linkListener;
    RecordBinding streamListeners;
    RecordBinding headphoneListener;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuelbyChanStrip)
};
