/*
 * Applies what the switcher reports about the show to the model. Addresses below "/show/" are
 * matched by key in handleShowMessage, with stream profiles split off to handleStreamMessage; the
 * bare address "/show" carries a whole document, which is loaded first and then written over the
 * model group by group. Values that have a bridge go in through setFromOther, so they are not sent
 * back. Scene and layer fields of a document pass through ZantorOscSceneBridges, whose
 * handleMessage has to see scene, media and overlay addresses before this one does.
 */
#include "switcher/ZantorOscShowReplies.h"

#include "switcher/ZantorNames.h"
#include "switcher/ZantorOscAudioBridges.h"
#include "switcher/ZantorOscMediaFileBridges.h"
#include "switcher/ZantorOscOverlayFileBridges.h"
#include "switcher/ZantorOscRemoteControl.h"
#include "switcher/ZantorOscSceneBridges.h"
#include "switcher/ZantorOscUtilities.h"
#include "switcher/ZantorReceivedAudioMixer.h"
#include "switcher/ZantorShow.h"
#include "switcher/ZantorTextTables.h"
#include "sync/BoundedXml.h"
#include "sync/ThreadChecks.h"

namespace
{
namespace showReplies
{
/** A transition text as the switcher means it: nothing or "none" is the default, "fade". */
juce::String transitionText (const juce::String& text)
{
    return text.isEmpty() || text == "none" ? defaultTransitionText() : text;
}

juce::String transitionDataText (const juce::String& text)
{
    return text.isEmpty() ? juce::String ("none") : text;
}

/** Returns the "AudioMixer" child of the show's root as the mixer reader's document, or an
    empty text when the show has none. */
juce::String audioMixerText (const juce::String& showText)
{
    auto root = parseBoundedXml (showText);
    if (root == nullptr)
        return {};
    for (auto* child : root->getChildIterator())
        if (child->hasTagName ("AudioMixer"))
        {
            // The mixer reader takes a document whose root is named "cereal", so the child is
            // renamed before it becomes a root of its own. This touches just the local parsed
            // copy, not the show text, and the first AudioMixer child wins.
            child->setTagName ("cereal");
            return child->toString();
        }
    return {};
}
} // namespace showReplies
} // namespace

ZantorOscShowReplies::ZantorOscShowReplies (ZantorOscRemoteControl& r, ZantorOscSceneBridges& s)
    : remote (r)
    , scenes (s)
{
}

bool ZantorOscShowReplies::handleMessage (const juce::String& address, const juce::OSCMessage& message)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (address == "/show")
        return applyShowText (getStringArgument (message, 0));
    if (address.startsWith ("/show/"))
        return handleShowMessage (address, message);
    return false;
}

