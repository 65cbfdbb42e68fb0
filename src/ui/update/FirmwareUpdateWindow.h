#pragma once

// The firmware update window: a top-level window of its own, built once by the main
// component and brought up on demand, that lists the devices the program can update. The
// main component follows its two flags: `isOpen` (the window is up: the main window dims and
// plays nothing) and `busy` (an update, backup or reset run from here is going on: the device
// list is not rebuilt while devices come and go on purpose).
//
// Message thread only; the constructors, the destructors and the slots assert it.

#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/ToolWindows.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class FirmwareDataOTA;
class GenericFirmwareUpdater;
class HidDevices;
class Pellan2BackUp;
class Pellan2FactoryResetter;
class Session;

/** The window's content: its title, its subtitle and the Close button. */
class FirmwareUpdateComponent final : public juce::Component,
                                      private juce::Button::Listener
{
public:
    static constexpr int standardWidth = 445;
    static constexpr int standardHeight = 350;

    /** Builds the content over the services (none owned) and the window's two flags. */
    FirmwareUpdateComponent (Session& session, HidDevices& hidDevices, GenericFirmwareUpdater& firmwareUpdater,
                             Pellan2BackUp& backUp, Pellan2FactoryResetter& factoryResetter,
                             Property_Base<bool>& isOpen, Property_Base<bool>& busy, FirmwareDataOTA& firmwareData);
    ~FirmwareUpdateComponent() override;

    /** Emitted by the Close button. */
    sigslot::signal<> closeRequested;

    /** The title names the work going on while busy; the subtitle asks to keep devices
        plugged in meanwhile. */
    void onBusyChanged (bool isBusy);

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::Label title, subtitle;
    juce::TextButton closeButton{"Close"};

private:
    void buttonClicked (juce::Button*) override;

    Session& session;
    HidDevices& hidDevices;
    GenericFirmwareUpdater& firmwareUpdater;
    Pellan2BackUp& backUp;
    Pellan2FactoryResetter& factoryResetter;
    Property_Base<bool>& isOpen;
    Property_Base<bool>& busy;
    FirmwareDataOTA& firmwareData;
    sigslot::scoped_connection busyConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FirmwareUpdateComponent)
};

/** The document window around FirmwareUpdateComponent: no native frame or title bar, no
    title-bar buttons, a 21-pixel title bar drawn by the look-and-feel. */
class FirmwareUpdateWindow final : public ToolWindow
{
public:
    static constexpr int titleBarHeight = 21;

    /** Builds the window and its content, hidden, on the desktop; nothing is owned. */
    FirmwareUpdateWindow (Session& session, HidDevices& hidDevices, GenericFirmwareUpdater& firmwareUpdater,
                          Pellan2BackUp& backUp, Pellan2FactoryResetter& factoryResetter, FirmwareDataOTA& firmwareData);
    /** Deletes the content, then the flags. */
    ~FirmwareUpdateWindow() override;

    /** True while the window is up. */
    Property_Base<bool> isOpen{false};
    /** True while an update, backup or factory reset run from the window is going on. */
    Property_Base<bool> busy{false};

    /** Brings the window up centred over `parent` (only to the front when it is up already)
        and sets isOpen. */
    void open (juce::Component& parent);

    FirmwareUpdateComponent& getContent() noexcept { return *content; }

    /** On the taskbar, with a drop shadow; no native frame or title bar. */
    /** The window closes through its own Close button only. */
    void closeButtonPressed() override {}

private:
    void close();

    std::unique_ptr<FirmwareUpdateComponent> content;
    sigslot::scoped_connection closeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FirmwareUpdateWindow)
};
