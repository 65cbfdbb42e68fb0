/*
 * Builds one complete console state tree for tests. Literal values go in first, computed from the
 * node index where there are many nodes of a type, and a temporary emulator is then put over the
 * tree so that building the sync records on it adds the remaining defaults. A copy of the
 * emulator's tree is taken after that, and a few idle values are written into the copy just before
 * it is returned. The order matters: the idle values have to come after the records, and the copy
 * has to be taken while the emulator still exists.
 */
#include "emulators/ConsoleShapedState.h"

#include "devices/console/ConsoleStatusRecords.h"
#include "devices/console/TdSyncMiscSystem.h"
#include "devices/console/TdSyncOutput.h"
#include "emulators/ConsoleEmulator.h"
#include "sync/EffectsParameters.h"
#include "sync/SyncProperty.h"
#include "sync/TdSyncChannel.h"
#include "sync/TdSyncInputSource.h"
#include "sync/TdSyncStorageVolume.h"

namespace emulators
{
namespace
{
// A ValueTree is a handle to a shared node, so passing the parent by value still changes the
// caller's tree, and properties set on the returned handle land in the appended child. The null
// argument is the undo manager: nothing here is recorded for undo.
juce::ValueTree appendNode (juce::ValueTree parent, const juce::Identifier& type)
{
    juce::ValueTree node (type);
    parent.appendChild (node, nullptr);
    return node;
}
} // namespace

juce::ValueTree consoleShapedState()
{
    juce::ValueTree root ("CONSOLE");

    auto system = appendNode (root, "SYSTEM");
    system.setProperty ("systemChannelSelected", 2, nullptr);
    system.setProperty ("usbHostOnUsb2", 85, nullptr);
    system.setProperty ("presenterSoftware", 1, nullptr);
    system.setProperty ("presenterMode", false, nullptr);
    system.setProperty ("transferModeType", 0, nullptr);
    system.setProperty ("systemHapticSetting", 0, nullptr);
    system.setProperty ("systemMidiControl", false, nullptr);
    system.setProperty ("systemFirmwareVersion", "2.1.0", nullptr);
    system.setProperty ("systemSerialNumber", "SN-0042", nullptr);

    appendNode (root, "OUTPUT").setProperty ("outputMultiMode", 1, nullptr);

    auto gui = appendNode (root, "GUI");
    gui.setProperty ("eqParamModeHigh", 1, nullptr);
    gui.setProperty ("eqParamModeMid", 0, nullptr);
    gui.setProperty ("eqParamModeLow", 1, nullptr);
    gui.setProperty ("screenBrightness", 70, nullptr);
    gui.setProperty ("metering", 0, nullptr);

    auto build = appendNode (root, "BUILD");
    build.setProperty ("buildMixerVersion", "1.2.3", nullptr);
    build.setProperty ("buildMixerModulesGitSha", "abc", nullptr);

    // The ducking depth is one value for the whole console, in dB.
    appendNode (root, "DUCKER").setProperty ("duckerDepth", -6.0, nullptr);

    appendNode (root, "EMERGENCYMUTE").setProperty ("emergencyMuteActive", false, nullptr);

    // Nodes of one type are told apart by their order among the children, so the loop index is
    // also the channel's index. For c = 2 the channel gets depth 0.305, bypass false, input source
    // 2 and threshold 0.15.
    for (int c = 0; c < 10; ++c)
    {
        auto channel = appendNode (root, "CHANNEL");
        // The extra half percent keeps the depth away from a whole-percent boundary: c = 0 gives
        // 0.105, which still comes out as 10 when cut down to whole percent, even if the stored
        // number is slightly off.
        channel.setProperty ("channelDepth", (10.0 * (c + 1) + 0.5) / 100.0, nullptr);
        channel.setProperty ("channelBypassProcessing", c % 2 == 1, nullptr);
        channel.setProperty ("channelInputSource", c, nullptr);
        channel.setProperty ("compressorThreshold", (c + 1) / 20.0, nullptr);
    }

    for (int s = 0; s < 16; ++s)
    {
        auto source = appendNode (root, "INPUTSOURCE");
        // The three gains start at different offsets, so reading the wrong one shows up: source 3
        // has 13, 23 and 43.
        source.setProperty ("inputMicrophoneGain", s + 10, nullptr);
        source.setProperty ("inputInstrumentGain", s + 20, nullptr);
        source.setProperty ("inputDigitalGain", s + 40, nullptr);
        source.setProperty ("inputPower", s % 2, nullptr);
        source.setProperty ("inputPhaseFlip", s % 3 == 0, nullptr);
        // The remainder keeps the type within 0 to 12, so source 13 starts again at 0 and source
        // 15 gets 2.
        source.setProperty ("inputMicrophoneType", s % 13, nullptr);
    }

    // Level and anchor share one string property, split by a bar: m = 3 gives "1.5|0.25".
    for (int m = 0; m < 160; ++m)
        appendNode (root, "MIX").setProperty ("mixLevelWithAnchor", juce::String (m / 2.0) + "|0.25", nullptr);

    for (int h = 0; h < 4; ++h)
        appendNode (root, "HEADPHONE");

    for (int m = 0; m < 10; ++m)
        appendNode (root, "MIXMINUSES");

    auto radio = appendNode (root, "RADIO");
    auto tx1 = appendNode (radio, "RADIOTX");
    tx1.setProperty ("txConnected", true, nullptr);
    tx1.setProperty ("txDeviceType", 2, nullptr);
    tx1.setProperty ("txGainwise", 1, nullptr);
    tx1.setProperty ("txDeviceSN", "TX-1", nullptr);
    auto tx2 = appendNode (radio, "RADIOTX");
    tx2.setProperty ("txConnected", false, nullptr);
    tx2.setProperty ("txDeviceType", 4, nullptr);
    tx2.setProperty ("txDeviceSN", "TX-2", nullptr);

    appendNode (root, "NETWORK").setProperty ("ipAddress", "192.168.1.20", nullptr);

    for (int c = 0; c < 10; ++c)
        appendNode (root, "EFFECTS_PARAMETERS").setProperty ("echoMix", (c + 1) / 20.0, nullptr);

    // The faders are children of this node and not of the root, so a search among the root's
    // children does not find them.
    auto physical = appendNode (root, "PHYSICALINTERFACE");
    for (int c = 0; c < 10; ++c)
        appendNode (physical, "FADER").setProperty ("faderLevel", 10 * c + 5, nullptr);

    appendNode (root, "FXPRESETS");
    appendNode (root, "SOUNDPADS");

    // Every other property the console records view gets its default, written by the
    // records themselves on the console's side.
    ConsoleEmulator filler (root);
    {
        TdSyncTypes::Output output (filler);
        TdSyncTypes::MiscSystem system (filler);
        TdSyncTypes::CurrentShow show (filler);
        TdSyncTypes::Recorder recorder (filler);
        TdSyncTypes::PadRecorder padRecorder (filler);
        TdSyncTypes::SystemDateTime dateTime (filler);
        TdSyncTypes::Gui guiRecord (filler);
        TdSyncTypes::SystemUpdate update (filler);
        TdSyncTypes::Radio radioRecord (filler);
        TdSyncTypes::Network network (filler);
        ShowControlProperties showControl (filler);

        // Building the record is the whole purpose of these loops; each object is dropped at once.
        // No volume node is appended above, so the three volumes come from here.
        for (int v = 0; v < 3; ++v)
            TdSyncTypes::StorageVolume volume (filler, v);

        for (int c = 0; c < 10; ++c)
            TdSyncEffects::EffectsParameters<0> effects (filler, {"EFFECTS_PARAMETERS"}, c, c);

        for (int c = 0; c < 10; ++c)
            TdSyncTypes::Channel channel (filler, c);

        for (int s = 0; s < 16; ++s)
            TdSyncTypes::InputSource source (filler, s);
    }

    // An idle receiver: nothing pairing (0 would be pairing the first input), nothing to
    // unpair, no Bluetooth device connected.
    auto state = filler.getRoot().createCopy();
    // The handle points into the copy, so the two writes below change the state that is returned.
    // They replace whatever the records left in these properties.
    auto radioNode = state.getChildWithName ("RADIO");
    radioNode.setProperty ("radioPair", -1, nullptr);
    radioNode.setProperty ("radioUnpair", juce::String(), nullptr);
    state.getChildWithName ("NETWORK").setProperty ("btConnectedAddress", juce::String(), nullptr);
    return state;
}
} // namespace emulators