bool ZantorOscShowReplies::handleShowMessage (const juce::String& address, const juce::OSCMessage& m)
{
    using namespace showReplies;
    auto& r = remote;
    auto& show = r.showBridges;
    const auto key = address.substring (6);
    const auto text = getStringArgument (m, 0);
    // The first argument is read both ways up front, and each branch uses the reading its key
    // calls for: the text for transition_time, the number for record.
    const bool on = getIntArgument (m, 0) != 0;

    if (key.startsWith ("stream/"))
        return handleStreamMessage (key.substring (7), m);
    if (key == "record")
        show.record->setFromOther (on);
    else if (key == "recordEnabled")
        r.recordEnabled.set (on);
    else if (key == "live")
        show.live->setFromOther (on);
    else if (key == "liveEnabled")
        r.liveEnabled.set (on);
    else if (key == "activeTimes")
    {
        // Live time first on the wire; the model keeps the recording time first.
        const auto live = text;
        // The two switches are derived from the clocks: with live "00:00:00" and recording
        // "00:01:05", live goes off and record goes on. The pair is stored first, so an observer
        // of either switch already reads the new times.
        const auto recording = getStringArgument (m, 1);
        r.activeTimes.set ({recording, live});
        show.live->setFromOther (live != "00:00:00");
        show.record->setFromOther (recording != "00:00:00");
    }
    else if (key == "sceneTransitionStatus")
        r.sceneTransitionStatus.set ({getIntArgument (m, 0), getIntArgument (m, 1), getIntArgument (m, 2), getIntArgument (m, 3)});
    else if (key.startsWith ("scene/") || key.startsWith ("MediaFiles/") || key.startsWith ("OverlayFiles/"))
        return true; // the scene set's families: it has had them first
    else if (key == "transition")
        show.transition->setFromOther (transitionText (text));
    else if (key == "transition_data")
        show.transitionData->setFromOther (transitionDataText (text));
    else if (key == "invert_wipe")
        show.invertWipe->setFromOther (on);
    else if (key == "transition_time")
        show.transitionTime->setFromOther (text.getIntValue());
    else if (key == "hdmiOut/1")
        show.hdmiOut1->setFromOther (text);
    else if (key == "hdmiOut/2")
        show.hdmiOut2->setFromOther (text);
    else if (key == "switchingMode")
        show.switchingMode->setFromOther (text);
    else if (key == "videoInRec")
        show.videoInRec->setFromOther (on);
    else if (key == "FtbEnable")
        show.ftbEnable->setFromOther (on);
    else if (key == "onAirMode")
        show.onAirMode->setFromOther (text);
    else if (juce::StringArray{"recordBitRate", "recordResolution", "audioRecord", "monitorLevel", "multiTrackMode", "previewGraticule", "current", "pgmcurrent", "pvwcurrent", "PgmScene"}.contains (key))
        return true;
    else if (key == "frameRate")
        show.frameRate->setFromOther (getIntArgument (m, 0));
    else if (key == "showfile")
        r.showFile.set (withShowFileExtension (text));
    else if (key == "PvwScene")
        r.pvwScene.set (text.getIntValue());
    else if (key == "PgmOverlay")
        r.pgmOverlay.set (toOverlaySlot (text.getIntValue()));
    else if (key == "PvwOverlay")
        r.pvwOverlay.set (toOverlaySlot (text.getIntValue()));
    else if (key == "unsavedScene")
        r.unsavedScene.set (getIntArgument (m, 0) == 1);
    else if (key == "mediaPath")
    {
        // The path goes in before its flag, so whoever reacts to the flag finds the path it refers
        // to.
        r.mediaPath.set (text);
        r.mediaPathValid.set (getIntArgument (m, 1) == 1);
    }
    else if (key == "name")
        show.showName->setFromOther (text.isEmpty() ? juce::String ("Default") : text);
    else if (key == "logoFile")
        r.logoBridges.logoFile->setFromOther (text);
    else if (key == "logoEnable")
        r.logoBridges.logoEnable->setFromOther (on);
    else if (key == "logoPosition")
        r.logoBridges.logoPosition->setFromOther (ZantorInfo::LogoJustification (getIntArgument (m, 0)));
    else
        return false;
    return true;
}

bool ZantorOscShowReplies::handleStreamMessage (const juce::String& rest, const juce::OSCMessage& m)
{
    // Caught before a number is parsed, as a clear names no profile. For the numbered form,
    // "2/server" gives n = 2, slot 1 and field "server"; a number above numStreams is claimed
    // without effect, one below 1 is refused.
    if (rest == "clear")
    {
        remote.clearStreamProfiles();
        return true;
    }
    if (rest == "add" || rest == "delete")
        return false; // commands only
    auto field = rest;
    const int n = parseLeadingIndex (field);
    if (n < 1)
        return false;
    if (n > ZantorInfo::numStreams)
        return true;
    const int k = n - 1;
    auto& bridges = remote.streamBridges[(size_t)k];
    const auto text = getStringArgument (m, 0);
    if (field == "enabled")
        bridges.enabled->setFromOther (text == "true");
    else if (field == "name")
        bridges.name->setFromOther (text);
    else if (field == "server")
        bridges.server->setFromOther (text);
    else if (field == "stream_key")
        bridges.streamKey->setFromOther (text);
    // The first reply that names a profile puts it in use, whatever its field.
    remote.streams[(size_t)k].index.set (k);
    return true;
}

