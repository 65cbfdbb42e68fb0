/*
 * Links three equaliser mode properties to their tree views while active is true. The views last
 * as long as the bridge; the links are rebuilt at each activation.
 */
#include "devices/console/GuiSyncTreeBridge.h"

GuiSyncTreeBridge::GuiSyncTreeBridge (SyncMultiClient& tree, EqParamModes& m)
    : modes (m)
    , highProperty (tree, {"GUI"}, "eqParamModeHigh", Mode (0))
    , midProperty (tree, {"GUI"}, "eqParamModeMid", Mode (0))
    , lowProperty (tree, {"GUI"}, "eqParamModeLow", Mode (0))
{
    activeConnection = active.changed.connect ([this] (bool on)
                                               { onActiveChanged (on); });
}

GuiSyncTreeBridge::~GuiSyncTreeBridge()
{
    // This runs onActiveChanged through activeConnection, so the disconnect has to come
    // afterwards.
    if (active.get())
        active = false;

    activeConnection.disconnect();
}

void GuiSyncTreeBridge::onActiveChanged (bool on)
{
    highLink.reset();
    midLink.reset();
    lowLink.reset();

    if (!on)
        return;

    highLink = std::make_unique<SyncTreePropertyBridge<Mode, Mode>> (modes.high, highProperty);
    midLink = std::make_unique<SyncTreePropertyBridge<Mode, Mode>> (modes.mid, midProperty);
    lowLink = std::make_unique<SyncTreePropertyBridge<Mode, Mode>> (modes.low, lowProperty);

    // Pulls the tree's modes into the record, so the tree wins over values edited while inactive.
    for (auto* link : {highLink.get(), midLink.get(), lowLink.get()})
        link->setFromOther (link->syncProperty.get());
}
