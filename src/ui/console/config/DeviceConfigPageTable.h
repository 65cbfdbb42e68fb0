#pragma once

// The fixed pages of the device configuration panel, one maker per page. The panel builds
// them all once, in ConfigButtonType order; a page that is not built yet gives an empty
// ConfigPage and its entry shows nothing. The headphones and network pages depend on the
// console's model: the panel builds those itself on every device change.

#include "transport/hid/SupportedModels.h"
#include "ui/console/config/ConfigPageContext.h"
#include "ui/console/config/ConfigTypes.h"

/** Returns the fixed page of an entry, or an empty one (no page, or not built yet). */
ConfigPage makeConfigPage (ConfigButtonType type, const ConfigPageContext& context);

/** Returns the headphones or network page for a console family, or an empty one for another
    entry or a family without that page. */
ConfigPage makeModelConfigPage (ConfigButtonType type, ConsoleFamily family, const ConfigPageContext& context);
