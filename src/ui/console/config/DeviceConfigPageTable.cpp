// One block per fixed page: a page's include goes on the line after its block's rule, and its
// maker builds it, so each page is added by editing its own block only. The makers are
// static (not in an unnamed namespace) so that an include may sit between them.

#include "ui/console/config/DeviceConfigPageTable.h"

// ---- Monitor ---------------------------------------------------------------------------------
#include "ui/console/config/MonitorConfig.h"
static ConfigPage makeMonitorPage (const ConfigPageContext& context)
{
    return {std::make_unique<MonitorConfig> (context.output)};
}

// ---- Routing -----------------------------------------------------------------------------------
#include "ui/console/config/RoutingConfig.h"
static ConfigPage makeRoutingPage (const ConfigPageContext& context)
{
    auto page = std::make_unique<RoutingConfig> (context.tree, context.selectedDevice, context.hidDevices, context.mixType);
    auto* active = &page->active;
    return {std::move (page), active};
}

// ---- Listen ------------------------------------------------------------------------------------
#include "ui/console/config/ListenConfig.h"
static ConfigPage makeListenPage (const ConfigPageContext& context)
{
    return {std::make_unique<ListenConfig> (context.output)};
}

// ---- Multitrack --------------------------------------------------------------------------------
#include "ui/console/config/MultitrackConfig.h"
static ConfigPage makeMultitrackPage (const ConfigPageContext& context)
{
    return {std::make_unique<MultitrackConfig> (context.output, context.applyRequest, context.interfaceEnabled, context.reconnectSelection,
                                                context.selectedDevice, context.applyPrompt, context.tree)};
}

// ---- Master processing -------------------------------------------------------------------------
#include "ui/console/config/MasterProcessingConfig.h"
static ConfigPage makeMasterProcessingPage (const ConfigPageContext& context)
{
    return {std::make_unique<MasterProcessingConfig> (context.masterProcRequest, context.interfaceEnabled)};
}

// ---- Brightness --------------------------------------------------------------------------------
#include "ui/console/config/BrightnessConfig.h"
static ConfigPage makeBrightnessPage (const ConfigPageContext& context)
{
    return {std::make_unique<BrightnessConfig> (context.gui)};
}

// ---- Metering ----------------------------------------------------------------------------------
#include "ui/console/config/MeteringConfig.h"
static ConfigPage makeMeteringPage (const ConfigPageContext& context)
{
    return {std::make_unique<MeteringConfig> (context.tree)};
}

// ---- Haptics -----------------------------------------------------------------------------------
#include "ui/console/config/HapticsConfig.h"
static ConfigPage makeHapticsPage (const ConfigPageContext& context)
{
    return {std::make_unique<HapticsConfig> (context.tree)};
}

// ---- Record button -----------------------------------------------------------------------------
#include "ui/console/config/RecButtonConfig.h"
static ConfigPage makeRecButtonPage (const ConfigPageContext& context)
{
    return {std::make_unique<RecButtonConfig> (context.miscSystem)};
}

// ---- MIDI --------------------------------------------------------------------------------------
#include "ui/console/config/MidiConfig.h"
static ConfigPage makeMidiPage (const ConfigPageContext& context)
{
    return {std::make_unique<MidiConfig> (context.tree, context.selectedDevice, context.hidDevices)};
}

// ---- Device information ------------------------------------------------------------------------
#include "ui/console/config/DeviceInfo.h"
static ConfigPage makeDeviceInfoPage (const ConfigPageContext& context)
{
    return {std::make_unique<DeviceInfo> (context.tree, context.showResetTreeDevice, context.interfaceEnabled)};
}

// ------------------------------------------------------------------------------------------------

ConfigPage makeConfigPage (ConfigButtonType type, const ConfigPageContext& context)
{
    switch (type)
    {
    case ConfigButtonType::monitor:
        return makeMonitorPage (context);
    case ConfigButtonType::routing:
        return makeRoutingPage (context);
    case ConfigButtonType::listen:
        return makeListenPage (context);
    case ConfigButtonType::multitrack:
        return makeMultitrackPage (context);
    case ConfigButtonType::processing:
        return makeMasterProcessingPage (context);
    case ConfigButtonType::brightness:
        return makeBrightnessPage (context);
    case ConfigButtonType::metering:
        return makeMeteringPage (context);
    case ConfigButtonType::haptics:
        return makeHapticsPage (context);
    case ConfigButtonType::recButton:
        return makeRecButtonPage (context);
    case ConfigButtonType::midi:
        return makeMidiPage (context);
    case ConfigButtonType::information:
        return makeDeviceInfoPage (context);
    case ConfigButtonType::headphones:
    case ConfigButtonType::recording:
    case ConfigButtonType::noEntry:
    case ConfigButtonType::dateTime:
    case ConfigButtonType::language:
    case ConfigButtonType::network:
        break;
    }
    return {};
}

// ---- Headphones and network (by model) ---------------------------------------------------------
#include "ui/console/config/HeadphonesConfig.h"
#include "ui/console/config/NetworkInfo.h"
static ConfigPage makeHeadphonesPage (ConsoleFamily family, const ConfigPageContext& context)
{
    std::unique_ptr<HeadphonesConfig> page;
    if (family == ConsoleFamily::halvex)
        page = std::make_unique<HeadphonesConfigHalvex> (context.output, context.interfaceEnabled);
    else if (family == ConsoleFamily::brisko)
        page = std::make_unique<HeadphonesConfigBrisko> (context.output, context.interfaceEnabled);
    if (page == nullptr)
        return {};

    auto* headphones = page.get();
    return {std::move (page), nullptr, &headphones->closeColourPopup, [headphones]
            { headphones->cancelWarning(); }};
}

static ConfigPage makeNetworkPage (ConsoleFamily family, const ConfigPageContext& context)
{
    if (family == ConsoleFamily::halvex)
        return {std::make_unique<NetworkInfoHalvex> (context.network)};
    if (family == ConsoleFamily::brisko)
        return {std::make_unique<NetworkInfoBrisko> (context.network)};
    return {};
}

ConfigPage makeModelConfigPage (ConfigButtonType type, ConsoleFamily family, const ConfigPageContext& context)
{
    if (type == ConfigButtonType::headphones)
        return makeHeadphonesPage (family, context);
    if (type == ConfigButtonType::network)
        return makeNetworkPage (family, context);
    return {};
}
