#pragma once

// What the device configuration panel hands its pages: the console's tree and records, the
// shell's properties and signals, and the panel's own requests. Everything outlives the
// pages. Message thread only.

#include "core/BaseSessionInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <utility>

class HidDevices;
class SyncTree;
enum class MasterProcType;

namespace TdSyncTypes
{
class Gui;
class MasterChannel;
class MiscSystem;
class Network;
class Output;
} // namespace TdSyncTypes

struct ConfigPageContext
{
    using UID = BaseSessionInfo::UID;

    SyncTree& tree;
    TdSyncTypes::Gui& gui;
    TdSyncTypes::Network& network;
    TdSyncTypes::Output& output;
    TdSyncTypes::MiscSystem& miscSystem;
    /** The engine's interface flag: false while a dialog or window covers the main view. */
    Property_Base<bool>& interfaceEnabled;
    Property_Base<UID>& selectedDevice;
    HidDevices& hidDevices;
    /** The console to select again after it reconnects, and whether to. */
    Property_Base<std::pair<UID, bool>>& reconnectSelection;
    /** The output mix the routing page shows (a MixType value). */
    Property_Base<int>& mixType;
    /** Shows (true) the reset device confirmation. */
    sigslot::signal<bool>& showResetTreeDevice;
    /** Opens the master processors window on a processor. */
    sigslot::signal<MasterProcType>& masterProcRequest;
    /** An action to run once the user confirms it, and the confirmation's title before it. */
    sigslot::signal<std::function<void()>>& applyRequest;
    sigslot::signal<juce::String>& applyPrompt;
};

/** A page of the panel, built by a page's maker. */
struct ConfigPage
{
    std::unique_ptr<juce::Component> component;
    /** Set by the panel to true while the page shows in a shown panel, false otherwise (the
        routing page stops its work while inactive); null for pages without one. */
    Property_Base<bool>* active = nullptr;
    /** Emitted by the panel when another entry is chosen or the panel is hidden (the page
        closes its pop-ups); null for pages without one. */
    sigslot::signal<>* leaveRequest = nullptr;
    /** Run by the panel on a device change or when it is hidden: closes the page's dialogs
        without running their actions; empty for pages without dialogs. */
    std::function<void()> cancelDialogs;
};
