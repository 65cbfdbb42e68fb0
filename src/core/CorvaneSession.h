#pragma once

// The application's session: the device session plus the application's policy for
// wireless transmitters connected by USB. Every such transmitter is asked to show its
// recordings as a drive when it joins the device list (a Varnel or Pellan3 transmitter
// only while it sits in its charging case); the undocked Varnel family is listed so the
// onboard-recordings window can ask for them; and a transmitter is held while the storage
// formatter works on it. Message thread only, asserted like the session's members.

#include "core/Session.h"

#include <functional>
#include <optional>
#include <vector>

class GenericFirmwareUpdater;
class Pellan2DiskFormatter;

class CorvaneSession : public Session
{
public:
    /** Builds the session, follows the formatter and the device list, and looks at the
        devices found while it was built once initialStepDelayMs have passed.
        unitReplyTimeoutMs bounds each question the session asks a unit at arrival. */
    CorvaneSession (HidDevices& hidDevices,
                    GenericFirmwareUpdater& firmwareUpdater,
                    Property_Base<bool>& suspended,
                    Pellan2DiskFormatter& diskFormatter,
                    int initialStepDelayMs = 500,
                    uint32_t unitReplyTimeoutMs = 2000);
    ~CorvaneSession() override;

    /** The connected Varnel and Pellan3 transmitters that are neither docked nor switching
        to mass storage, in the order of getConnectedDeviceKeys. */
    Property_Base<std::vector<BaseSessionInfo::UID>> varnelTxKeys;

    /** Asks every transmitter of varnelTxKeys to switch to mass-storage mode. */
    void requestVarnelTxMassStorage();

    /** Returns the HID id the formatter works on, -1 when none. */
    int getFormattingDeviceId() const noexcept { return formattingDeviceId; }

private:
    void updateVarnelTxKeys();
    void onDeviceListChanged (BaseSessionInfo::UID key);
    void onFormatStarted();
    void onFormatFinished();
    std::optional<BaseSessionInfo::UID> findConnectedKeyWithId (int deviceId) const;

    Pellan2DiskFormatter& formatter;
    int formattingDeviceId = -1;
    std::vector<sigslot::scoped_connection> policyConnections;

    /** The one delayed look at the devices found while building. Owned, so that it goes
        with the session instead of outliving it as a pending framework call. */
    struct InitialStep final : juce::Timer
    {
        std::function<void()> run;
        void timerCallback() override
        {
            stopTimer();
            run();
        }
    };
    InitialStep initialStep;
};
