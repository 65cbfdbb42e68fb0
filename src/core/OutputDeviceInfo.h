#pragma once

#include "sync/Property.h"

#include <cstdint>

/** The figures of the output device the engine has opened; the file player renders at
    this rate and block size. */
struct OutputDeviceInfo
{
    /** The device's current sample rate in Hz; 0 until a device starts. */
    Property_Base<double> sampleRate{0.0};
    /** The device's current buffer size in samples; 0 until a device starts. */
    Property_Base<int64_t> bufferSize{0};
};
