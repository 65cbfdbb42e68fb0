#include "core/wireless/Pellan2FactoryResetter.h"

#include "core/ApplicationFolders.h"
#include "core/DeviceFactoryTable.h"
#include "devices/HidRequests.h"
#include "devices/WirelessGainPresets.h"
#include "sync/FileWriter.h"
#include "transport/hid/HidDeviceLease.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"

namespace
{
} // namespace

Pellan2FactoryResetter::Pellan2FactoryResetter (HidDevices& devices, juce::TimeSliceThread& thread, Clock& c,
                                                juce::File folder, FileWriter* fileWriter)
    : WirelessJob (thread, c)
    , hidDevices (devices)
    , presetFolder (folder == juce::File() ? getApplicationDataFolder() : folder)
    , writer (fileWriter)
{
    deviceIdConnection = deviceId.changed.connect ([this] (int id)
                                                   { onDeviceIdChanged (id); });
}

Pellan2FactoryResetter::~Pellan2FactoryResetter()
{
    deregisterFromThread();
}

void Pellan2FactoryResetter::onDeviceIdChanged (int newId)
{
    uint32_t newClass = 0;
    juce::File presetFile;
    if (const auto info = hidDevices.getDeviceInfo (newId))
    {
        const bool receiver = isReceiverProductId (info->productId);
        if (receiver || isTransmitterProductId (info->productId))
            newClass = deviceClassForProduct (info->productId);
        // The file goes only once the reset has gone through: choosing a unit and then
        // not resetting it must not cost the user their presets.
        if (receiver)
            presetFile = gainPresetFile (presetFolder, info->serialNumber);
    }
    deviceClass = newClass;
    const std::lock_guard<std::mutex> l (presetFileLock);
    receiverPresetFile = presetFile;
}

void Pellan2FactoryResetter::start()
{
    startMs = nowMs();
    jobDeviceId = deviceId.get();
    state = preparing;
    registerWithThread();
    progress = 0.0;
    started (preparing);
}

int Pellan2FactoryResetter::useTimeSlice()
{
    const auto s = state.load();
    if ((s == preparing || s == sendingCommands) && nowMs() - startMs >= limits.jobMs)
        state = failed;

    switch (state.load())
    {
    case preparing:
        if (const auto info = hidDevices.getDeviceInfo (jobDeviceId.load()))
        {
            deviceClass = deviceClassForProduct (info->productId);
            commandIndex = 0;
            lease = std::make_unique<HidDeviceLease> (hidDevices, jobDeviceId.load());
            state = sendingCommands;
        }
        break;
    case sendingCommands:
        sendNextCommand();
        break;
    case failed:
    case finishedOk:
        endJob ((State)state.load());
        break;
    default:
        break;
    }
    return 500;
}

void Pellan2FactoryResetter::sendNextCommand()
{
    const auto& commands = resetCommandsForClass (deviceClass.load());
    if (commands.empty() || commandIndex >= commands.size())
        return; // nothing to send: the time limit ends the job

    const auto& c = commands[commandIndex];
    uint8_t reply[64] = {};
    const auto result = hidTransact (c.reportId, c.data[0], c.data.data(), c.length, reply, c.length,
                                     jobDeviceId.load(), hidDevices, c.expectsReply, limits.replyMs);
    const bool sent = result == HidTransactionResult::success && (!c.expectsReply || reply[1] == wirelessRequestAccepted);
    if (!sent)
    {
        state = failed;
        return;
    }

    ++commandIndex;
    const auto share = (double)commandIndex / (double)commands.size();
    post ([this, share]
          { progress = share; });
    if (commandIndex >= commands.size())
        state = finishedOk;
}

void Pellan2FactoryResetter::endJob (State finalState)
{
    if (finalState == finishedOk)
    {
        juce::File file;
        {
            const std::lock_guard<std::mutex> l (presetFileLock);
            file = receiverPresetFile;
            receiverPresetFile = juce::File();
        }
        if (file != juce::File() && file.existsAsFile())
            (writer != nullptr ? *writer : FileWriter::system()).remove (file);
    }

    state = idle;
    jobDeviceId = -1;
    startMs = nowMs();
    lease.reset();
    postEnd (state, deviceId, finished, finalState);
}
