#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace emulators
{
/** A whole console state in the shape the console objects expect: 10 CHANNEL nodes, 16
    INPUTSOURCE nodes, 160 MIX nodes, 10 EFFECTS_PARAMETERS nodes, 10 PHYSICALINTERFACE/FADER
    nodes, two radio transmitters, three storage volumes, the system, output, GUI, show
    control, recorder and status nodes, and empty FXPRESETS and SOUNDPADS. Every property that the console records and bridges view is present, so
    binding them fills nothing in; distinctive values (each a function of its node index)
    sit where tests look:
    - CHANNEL c: channelDepth (10 (c + 1) + 0.5) / 100 (a depth of 10 (c + 1) percent),
      channelBypassProcessing c odd, channelInputSource c, compressorThreshold (c + 1) / 20;
    - INPUTSOURCE s: inputMicrophoneGain s + 10, inputInstrumentGain s + 20,
      inputDigitalGain s + 40, inputPower s % 2, inputPhaseFlip s % 3 == 0,
      inputMicrophoneType s % 13;
    - EFFECTS_PARAMETERS c: echoMix (c + 1) / 20, effectsIdx c; FADER c: faderLevel 10 c + 5;
    - MIX m: mixLevelWithAnchor "m / 2|0.25" (level m / 2, anchor 0.25);
    - SYSTEM: systemChannelSelected 2, usbHostOnUsb2 85, presenterSoftware 1,
      transferModeType 0, systemHapticSetting 0, systemMidiControl false,
      systemFirmwareVersion "2.1.0", systemSerialNumber "SN-0042"; BUILD buildMixerVersion
      "1.2.3", buildMixerModulesGitSha "abc"; OUTPUT outputMultiMode 1; GUI eqParamModeHigh 1,
      Mid 0, Low 1, metering 0;
    - RADIOTX 0: connected, type 2, Gainwise 1, serial "TX-1"; RADIOTX 1: not connected,
      type 4, serial "TX-2"; NETWORK ipAddress "192.168.1.20"; GUI screenBrightness 70. */
juce::ValueTree consoleShapedState();
} // namespace emulators
