#pragma once

// The page of a mixer pad: its trigger mode, its mix mode (a row of tiles) and, below the
// row, what belongs to that mode: the censor part, the fade part, the back channel part, the
// console's ducking depth or a word on the talk-back muting mode. The models are rows of one
// table: their mode row, back channel part, fade caption and ducking text.
//
// Everything shown is the console's; building the page writes nothing, a console value is
// shown clamped and never written back, a button or tile writes only a change. The model
// binds its pad last, once every part exists. Message thread only.

#include "core/BaseSessionInfo.h"
#include "sync/Clock.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "sync/SyncProperty.h"
#include "sync/SyncPropertyBase.h"
#include "sync/TdSyncPads.h"
#include "ui/common/RecordBinding.h"
#include "ui/console/pads/BackChannelPage.h"
#include "ui/console/pads/CensorPage.h"
#include "ui/console/pads/DraggableValueLabel.h"
#include "ui/console/pads/MixModeSelector.h"
#include "ui/console/pads/MixerFadePage.h"
#include "ui/console/pads/TriggerModeButton.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class DirectoryChooser;
class FilePlayer;
class PadAssigner;
class Session;
class SyncTree;

class PadsMixerPage : public juce::Component,
                      public juce::Button::Listener,
                      public juce::Label::Listener,
                      private SyncPropertyBase<TdSyncTypes::Pad::MixerMode>::Listener,
                      private SyncPropertyBase<TdSyncTypes::Pad::TriggerMode>::Listener,
                      private SyncPropertyBase<float>::Listener
{
public:
    using UID = BaseSessionInfo::UID;

    /** What the page is given; none of it is owned. */
    struct Links
    {
        TdSyncTypes::SoundPads& pads;
        Property_Base<int>& selectedPad;
        juce::AudioFormatManager& formats;
        Session& deviceSession;
        Property_Base<UID>& currentDevice;
        PadAssigner& assigner;
        Property_Base<int>& assignedPad;
        FilePlayer& player;
        /** The owner's request to stop the censor preview. */
        sigslot::signal<>& stopPreview;
        SyncTree& tree;
        DirectoryChooser& chooser;
    };

    /** What a console model changes. */
    struct Model
    {
        /** Microphone channels of the back channel part; 0 for none (no back channel mode). */
        int backChannels;
        /** The scrolling row of all five modes, or three fixed tiles. */
        bool scrollingModes;
        /** Whether the talk-back muting mode explains itself. */
        bool banterguard;
        const char* excludeCaption;
        const char* duckingText;
    };
    static const Model halvex, brisko, quelby;

    static constexpr float minimumDepth = -12.0f, maximumDepth = 0.0f;

    PadsMixerPage (const Links& links, const Model& model, Clock& clock = Clock::system());
    ~PadsMixerPage() override;

    /** Binds to the pad with this index; a negative index keeps the binding. */
    void bindPad (int padIndex);

    void buttonClicked (juce::Button* button) override;
    void labelTextChanged (juce::Label* label) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    MixModeSelectorBase& getSelector() noexcept { return *selector; }
    BackChannelPage* getBackChannelPage() const noexcept { return backChannelPage.get(); }
    MixerFadePage& getFadePage() noexcept { return *fadePage; }
    CensorPage& getCensorPage() noexcept { return *censorPage; }
    DraggableValueLabel& getDepthLabel() noexcept { return *depthLabel; }
    juce::Label& getDepthCaption() noexcept { return depthCaption; }
    juce::Label& getDepthUnitCaption() noexcept { return depthUnitCaption; }
    TriggerModeButton& getMomentary() noexcept { return *momentaryButton; }
    TriggerModeButton& getLatching() noexcept { return *latchingButton; }
    juce::Rectangle<int> getTextArea() const noexcept { return textArea; }
    bool showsBanterguardText() const noexcept { return showBanterguardText; }
    bool showsDuckingControls() const noexcept { return showDuckingControls; }
    TdSyncTypes::Pad* getBoundPad() const noexcept { return pad.get(); }

private:
    void syncPropertyChanged (SyncPropertyBase<TdSyncTypes::Pad::MixerMode>& property) override;
    void syncPropertyChanged (SyncPropertyBase<TdSyncTypes::Pad::TriggerMode>& property) override;
    void syncPropertyChanged (SyncPropertyBase<float>& property) override;
    void refreshMixMode();
    void refreshTrigger();
    void writeDepth (float depth);

    const Model model;
    std::shared_ptr<TdSyncTypes::Pad> pad;
    std::unique_ptr<MixModeSelectorBase> selector;
    std::unique_ptr<BackChannelPage> backChannelPage;
    std::unique_ptr<MixerFadePage> fadePage;
    const juce::String duckingText;
    bool showBanterguardText = false;
    TdSyncTypes::SoundPads& pads;
    Property_Base<int>& selectedPad;
    std::unique_ptr<CensorPage> censorPage;
    const juce::String banterguardText;
    bool showDuckingControls = false;
    juce::Rectangle<int> textArea;
    SyncProperty<float> duckerDepth;
    juce::Label depthCaption, depthUnitCaption;
    std::unique_ptr<DraggableValueLabel> depthLabel;
    juce::Path depthBox;
    std::unique_ptr<TriggerModeButton> momentaryButton, latchingButton;

    RecordBinding modeListener;
    RecordBinding triggerListener;
    RecordBinding depthListener;
    sigslot::scoped_connection selection, depthEdits;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PadsMixerPage)
};

/** The four-channel console: five scrolling modes, four back channels, "Exclude Host". */
class PadsMixerPageHalvex final : public PadsMixerPage
{
public:
    explicit PadsMixerPageHalvex (const Links& links, Clock& clock = Clock::system())
        : PadsMixerPage (links, halvex, clock)
    {
    }
};

/** The two-channel console: as the four-channel one with two back channels. */
class PadsMixerPageBrisko final : public PadsMixerPage
{
public:
    explicit PadsMixerPageBrisko (const Links& links, Clock& clock = Clock::system())
        : PadsMixerPage (links, brisko, clock)
    {
    }
};

/** The streaming console: censor, fade and ducking; "Exclude Microphone". */
class PadsMixerPageQuelby final : public PadsMixerPage
{
public:
    explicit PadsMixerPageQuelby (const Links& links, Clock& clock = Clock::system())
        : PadsMixerPage (links, quelby, clock)
    {
    }
};
