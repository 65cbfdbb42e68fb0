#pragma once

// The three panels under the multitrack page's tabs: the recorder's multitrack, the USB 1
// output multitrack and the USB 1 input width. Recorder settings are written at once; a USB
// change that interrupts the console's USB audio is confirmed first: the panel emits the
// prompt text and then an action on the configuration panel's signals, and the action, run
// on "Apply", marks the console for reselection before it writes the mode. Message thread only.

#include "core/BaseSessionInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "sync/SyncProperty.h"
#include "sync/SyncPropertyBase.h"
#include "sync/TdSyncEnums.h"
#include "ui/common/DeviceConfigButton.h"
#include "ui/common/RecordBinding.h"
#include "ui/console/config/MultitrackConfig.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <utility>

namespace TdSyncTypes
{
class Output;
}

/** Sets a label up as the panels' information lines and adds it hidden to `owner`. */
void setUpInfoLabel (juce::Component& owner, juce::Label& label, float points, const juce::String& text, juce::Colour colour);

/** Fills `sentence` with lead, a space, the bold word, a space and the tail, centred, in one
    colour and point size. */
void makeEmphasisedSentence (juce::AttributedString& sentence, const juce::String& lead, const juce::String& bold,
                             const juce::String& tail, juce::Colour colour, float points);

/** Returns true for the multitrack modes without a USB output multitrack (0 and 3). */
constexpr bool isMultitrackOff (int mode) noexcept
{
    return mode == 0 || mode == 3;
}
/** Returns true for the expanded USB input modes (3 to 5). */
constexpr bool isExpandedUsb (int mode) noexcept
{
    return mode >= 3 && mode <= 5;
}

/** The five sentences of the output and recorder panels. */
struct MultitrackSentences
{
    MultitrackSentences();

    juce::AttributedString processingExcluded, fadersExcluded, allIncluded, levelWarning, hostedWarning;
};

/** What the USB panels share: the record and the configuration panel's confirmation links. */
class USBPanelBase : public juce::Component, protected SyncPropertyBase<OutputMultiModeType>::Listener
{
public:
    using UID = BaseSessionInfo::UID;
    using ApplyAction = std::function<void()>;

    USBPanelBase (TdSyncTypes::Output& output, sigslot::signal<ApplyAction>& applyRequest,
                  Property_Base<std::pair<UID, bool>>& reconnectSelection, Property_Base<UID>& selectedDevice,
                  sigslot::signal<juce::String>& applyPrompt);

    /** Asks for `wanted` on `property`: at once or through the confirmation, by the panel's rule. */
    virtual void requestMode (SyncProperty<OutputMultiModeType>& property, int wanted) = 0;

protected:
    /** Returns an action that marks the console shown now for reselection, runs `before`
        (when given) and then writes `wanted`. */
    ApplyAction makeReconnectingWrite (SyncProperty<OutputMultiModeType>& property, int wanted, std::function<void()> before = {});

    TdSyncTypes::Output& output;
    sigslot::signal<ApplyAction>& applyRequest;
    Property_Base<std::pair<UID, bool>>& reconnectSelection;
    Property_Base<UID>& selectedDevice;
    sigslot::signal<juce::String>& applyPrompt;
};

/** The layout and texts the recorder and USB output panels share: three options, a bypass
    switch, two labels, the sentences and the warning icon. */
class MultitrackModePanel
{
public:
    MultitrackModePanel (juce::Component& owner, const juce::String& disabledText);
    virtual ~MultitrackModePanel() = default;

    MultiButton& getOption (int option) { return *options[(size_t)option]; }
    DeviceConfigButton& getBypassButton() noexcept { return bypassButton; }
    juce::Label& getDisabledLabel() noexcept { return disabledLabel; }
    juce::Label& getBypassLabel() noexcept { return bypassLabel; }
    /** The sentences painted now, top to bottom (for tests and the description). */
    juce::StringArray getPaintedTexts() const;

protected:
    /** Shows a mode 0 to 2 (off, pre-fader, post-fader) with `bypass`. */
    void showMode (int plainMode, bool visibleLabel, bool bypass);
    void layOut (int w, int h);
    void paintTexts (juce::Graphics& g, int plainMode, bool bypass);
    juce::String describe (int plainMode, bool bypass) const;

    juce::Component& owner;
    std::array<std::unique_ptr<MultiButton>, 3> options;
    DeviceConfigButton bypassButton;
    juce::Rectangle<int> rectA, rectB, rectC, rectD;
    juce::Label disabledLabel, bypassLabel;
    MultitrackSentences sentences;
    std::unique_ptr<juce::Drawable> warningIcon;
    int shownMode = 0;
    bool shownBypass = false;
};

class USBOutPanel : public USBPanelBase, public MultitrackModePanel, private SyncPropertyBase<bool>::Listener
{
public:
    USBOutPanel (TdSyncTypes::Output& output, sigslot::signal<ApplyAction>& applyRequest,
                 Property_Base<std::pair<UID, bool>>& reconnectSelection, Property_Base<UID>& selectedDevice,
                 sigslot::signal<juce::String>& applyPrompt);
    ~USBOutPanel() override;

    void requestMode (SyncProperty<OutputMultiModeType>& property, int wanted) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void syncPropertyChanged (SyncPropertyBase<OutputMultiModeType>&) override;
    void syncPropertyChanged (SyncPropertyBase<bool>&) override;
    void updateDescription();

    RecordBinding modeListener;
    RecordBinding bypassListener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (USBOutPanel)
};

class RecorderPanel : public juce::Component,
                      public MultitrackModePanel,
                      private SyncPropertyBase<OutputMultiModeType>::Listener,
                      private SyncPropertyBase<bool>::Listener
{
public:
    explicit RecorderPanel (TdSyncTypes::Output& output);
    ~RecorderPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void syncPropertyChanged (SyncPropertyBase<OutputMultiModeType>&) override;
    void syncPropertyChanged (SyncPropertyBase<bool>&) override;
    void updateDescription();

    TdSyncTypes::Output& output;
    RecordBinding modeListener;
    RecordBinding bypassListener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecorderPanel)
};

class USBInPanel : public USBPanelBase, private juce::Button::Listener
{
public:
    USBInPanel (TdSyncTypes::Output& output, sigslot::signal<ApplyAction>& applyRequest,
                Property_Base<std::pair<UID, bool>>& reconnectSelection, Property_Base<UID>& selectedDevice,
                sigslot::signal<juce::String>& applyPrompt, SyncTree& tree);
    ~USBInPanel() override;

    void requestMode (SyncProperty<OutputMultiModeType>& property, int wanted) override;

    MultiButton& getStandardButton() noexcept { return *standard; }
    MultiButton& getExpandedButton() noexcept { return *expanded; }
    const juce::AttributedString& getExplanation() const noexcept { return explanation; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void syncPropertyChanged (SyncPropertyBase<OutputMultiModeType>&) override;
    void buttonClicked (juce::Button*) override;

    SyncTree& tree;
    std::unique_ptr<MultiButton> standard, expanded;
    juce::AttributedString explanation;
    juce::Rectangle<int> explanationArea;
    RecordBinding modeListener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (USBInPanel)
};
