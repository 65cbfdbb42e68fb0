#pragma once

// The per-source processing panel of the switcher's audio processing view: it follows the
// selected source of the followed switcher while active and takes that source's input level
// from the view's meter refresh. The processing blocks' own pages come with the mixer.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "switcher/ZantorInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"

#include <juce_gui_basics/juce_gui_basics.h>

class Session;
class ZantorDialogues;

class SonvarProcessingPanel : public juce::Component
{
public:
    SonvarProcessingPanel (Session& session, Property_Base<BaseSessionInfo::UID>& deviceUID,
                           Property_Base<ZantorInfo::AudioSourceType>& selectedSource, Property_Base<bool>& keepOpen, ZantorDialogues& dialogues);
    ~SonvarProcessingPanel() override;

    /** Set together with the source page's own. */
    Property_Base<bool> active{false};

    /** Takes the selected source's input level (0 with no switcher or no source). */
    void updateActivePanelLevel (float level);
    /** The last input level given. */
    float getActivePanelLevel() const noexcept { return activeLevel; }

    void paint (juce::Graphics&) override;

private:
    Session& session;
    Property_Base<BaseSessionInfo::UID>& deviceUID;
    Property_Base<ZantorInfo::AudioSourceType>& selectedSource;
    Property_Base<bool>& keepOpen;
    ZantorDialogues& dialogues;
    float activeLevel = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SonvarProcessingPanel)
};
