#pragma once

// The exciter page of the channel processor chain: the panel with a titled column for the
// bass enhancer (TUNE, DRIVE) and one for the harmonic exciter (TUNE, HARMONICS), and the
// page's drawn curve, which sketches both settings (no audio is analysed) or says
// "Deactivated" while the harmonic exciter is off. A switched-off processor's rotaries are
// only disabled (their own dimmed look). A record change shows its fields without writing
// anything back. Message thread only.

#include "devices/MicProcessingParams.h"
#include "sync/Signals.h"
#include "ui/console/processors/ProcessorPanelLook.h"
#include "ui/processing/ParameterRotary.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ExciterControls : public juce::Component
{
public:
    /** Edits both records, which outlive the panel. */
    ExciterControls (Property_Base<ShimraExciterParams>& exciter, Property_Base<GrundelParams>& bassEnhancer);
    ~ExciterControls() override;

    void resized() override;

    std::unique_ptr<juce::Label> bassTitle, exciterTitle;
    std::unique_ptr<FrequencyRotary> exciterTuneRotary;
    std::unique_ptr<ParameterRotary> harmonicsRotary, driveRotary;
    std::unique_ptr<FrequencyRotary> bassTuneRotary;

private:
    void showExciter (const ShimraExciterParams& p);
    void showBassEnhancer (const GrundelParams& p);

    Property_Base<ShimraExciterParams>& exciter;
    Property_Base<GrundelParams>& bassEnhancer;
    ProcessorPanels::ShowingGuard guard;
    sigslot::scoped_connection exciterConnection, bassConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExciterControls)
};

/** The exciter page's graph: a line that rises on the left with the drive and on the right
    with the harmonics, bending where the two tunes say. */
class ExciterGraphNonAudio : public juce::Component
{
public:
    ExciterGraphNonAudio (Property_Base<ShimraExciterParams>& exciter, Property_Base<GrundelParams>& bassEnhancer);
    ~ExciterGraphNonAudio() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Returns whether the exciter was on when last seen. */
    bool isActive() const noexcept { return active; }
    const juce::Path& getCurve() const noexcept { return curve; }

    juce::Label deactivatedLabel;

private:
    void rebuildCurve();
    void onExciterChanged (const ShimraExciterParams& p);

    Property_Base<ShimraExciterParams>& exciter;
    Property_Base<GrundelParams>& bassEnhancer;
    bool active = false;
    juce::Path curve;
    sigslot::scoped_connection exciterConnection, bassConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExciterGraphNonAudio)
};

/** Sets up a graph's "Deactivated" notice: disabled, centred, 46 points, palette colour 70. */
void setUpDeactivatedLabel (juce::Label& label);
