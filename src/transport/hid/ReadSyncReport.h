#pragma once

#include <cstdint>

class HidDevices;

/** Default window of readSyncReport. */
constexpr int defaultSyncReportWindowMs = 10;

/** Reads the next sync input report (report id 4) of a console into buffer (255 bytes).
    Within windowMs it polls the device's queue (2 ms a poll), dropping reports with other
    ids and sleeping 1 ms after every poll that found none; it answers false at once when
    the registry no longer knows the device, and false when the window has passed. */
bool readSyncReport (uint8_t* buffer, int deviceId, HidDevices& devices, int windowMs = defaultSyncReportWindowMs);
