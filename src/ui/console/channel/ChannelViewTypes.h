#pragma once

// Which editor a channel configuration page shows below its top band.

#include <cstdint>

/** The processor editor shown: -1 none, else the unit of the channel's chain. */
enum ChannelProcessorType : int32_t
{
    noProcessor = -1,
    highPassProcessor = 0,
    deesserProcessor = 1,
    noiseGateProcessor = 2,
    compressorProcessor = 3,
    equaliserProcessor = 4,
    exciterProcessor = 5,
    panningProcessor = 6
};

/** The channel effect editor shown: echo, reverb or none. */
enum ChannelFXTypes : int32_t
{
    echoEffect = 0,
    reverbEffect = 1,
    noEffect = 2
};
