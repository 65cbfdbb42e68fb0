#pragma once

// The audio mixer window's content, 1197 x 644: the loaded show's name, the record and stream
// status and the audio panel, with the in-window dialogues the mixer's panels prompt in and
// the connection-lost veil on top once the followed switcher goes away.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/RecordBinding.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class AudioPanel;
class DisconnectedOverlay;
class RecStreamViewPanel;
class Session;
class ZantorDialogues;

class ZantorAudioMixerComponent : public juce::Component
{
public:
    /** `deviceUID` is the window's followed switcher; the component only reads it. */
    ZantorAudioMixerComponent (Session& session, Property_Base<BaseSessionInfo::UID>& deviceUID);
    ~ZantorAudioMixerComponent() override;

    /** Follows the new switcher's show name; the veil covers everything while none. */
    void deviceChanged (BaseSessionInfo::UID uid);
    void showNameChanged (const juce::String& name);

    void paint (juce::Graphics& g) override;
    void resized() override;

    const juce::Label& getShowNameLabel() const { return showNameLabel; }
    RecStreamViewPanel& getRecStreamView() { return *recStreamView; }
    AudioPanel& getAudioPanel() { return *audioPanel; }
    ZantorDialogues& getDialogues() { return *dialogues; }
    DisconnectedOverlay& getDisconnectedOverlay() { return *disconnectedOverlay; }

private:
    Session& session;
    Property_Base<BaseSessionInfo::UID>& deviceUID;
    std::unique_ptr<ZantorDialogues> dialogues;
    juce::Label showNameLabel;
    std::unique_ptr<RecStreamViewPanel> recStreamView;
    std::unique_ptr<AudioPanel> audioPanel;
    std::unique_ptr<DisconnectedOverlay> disconnectedOverlay;
    RecordBinding deviceBinding;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZantorAudioMixerComponent)
};
