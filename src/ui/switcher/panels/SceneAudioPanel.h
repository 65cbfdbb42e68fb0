#pragma once

// The scene editor's audio choice for the item the followed switcher has selected for
// editing (a scene, a media button or a camera input): the stream mix, or a custom mix of
// the switcher's enabled audio sources, one switch each. The choice is the item's 64-bit
// audio mask (bit 63 custom, bit k source k), edited directly.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "switcher/ZantorInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/RecordBinding.h"
#include "ui/switcher/TextToggle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

class Session;

class SceneAudioPanel : public juce::Component, public juce::Button::Listener
{
public:
    static constexpr int numSources = ZantorInfo::numAudioSources;
    static constexpr int customBit = 63;

    explicit SceneAudioPanel (Session& session);
    ~SceneAudioPanel() override;

    /** Set by the host: bound and visible exactly while true. */
    Property_Base<bool> active{false};
    /** The switcher whose masks are edited; the host keeps it equal to its window's. */
    Property_Base<BaseSessionInfo::UID> device{emptySessionKey};
    /** 40 + 26 per visible source switch. */
    Property_Base<int> preferredHeight{0};

    juce::TextButton& getStreamMixButton() { return streamMixButton; }
    juce::TextButton& getCustomButton() { return customButton; }
    TextToggle& getSourceToggle (int k) { return *toggles[(size_t)k]; }

    void buttonClicked (juce::Button* button) override;
    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    void activeChanged (bool on);
    void deviceChanged (BaseSessionInfo::UID uid);
    void selectedItemChanged();
    void maskChanged (uint64_t mask);
    void setMaskBit (int k, bool state);
    void setSourceVisible (int k, bool visible);
    void setSourceName (int k, const std::string& name);
    void setSourcePosition (int k, int position);
    /** The edited item's mask: the placeholder, which reaches no switcher, when none. */
    Property_Base<uint64_t>& editedMask();

    Session& session;
    juce::TextButton streamMixButton, customButton;
    std::array<std::unique_ptr<TextToggle>, numSources> toggles;
    std::vector<sigslot::scoped_connection> toggleConnections;
    sigslot::scoped_connection activeConnection, maskConnection;
    RecordBinding deviceBinding;
    BaseSessionInfo::UID bound = emptySessionKey;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SceneAudioPanel)
};
