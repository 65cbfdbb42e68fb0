/*
 * Holds what the updaters have in common: the catalogue pointer, readable state names, and the
 * closing sequence that resets the selection before announcing a result.
 */
#include "update/FirmwareUpdater.h"

FirmwareUpdater::FirmwareUpdater (FirmwareDataOTA& data)
    : firmwareData (&data)
{
}

FirmwareUpdater::~FirmwareUpdater() = default;

juce::String FirmwareUpdater::toString (State state)
{
    switch (state)
    {
    case State::Idle:
        return "Idle";
    case State::Downloading:
        return "Downloading";
    case State::Updating:
        return "Updating";
    case State::Installing:
        return "Installing";
    case State::Failed:
        return "Failed";
    case State::Succeeded:
        return "Succeeded";
    }
    return "Unknown";
}

void FirmwareUpdater::reportFinished (State finalState)
{
    deviceId.set (-1);
    flashMode.set (FlashMode::Normal);
    progress.set (1.0);
    if (finalState == State::Succeeded)
        wholeProgress.set (1.0);
    // The clean-up comes before the signal, so a slot that starts another update does not have its
    // new state wiped.
    clearAfterUpdate();
    finished (finalState);
}
