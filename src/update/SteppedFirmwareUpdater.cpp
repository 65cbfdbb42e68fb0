#include "update/SteppedFirmwareUpdater.h"

#include "transport/hid/HidDeviceInfo.h"
#include "transport/hid/HidDevices.h"
#include "update/EmbeddedFirmware.h"
#include "update/FirmwareDataOTA.h"

#include <cmath>

SteppedFirmwareUpdater::SteppedFirmwareUpdater (HidDevices& hid, juce::TimeSliceThread& sliceThread, FirmwareDataOTA& data,
                                                FirmwareUpdaterTiming t)
    : FirmwareUpdater (data)
    , hidDevices (hid)
    , thread (sliceThread)
    , timing (t)
    , phases (*t.clock, wholeProgress)
    , self (std::make_shared<SteppedFirmwareUpdater*> (this))
{
    lastActivityMs.store (clock().monotonicMs());
    pausedConnection = paused.changed.connect ([this] (bool isPaused)
                                               {
                                                   if (!honoursPause())
                                                       return;
                                                   pausedFlag.store (isPaused);
                                                   // The paused time does not count against the limit.
                                                   if (!isPaused)
                                                       touch(); });
}

SteppedFirmwareUpdater::~SteppedFirmwareUpdater()
{
    stopStepping();
}

void SteppedFirmwareUpdater::connectCatalogue()
{
    downloadStartedConnection = getFirmwareData().downloadStarted.connect ([this]
                                                                           {
                                                                               if (step.load() > 1)
                                                                                   return;
                                                                               step.store (1);
                                                                               // The download is the first part of preparing.
                                                                               if (!phases.isRunning())
                                                                                   phases.begin (UpdatePhase::preparing, inactivityLimitMs());
                                                                               stateChanged (State::Downloading); });
    noDownloadConnection = getFirmwareData().noDownload.connect ([this]
                                                                 { stateChanged (stateForStep (step.load())); });
}

void SteppedFirmwareUpdater::followSelection()
{
    deviceIdConnection = deviceId.changed.connect ([this] (int id)
                                                   { onDeviceIdChanged (id); });
    onDeviceIdChanged (deviceId.get());
}

void SteppedFirmwareUpdater::onDeviceIdChanged (int id)
{
    targetId.store (id);
    if (isRunning() && getStep() != 1)
        return;

    rememberSerial ({});
    const auto info = hidDevices.getDeviceInfo (id);
    if (!info)
        return;
    if (getStep() == 0)
        getFirmwareData().requestDownload (*info, flashMode.get() == FlashMode::StoredAlternate);
    rememberSerial (info->serialNumber);
}

juce::String SteppedFirmwareUpdater::rememberedSerial() const
{
    const std::lock_guard<std::mutex> guard (serialLock);
    return deviceSerial;
}

void SteppedFirmwareUpdater::rememberSerial (const juce::String& serial)
{
    const std::lock_guard<std::mutex> guard (serialLock);
    deviceSerial = serial;
}

std::optional<HidDeviceInfo> SteppedFirmwareUpdater::currentDevice() const
{
    return hidDevices.getDeviceInfo (targetId.load());
}

bool SteppedFirmwareUpdater::isDevicePresent() const
{
    const auto info = currentDevice();
    const auto serial = rememberedSerial();
    return info && serial.isNotEmpty() && info->serialNumber == serial;
}

void SteppedFirmwareUpdater::stopStepping()
{
    stopping.store (true);
    deviceIdConnection.disconnect();
    downloadStartedConnection.disconnect();
    noDownloadConnection.disconnect();
    // The framework's removal waits for a slice of this client that is running now.
    thread.removeTimeSliceClient (this);
}

int SteppedFirmwareUpdater::interval (int nominalMs) const noexcept
{
    return juce::jmax (1, (int)std::lround (nominalMs * timing.intervalScale));
}

void SteppedFirmwareUpdater::touch() noexcept
{
    lastActivityMs.store (clock().monotonicMs());
}

std::unique_ptr<juce::InputStream> SteppedFirmwareUpdater::imageFor (const HidDeviceInfo& info)
{
    if (flashMode.get() != FlashMode::Normal)
        return getEmbeddedFirmwareImage (info.productId, true);
    return getFirmwareData().takeImageStream (info);
}

juce::String SteppedFirmwareUpdater::timeoutReason (int) const
{
    return "the device did not answer within " + juce::String ((int)(inactivityLimitMs() / 1000.0)) + " seconds";
}

juce::String SteppedFirmwareUpdater::failureText (const juce::String& why, bool touched)
{
    auto text = "Update failed: " + why + ".";
    text << (touched ? " The device may be left in its bootloader; run the update again."
                     : " The device was not changed.");
    return text;
}

void SteppedFirmwareUpdater::fail (const juce::String& why)
{
    {
        const std::lock_guard<std::mutex> guard (reasonLock);
        if (failureReason.isEmpty())
            failureReason = why;
    }
    setStep (failureStep());
}

