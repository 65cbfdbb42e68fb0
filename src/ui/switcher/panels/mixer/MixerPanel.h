#pragma once

// The body of the switcher's audio mixer window: the top row (the mix being edited, how
// that mix is fed, the master compressor and delay buttons with the delay's value, the
// master meter) and up to nine channel strips side by side with the add-strip button
// behind the last. It edits the switcher's state model only; the remote control's bridges
// carry every change to the switcher. It owns the processing overlay, which it opens on the
// master compressor, the delay or a strip's source page.
//
// It follows the switcher only while `active` is true: then it keeps the meters client's
// metering switch on and feeds the meters every 33 ms; deactivation and destruction turn
// it off again.
//
// Message thread only. The meter timer reads the meters client's level table, whose values
// are single atomic stores, without a lock.

#include "core/BaseSessionInfo.h"
#include "switcher/ZantorInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/FillComponent.h"
#include "ui/common/MeterComponent.h"
#include "ui/common/RecordBinding.h"
#include "ui/switcher/panels/mixer/MixerSelectors.h"
#include "ui/switcher/panels/mixer/NewStripButton.h"
#include "ui/switcher/panels/mixer/Strip.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

class Session;
class ZantorAudioProcessingOverlay;
class ZantorDialogues;

class MixerPanel : public juce::Component, public juce::Timer, public juce::ComponentListener
{
public:
    using MixSelector = MixerMixSelector;
    using OutputMixSelector = MixerOutputMixSelector;
    using Button = MixerIconButton;

    static constexpr int numStrips = ZantorInfo::numAudioSources;
    static constexpr int maxStrips = 9;
    static constexpr int stripWidth = 120;
    static constexpr int meterIntervalMs = 33;

    /** `dialogues` is where the processing overlay's pages prompt. Connects to nothing until
        `active` becomes true. */
    MixerPanel (Session& session, Property_Base<BaseSessionInfo::UID>& deviceKey, ZantorDialogues& dialogues);
    ~MixerPanel() override;

    /** True while the mixer is shown; it follows the switcher only then. */
    Property_Base<bool> active{false};
    /** The mix the strips show and edit (0 the live mix). */
    Property_Base<ZantorInfo::MixType> mixType{ZantorInfo::mixStream};
    /** True when the selected mix is an output mix fed from the live mix (not CUSTOM). */
    Property_Base<bool> mixLocked{false};

    ZantorAudioProcessingOverlay& getProcessingOverlay() { return *processingOverlay; }
    Strip& getStrip (int type) { return *strips[(size_t)type]; }
    juce::Component& getStripContainer() { return stripContainer; }
    /** Returns true while a strip is being dragged. */
    bool isDragging() const noexcept { return dragging; }

    /** Feeds the strips', the overlay's and the master meters once (the timer's work). */
    void refreshMeters();

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;

private:
    void activeChanged (bool on);
    void connectToDevice();
    /** Leaves the device besides the binding: its metering and the strips. */
    void disconnectFromDevice();
    void updateStrips();
    void updateEditLock();
    void updateDelayLabel();
    void mixChanged (ZantorInfo::MixType m);
    void outputMixChosen (ZantorInfo::OutputMixSelection s);
    void updateMixLocked();
    void stripDraggingChanged (Strip& strip, bool on);
    void reorder (Strip& dragged);
    void openPage (int mode);
    ZantorInfo& model();

    Session& session;
    Property_Base<BaseSessionInfo::UID>& deviceKey;
    ZantorDialogues& dialogues;

public:
    std::unique_ptr<MixSelector> mixSelector;
    std::unique_ptr<OutputMixSelector> outputMixSelector;
    std::unique_ptr<Button> masterLevorantButton;
    std::unique_ptr<Button> delayButton;
    juce::Label delayLabel;
    MeterComponent masterMeter{MeterComponent::horizontalBars};
    juce::Label leftLabel, rightLabel;
    std::unique_ptr<NewStripButton> newStripButton;

private:
    std::array<std::unique_ptr<Strip>, numStrips> strips;
    juce::Component stripContainer;
    juce::ComponentBoundsConstrainer stripConstrainer;

public:
    FillComponent lockCover{juce::Colour (0x80000000), FillComponent::rectangle, 3.0f};

private:
    std::unique_ptr<ZantorAudioProcessingOverlay> processingOverlay;
    bool dragging = false;
    int dragLastX = -1;
    // While the panel puts the device's selection into the selector, it is not a choice.
    bool showingDeviceSelection = false;
    RecordBinding lifetime;
    RecordBinding binding;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixerPanel)
};
