#include "audio/CommsInputDevice.h"

#include "transport/hid/HidDevices.h"

using CaptureVolume::Platform::State;

/** The device record of the target and the volume control of its capture endpoint. */
class CommsInputDevice::Impl
{
public:
    Impl (HidDevices& hid, const Property_Base<int>& target, CaptureVolume::Platform::Backend& b)
        : hidDevices (hid)
        , commsTarget (target)
        , backend (&b)
    {
    }

    bool hasDeviceInfo() const { return hasInfo; }

    // Open only once open() has said so: a control that becomes ready by itself must still go
    // through open(), which publishes its range and availability.
    bool isOpen() const { return opened && control != nullptr && control->getState() == State::open; }

    /** Opens the target's endpoint; false while it cannot be used (yet). */
    bool open (CaptureVolume::Range& range)
    {
        const auto info = hidDevices.getDeviceInfo (commsTarget.get());
        if (!info.has_value())
        {
            close();
            return false;
        }
        hasInfo = true;
        deviceInfo = *info;

        // A control still opening, or one without hardware volume, is kept: asking again
        // would only open the same mixer anew.
        if (control == nullptr)
            control = backend->openControl (deviceInfo);
        if (control == nullptr)
            return false;

        switch (control->getState())
        {
        case State::open:
            range = control->getRange();
            opened = true;
            return true;
        case State::gone:
            control.reset();
            return false;
        case State::opening:
        case State::noHardwareVolume:
            return false;
        }
        return false;
    }

    void close()
    {
        opened = false;
        hasInfo = false;
        deviceInfo = {};
        control.reset();
    }

    bool setLevel (int channel, float dB) { return control != nullptr && control->setLevel (channel, dB); }

    std::optional<float> getLevel (int channel) { return control != nullptr ? control->getLevel (channel) : std::nullopt; }

    void setBackend (CaptureVolume::Platform::Backend& b)
    {
        close();
        backend = &b;
    }

private:
    HidDevices& hidDevices;
    const Property_Base<int>& commsTarget;
    CaptureVolume::Platform::Backend* backend;
    bool hasInfo = false;
    bool opened = false;
    HidDeviceInfo deviceInfo;
    std::unique_ptr<CaptureVolume::Platform::Control> control;
};

//==============================================================================
CommsInputDevice::CommsInputDevice (HidDevices& hid, CaptureVolume::Platform::Backend& backend)
    : hidDevices (hid)
    , impl (std::make_unique<Impl> (hid, commsTarget, backend))
{
    targetConnection = commsTarget.changed.connect ([this] (int id)
                                                    { onTargetChanged (id); });
}

CommsInputDevice::~CommsInputDevice()
{
    stopTimer();
    levelConnection.disconnect();
    impl->close();
}

bool CommsInputDevice::isOpen() const
{
    return commsTarget.get() != -1 && impl->isOpen();
}

void CommsInputDevice::setBackend (CaptureVolume::Platform::Backend& backend)
{
    impl->setBackend (backend);
    onTargetChanged (commsTarget.get());
}

void CommsInputDevice::onTargetChanged (int id)
{
    impl->close();
    available.set (false);
    minDb.set (0.0f);
    maxDb.set (0.0f);

    levelConnection.disconnect();
    if (id == -1)
    {
        stopTimer();
        return;
    }

    levelConnection = levelDb.changed.connect ([this] (float dB)
                                               {
                                                   if (isOpen())
                                                       impl->setLevel (channel.get(), dB); });
    startTimer (pollIntervalMs);
    timerCallback();
}

void CommsInputDevice::refresh()
{
    if (impl->isOpen())
        return;

    CaptureVolume::Range range;
    if (impl->open (range))
    {
        minDb.set (range.minDb);
        maxDb.set (range.maxDb);
        stepDb.set (range.stepDb);
        available.set (true);
        return;
    }
    minDb.set (0.0f);
    maxDb.set (0.0f);
    stepDb.set (0.0f);
    available.set (false);
}

void CommsInputDevice::timerCallback()
{
    if (commsTarget.get() == -1 || !impl->isOpen())
        refresh();

    if (commsTarget.get() == -1 || !impl->isOpen() || !available.get() || !impl->hasDeviceInfo())
        return;

    // A level set here goes back to the endpoint once; it rounds to the level it already has.
    if (const auto level = impl->getLevel (channel.get()); level.has_value() && *level != levelDb.get())
        levelDb.set (*level);
}
