#pragma once

// The show's own replies: every "/show/<key>" the switcher reports about the running show
// (transitions, outputs, recording and streaming, overlays, logo, stream profiles) and the
// whole show document it sends as "/show". Values with a bridge are stored through it, so
// nothing received is sent back; the others are set directly.
//
// Threads: message thread only. The remote control owns the set and outlives it; the scene
// set it is given is owned by the same remote control and added before it.

#include "switcher/ZantorInfo.h"
#include "switcher/ZantorOscBridgeSet.h"

#include <juce_osc/juce_osc.h>

class ZantorOscRemoteControl;
class ZantorOscSceneBridges;
class ZantorShow;

class ZantorOscShowReplies : public ZantorOscBridgeSet
{
public:
    ZantorOscShowReplies (ZantorOscRemoteControl& remote, ZantorOscSceneBridges& scenes);

    /** Takes "/show" (the whole show; false when its text is no show document) and
        "/show/<key>"; false for other addresses, unknown keys, the stream commands and a
        stream number below 1. */
    bool handleMessage (const juce::String& address, const juce::OSCMessage& message) override;

    /** Applies one "/show/<key>" reply (the address whole). */
    bool handleShowMessage (const juce::String& address, const juce::OSCMessage& message);

    /** Reads a whole show text into the model: scenes, layers and streams are replaced,
        files and inputs overwritten where the show has them, the audio mixer it holds is
        applied without anything being sent. A text that is not a show document is logged
        and changes nothing; false then. */
    bool applyShowText (const juce::String& text);
    /** Copies a read show into the model, with the defaults of a show without values. */
    void applyShowDocument (const ZantorShow& show);

private:
    bool handleStreamMessage (const juce::String& rest, const juce::OSCMessage& message);
    void applyStreams (const ZantorShow& show);

    ZantorOscRemoteControl& remote;
    ZantorOscSceneBridges& scenes;

    JUCE_DECLARE_NON_COPYABLE (ZantorOscShowReplies)
};