void SteppedFirmwareUpdater::beginSteps (int firstStep, const juce::String& refusal)
{
    const auto current = step.load();
    if (current != 0 && current != 1)
        return; // one update at a time

    {
        const std::lock_guard<std::mutex> guard (reasonLock);
        failureReason = refusal;
    }
    deviceTouched.store (false);
    touch();
    progress.set (0.0);
    const auto firstPhase = phaseForStep (firstStep);
    if (phases.isRunning())
        phases.enter (firstPhase, inactivityLimitMsFor (firstStep));
    else
        phases.begin (firstPhase, inactivityLimitMsFor (firstStep));
    announcedPhase.store ((int)firstPhase);
    step.store (firstStep);
    thread.addTimeSliceClient (this);
}

int SteppedFirmwareUpdater::useTimeSlice()
{
    if (honoursPause() && pausedFlag.load())
        return interval (500);

    auto current = step.load();
    if (current == 0)
        return -1;

    if (current != failureStep() && current != successStep() && limitAppliesTo (current) && clock().monotonicMs() - lastActivityMs.load() >= inactivityLimitMsFor (current))
    {
        fail (timeoutReason (current));
        current = failureStep();
    }

    if (current == failureStep() || current == successStep())
    {
        if (continuesAfter (current))
            return interval (1000);
        finishOnWorker (current);
        return -1; // off the thread
    }

    announcePhaseOf (current);
    const int wait = performStep (current);

    // A step that ended the update reports at once rather than a pause later.
    const auto next = step.load();
    if (next == failureStep() || next == successStep())
        return 0;
    return interval (wait);
}

void SteppedFirmwareUpdater::finishOnWorker (int finalStep)
{
    releaseDevice();
    touch();
    juce::String reason;
    {
        const std::lock_guard<std::mutex> guard (reasonLock);
        reason = failureReason;
    }
    const auto finalState = stateForStep (finalStep);
    const auto text = finalState == State::Failed ? failureText (reason.isNotEmpty() ? reason : juce::String ("the device did not accept the update"), deviceTouched.load())
                                                  : juce::String();
    step.store (0);
    announcedPhase.store (-1);
    post ([finalState, text] (SteppedFirmwareUpdater& u)
          {
              u.statusText.set (text);
              u.phases.end();
              u.reportFinished (finalState); });
}

void SteppedFirmwareUpdater::failWithoutStarting (const juce::String& why)
{
    step.store (0);
    announcedPhase.store (-1);
    const auto text = failureText (why, false);
    post ([text] (SteppedFirmwareUpdater& u)
          {
              u.statusText.set (text);
              u.phases.end();
              u.reportFinished (State::Failed); });
}

void SteppedFirmwareUpdater::post (std::function<void (SteppedFirmwareUpdater&)> fn)
{
    std::weak_ptr<SteppedFirmwareUpdater*> weak = self;
    juce::MessageManager::callAsync ([weak, fn = std::move (fn)]
                                     {
                                         // The owner drops updaters on the message thread, so
                                         // a live token here stays live while fn runs.
                                         if (auto alive = weak.lock())
                                             fn (**alive); });
}

bool SteppedFirmwareUpdater::pauseFor (double ms)
{
    const auto end = clock().monotonicMs() + ms;
    while (clock().monotonicMs() < end)
    {
        if (isStopping())
            return false;
        juce::Thread::sleep (1);
    }
    return !isStopping();
}

void SteppedFirmwareUpdater::forgetDevice (int id)
{
    forgetHandedOver.store (false);
    post ([id] (SteppedFirmwareUpdater& u)
          {
              u.hidDevices.removeDevice (id);
              u.forgetHandedOver.store (true); });

    // Bounded in real time: the message thread takes the device off the list.
    for (int i = 0; i < 200 && !forgetHandedOver.load() && !isStopping(); ++i)
        juce::Thread::sleep (5);
}

void SteppedFirmwareUpdater::showProgress (double fraction)
{
    progress.set (fraction);
    // Only the transfer's count is work done in its phase: the other steps' values say how
    // the updater counts (a negative one while it waits), which the phases show by time.
    if (phases.currentPhase() == UpdatePhase::transfer)
        phases.workDone (fraction);
}

void SteppedFirmwareUpdater::postProgress (double fraction)
{
    post ([fraction] (SteppedFirmwareUpdater& u)
          { u.showProgress (fraction); });
}

void SteppedFirmwareUpdater::postProgress (const std::shared_ptr<LatestValuePost<double>>& job, double fraction)
{
    if (job->store (fraction))
        post ([job] (SteppedFirmwareUpdater& u)
              { u.showProgress (job->take()); });
}

void SteppedFirmwareUpdater::announcePhaseOf (int currentStep)
{
    const auto phase = phaseForStep (currentStep);
    if (announcedPhase.exchange ((int)phase) == (int)phase)
        return;
    const auto bound = inactivityLimitMsFor (currentStep);
    post ([phase, bound] (SteppedFirmwareUpdater& u)
          { u.phases.enter (phase, bound); });
}

void SteppedFirmwareUpdater::postState (State s)
{
    post ([s] (SteppedFirmwareUpdater& u)
          { u.stateChanged (s); });
}