//==============================================================================
bool ZantorOscShowReplies::applyShowText (const juce::String& text)
{
    ZantorShow show;
    if (!show.loadFromText (text))
    {
        // Applying it would empty every scene, layer and stream: keep what the model has.
        juce::Logger::writeToLog ("The switcher sent a show text that is not a show document (" + juce::String (text.length()) + " characters); the show was kept");
        return false;
    }
    applyShowDocument (show);

    // Read from the raw text once the rest of the show is in place. A show without an AudioMixer
    // child gives an empty text here, and the model's mixer stays as it was.
    if (const auto mixer = showReplies::audioMixerText (text); mixer.isNotEmpty())
        applyReceivedAudioMixer (remote, mixer);
    return true;
}

void ZantorOscShowReplies::applyShowDocument (const ZantorShow& show)
{
    using namespace showReplies;
    // Absent values are not treated alike: some properties fall back to a fixed default, some are
    // emptied and some keep what the model has. A new key needs a deliberate choice among the
    // three.
    auto& r = remote;
    auto& bridges = r.showBridges;
    const auto root = [&show] (const char* key, const juce::String& whenAbsent = {})
    { return show.getValue (key, whenAbsent); };

    bridges.showName->setFromOther (root ("name", "Default"));

    // A video input value that is missing or empty is skipped, so the input keeps its present
    // setting and is not blanked.
    for (int i = 0; i < ZantorInfo::numVideoInputs; ++i)
        for (const auto& key : zantor_names::videoInputKeys())
            if (const auto value = ZantorShow::getElementValue (show.videoSources, i, key, {}); value.isNotEmpty())
                r.handleVideoInField (i, key, value);

    const int sceneCount = juce::jmin ((int)show.scenes.size(), ZantorInfo::numScenes);
    for (int i = 0; i < ZantorInfo::numScenes; ++i)
    {
        // The empty fallback matters: handleSceneField turns it into an empty name, layout 0,
        // border off and size 0, so an absent field does not survive from the previous show. A
        // border being dragged still keeps its size and colour.
        for (const auto& key : zantor_names::sceneKeys())
            scenes.handleSceneField (i, key, show.getSceneValue (i, key, {}));
        auto& layers = r.scenes[(size_t)i].layers;
        // A listed scene has the fields of each of its layers written. A scene beyond the list
        // just has its layers taken out of use; their contents stay in the model, unsent.
        if (i < sceneCount)
        {
            const int layerCount = show.getLayerCount (i);
            for (int j = 0; j < ZantorInfo::numLayers; ++j)
            {
                for (const auto& key : zantor_names::layerKeys())
                    scenes.handleLayerField (i, j, key, show.getLayerValue (i, j, key, {}));
                // With a layerCount of 2, layers 0 and 1 get their own position as index and the
                // rest get -1, which mutes their bridges.
                layers[(size_t)j].index.set (j < layerCount ? j : -1);
            }
        }
        else
            for (auto& layer : layers)
                layer.index.set (-1);
    }

    const auto files = [&show] (ZantorShow::FileKind kind, int slots, auto&& setField, const juce::StringArray& keys)
    {
        // Slots past the end of the list are not touched: with 3 files listed, slot 3 and up keep
        // their contents.
        const int count = juce::jmin ((int)show.fileLists[(size_t)kind].files.size(), slots);
        for (int j = 0; j < count; ++j)
            for (const auto& key : keys)
                setField (j, key, show.getFileValue (kind, j, key));
    };
    files (
        ZantorShow::mediaFiles, ZantorInfo::numMediaFiles, [&r] (int j, const juce::String& key, const juce::String& value)
        { r.getMediaFileBridges (j).set (key, value); },
        zantor_names::mediaFileKeys());
    files (
        ZantorShow::overlayFiles, ZantorInfo::numOverlayFiles, [&r] (int j, const juce::String& key, const juce::String& value)
        { r.getOverlayFileBridges (j).set (key, value); },
        zantor_names::overlayFileKeys());

    r.pgmOverlay.set (toOverlaySlot (root ("PgmOverlay").getIntValue()));
    r.pvwOverlay.set (toOverlaySlot (root ("PvwOverlay").getIntValue()));
    r.pvwScene.set (root ("PvwScene").getIntValue());
    bridges.transition->setFromOther (transitionText (root ("transition")));
    bridges.transitionData->setFromOther (transitionDataText (root ("transition_data")));
    bridges.invertWipe->setFromOther (show.getBool ("invert_wipe", false));
    // The fallback is text because it takes the same parsing as a stored value: an absent time
    // becomes 500, and an absent frame rate below becomes 60.
    bridges.transitionTime->setFromOther (root ("transition_time", "500").getIntValue());
    // An empty result means absent, and the mode already in the model stays; the two HDMI outputs
    // below follow the same rule.
    if (const auto mode = root ("switching_mode"); mode.isNotEmpty())
        bridges.switchingMode->setFromOther (mode);
    bridges.frameRate->setFromOther (root ("frameRate", "60").getIntValue());
    bridges.ftbEnable->setFromOther (show.getBool ("FtbEnable", true));
    if (const auto out = root ("hdmi1_out"); out.isNotEmpty())
        bridges.hdmiOut1->setFromOther (out);
    if (const auto out = root ("hdmi2_out"); out.isNotEmpty())
        bridges.hdmiOut2->setFromOther (out);
    if (const auto level = root ("monitor_level"); level.isNotEmpty())
        if (auto* settings = r.findBridgeSet<ZantorOscAudioSettingsBridges>())
        {
            // This message is not sent: it is the form in which handleField takes a value, 1 for
            // "fixed" and 0 for any other level. When no audio settings set is found, the level is
            // skipped.
            juce::OSCMessage value ("/audio_settings/fixed_level");
            value.addInt32 (level == "fixed" ? 1 : 0);
            settings->handleField ("fixed_level", value, 0);
        }

    applyStreams (show);

    r.logoBridges.logoFile->setFromOther (root ("logoFile"));
    r.logoBridges.logoEnable->setFromOther (show.getBool ("logoEnable", false));
    // A position that is not recognised becomes top left. The document holds it as text, while the
    // logoPosition reply carries a number that is cast to the same type.
    r.logoBridges.logoPosition->setFromOther (fromZantorText<ZantorInfo::LogoJustification> (root ("logoPosition")).value_or (ZantorInfo::logoTopLeft));
}

