#pragma once

// The system page of the switcher's device configuration: a frame of four sub-pages (network,
// date and time, Bluetooth, device information), at most one of them active, and so visible
// and bound to the selected switcher, at a time. The frame sets the page's `active` and
// chooses the sub-page with `mode`; the sub-pages bind themselves when their own `active`
// turns true and drop every model connection when it turns false.
//
// The chosen sub-page stays active while the whole page is hidden, until the page has once
// been shown and hidden again: the network page is bound from the moment the page is built.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/RecordBinding.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class Session;
class ZantorNetworkPanel;
class ZantorBluetoothPanel;

class ZantorSystemPanel : public juce::Component
{
public:
    using UID = BaseSessionInfo::UID;

    /** Which sub-page is active; 3 answers to none and no control writes it. */
    enum class Mode : int32_t
    {
        None = 0,
        Network = 1,
        DateAndTime = 2,
        Bluetooth = 4,
        Info = 5
    };

    /** "Date and Time": defined in its own files. */
    class TimeAndDatePanel;

    /** "Info": the switcher's serial number and firmware, the application's version and how
        to reset the device. The two device texts are copies taken when the page binds (on
        activation and on a change of the selected device); they never follow the record. */
    class InfoPanel : public juce::Component
    {
    public:
        InfoPanel (Session* session, Property_Base<UID>* selectedDevice);
        ~InfoPanel() override;

        Property_Base<bool> active{false};

        void activeChanged (bool isActive);
        void deviceChanged (UID uid);

        void paint (juce::Graphics&) override;
        void resized() override;

        /** Returns the text of row 0 (serial number), 1 (firmware) or 2 (application version),
            title and value on two lines, as it is drawn. */
        juce::AttributedString getRow (int index) const;
        /** Returns the reset note as it is drawn. */
        static juce::AttributedString getResetNote();
        const juce::String& getSerialNumberText() const { return serialNumber; }
        const juce::String& getFirmwareText() const { return firmwareVersion; }
        juce::Label& getTitle() { return title; }
        /** Returns the box the reset note is drawn in. */
        juce::Rectangle<int> getResetNoteBounds() const;

    private:
        Session& session;
        Property_Base<UID>& selectedDevice;
        juce::Label title;
        juce::String serialNumber, firmwareVersion;
        RecordBinding selection;
        sigslot::scoped_connection activeConnection;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoPanel)
    };

    ZantorSystemPanel (Session* session, Property_Base<UID>* selectedDevice);
    ~ZantorSystemPanel() override;

    Property_Base<bool> active{false};
    Property_Base<Mode> mode{Mode::Network};

    /** Sets each sub-page's `active`, in the order network, date and time, Bluetooth, info. */
    void showMode (Mode m);
    void activeChanged (bool isActive);
    void resized() override;

    TimeAndDatePanel& getTimeAndDatePanel() { return *timeAndDatePanel; }
    ZantorNetworkPanel& getNetworkPanel() { return *networkPanel; }
    ZantorBluetoothPanel& getBluetoothPanel() { return *bluetoothPanel; }
    InfoPanel& getInfoPanel() { return *infoPanel; }

private:
    std::unique_ptr<TimeAndDatePanel> timeAndDatePanel;
    std::unique_ptr<ZantorNetworkPanel> networkPanel;
    std::unique_ptr<ZantorBluetoothPanel> bluetoothPanel;
    std::unique_ptr<InfoPanel> infoPanel;
    sigslot::scoped_connection activeConnection, modeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZantorSystemPanel)
};
