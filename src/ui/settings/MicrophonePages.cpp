#include "ui/settings/MicrophonePages.h"

#include "transport/hid/DeviceClassIds.h"
#include "ui/common/SettingsGlyphs.h"
#include "ui/settings/BelvixUsbSettings.h"
#include "ui/settings/MarvenPlusSettings.h"
#include "ui/settings/RimbelSettings.h"
#include "ui/settings/TalvoGo2Settings.h"

namespace
{
/** A page of one row of controls in the scrolled content, following its key; a page with
    `saveRequested` and `settingsChanged` gets the container's save button. */
template <typename Page>
MicrophonePage rowPage (const MicrophonePageContext& context)
{
    auto page = std::make_unique<Page> (context.session);
    MicrophonePage made;
    made.deviceKey = &page->deviceKey;
    if constexpr (requires { page->saveRequested; page->settingsChanged; })
    {
        made.saveRequested = &page->saveRequested;
        made.settingsChanged = &page->settingsChanged;
    }
    made.component = std::move (page);
    return made;
}

/** A covering page that opens the audio set-up overlay, where the microphone's settings are. */
auto audioSetupPage (const char* modelName, bool secondPicture)
{
    return [modelName, secondPicture] (const MicrophonePageContext& context)
    {
        MicrophonePage made;
        made.component = std::make_unique<BelvixUsbSettings> (context.audioSetupOpen, modelName, SettingsGlyphs::makeMicrophonePicture (secondPicture));
        made.coversArea = true;
        return made;
    };
}
} // namespace

const std::vector<MicrophonePageRow>& microphonePageRows()
{
    using namespace DeviceClass;
    static const std::vector<MicrophonePageRow> rows{
        {rimbel, rowPage<RimbelSettings>},
        {talvoGo2, rowPage<TalvoGo2Settings>},
        {marvenPlus, rowPage<MarvenPlusSettings>},
        {belvixUsb, audioSetupPage ("Belvix USB", false)},
        {arvolaFifthGen, audioSetupPage ("Arvola 5th Gen", true)},
    };
    return rows;
}