void ZantorOscShowReplies::applyStreams (const ZantorShow& show)
{
    auto& r = remote;
    const int count = (int)show.streams.size();
    // Stays true while the profiles are rewritten one by one, so code that reads the flag can tell
    // this bulk rewrite from single changes. It has to be lowered again once the loop is done.
    r.streamsClearing.set (true);
    for (int s = 0; s < ZantorInfo::numStreams; ++s)
    {
        // With 2 streams listed, slots 0 and 1 take the document's values; later slots are
        // disabled, get an empty name, server and key, and end with index -1.
        const bool listed = s < count;
        const auto value = [&] (const char* key)
        { return listed ? ZantorShow::getElementValue (show.streams, s, key, {}) : juce::String(); };
        auto& bridges = r.streamBridges[(size_t)s];
        bridges.enabled->setFromOther (listed && ZantorShow::getElementBool (show.streams, s, "enabled"));
        bridges.name->setFromOther (value ("name"));
        bridges.server->setFromOther (value ("server"));
        bridges.streamKey->setFromOther (value ("stream_key"));
        // An absent rate leaves the earlier one in place, also for profiles beyond the list,
        // although their other fields are emptied.
        if (const auto rate = value ("bit_rate"); rate.isNotEmpty())
            bridges.bitRate->setFromOther (rate);
        r.streams[(size_t)s].index.set (listed ? s : -1);
    }
    r.streamsClearing.set (false);

    // The show-wide quality follows the first profile; the profiles keep their own rates.
    const auto first = ZantorShow::getElementValue (show.streams, 0, "bit_rate", {});
    // A first rate that names no known quality gives streamMedium. This comes after the loop, so
    // the profiles' own rates are already in place when the show-wide quality changes.
    r.setNewStreamBitRateWithoutLink (fromZantorText<ZantorInfo::StreamQuality> (first).value_or (ZantorInfo::streamMedium));
}
