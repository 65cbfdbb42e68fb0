#pragma once

// The settings pages of the USB microphones and interfaces, one row per device class: how
// the settings container builds the class's page, which it does when the page is first
// shown or asked for, and what it needs of it. A new microphone's page is one row in the
// table (MicrophonePages.cpp); the container names no model.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class Session;

/** What a page maker may hand to a page; none of it is owned and all outlives the page. */
struct MicrophonePageContext
{
    Session& session;
    /** The audio set-up overlay's `open`, for the pages whose settings live there. */
    Property_Base<bool>& audioSetupOpen;
};

/** A built microphone page and what the container needs of it. */
struct MicrophonePage
{
    std::unique_ptr<juce::Component> component;
    /** The page's device key, which the container sets to the shown key while the page is
        shown and to the no-device key while it is hidden; null for a page that follows no key. */
    Property_Base<BaseSessionInfo::UID>* deviceKey = nullptr;
    /** True for a page that covers the whole area, header included; false for one that lies
        in the scrolled content above the firmware block. */
    bool coversArea = false;
    /** For a page whose microphone stores its settings on request: the page says that the
        user changed something, and the container's "SAVE_TO_MICROPHONE" button asks for the
        save. Both null for the other pages. */
    sigslot::signal<>* settingsChanged = nullptr;
    sigslot::signal<>* saveRequested = nullptr;
};

/** One device class and the maker of its page. */
struct MicrophonePageRow
{
    uint32_t deviceClass = 0;
    std::function<MicrophonePage (const MicrophonePageContext&)> make;
};

/** Returns the microphone pages' table, one row per device class that has a page. */
const std::vector<MicrophonePageRow>& microphonePageRows();
