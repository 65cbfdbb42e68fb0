/*
 * Ties the settings area to the selected device. A change of deviceKey drives it all: the old
 * device's name connection is dropped first, then showDevice() compares firmware versions, swaps
 * the pages, hands out keys and ends with a new layout. The factories set up in the constructor
 * build the pages, and code that hides or lays out pages goes through ifBuilt(), so neither job
 * builds one. Page visibility feeds resized(), which stacks the visible content pages above the
 * firmware band, while paint() draws the header by hand around the pairing rows.
 */
#include "ui/settings/SettingsPage.h"

#include "core/DeviceClasses.h"
#include "core/Session.h"
#include "sync/ThreadChecks.h"
#include "transport/hid/HidDevices.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/common/FillComponent.h"
#include "ui/common/FirmwareNotices.h"
#include "ui/common/SettingsGlyphs.h"
#include "ui/common/WirelessNames.h"
#include "ui/console/home/HalvexSettings.h"
#include "ui/switcher/ZantorSettings.h"
#include "ui/wireless/LumeoSettings.h"
#include "ui/wireless/OstrelSettings.h"
#include "ui/wireless/Pellan2Settings.h"
#include "ui/wireless/VarnelSettings.h"
#include "ui/wireless/WirelessTxPairing.h"
#include "update/FirmwareDataOTA.h"

#include <cmath>

namespace
{
/** Returns "major.minor.patch". */
juce::String settingsPageVersionText (const FirmwareVersion& v)
{
    // The casts matter because a variable argument list is not converted to match %d.
    return juce::String::formatted ("%d.%d.%d", (int)v.major, (int)v.minor, (int)v.patch);
}

/** Returns the version as one 24-bit number. */
int settingsPageVersionNumber (const FirmwareVersion& v)
{
    // Numbers compare in version order as long as minor and patch stay below 256: 1.2.3 gives
    // 65536 + 512 + 3 = 66051, which is less than 66304 for 1.3.0.
    return (int)v.major * 65536 + (int)v.minor * 256 + (int)v.patch;
}

/** Sets a key on a page's key property: `key` while shown, the no-device key while hidden. */
void settingsPageHandKey (Property_Base<BaseSessionInfo::UID>& pageKey, bool shown, BaseSessionInfo::UID key)
{
    pageKey.set (shown ? key : emptySessionKey);
}

/** Shows a page with the key or hides it with the no-device key; a page never built is
    built only to be shown. */
template <typename Page>
void showPage (OnFirstUse<Page>& page, bool shown, BaseSessionInfo::UID key)
{
    if (auto* built = shown ? &page.get() : page.ifBuilt())
    {
        built->setVisible (shown);
        settingsPageHandKey (built->deviceKey, shown, key);
    }
}
} // namespace

// The page factories run on first use, after the constructor has returned, so they keep the
// addresses of the caller's objects. Each factory adds its page to the component tree and returns
// the owning pointer; JUCE parents do not own their children.
SettingsPage::SettingsPage (Session& s, HidDevices& hid, FirmwareDataOTA& firmware, sigslot::signal<>& firmwareWindow,
                            Property_Base<bool>& audioSetup, sigslot::signal<>& startDiagnostics, Pellan2DiskFormatter& diskFormatter,
                            Property_Base<ZantorUIMode>& zantorUIMode, ApplicationSettings& settings)
    : session (s)
    , hidDevices (hid)
    , firmwareData (firmware)
    , openFirmwareWindow (firmwareWindow)
    , audioSetupOpen (audioSetup)
    , consolePage ([this]
                   {
        auto page = std::make_unique<HalvexSettings> (session);
        addFullPage (*page);
        return page; })
    , pellan2Page ([this, diagnostics = &startDiagnostics, formatter = &diskFormatter]
                   {
        auto page = std::make_unique<Pellan2Settings> (session, *diagnostics, powerTargetKey, *formatter, pageHidden);
        addContentPage (*page);
        // Its height changes with its transmitter rows.
        page->addComponentListener (this);
        return page; })
    , ostrelPage ([this, diagnostics = &startDiagnostics]
                  {
        auto page = std::make_unique<OstrelSettings> (session, *diagnostics, powerTargetKey, pageHidden);
        // A site set before this page was built is handed over here; one set later arrives through
        // setInformationSite(). The opener is stored together with the site, so testing the site
        // covers both pointers.
        if (informationSite != nullptr)
            page->setInformationSite (informationSite, *informationOpener);
        addContentPage (*page);
        return page; })
    , lumeoPage ([this, diagnostics = &startDiagnostics, formatter = &diskFormatter]
                 {
        auto page = makeLumeoSettings (session, *diagnostics, powerTargetKey, *formatter, pageHidden);
        addContentPage (*page);
        page->addComponentListener (this);
        return page; })
    , varnelPage ([this, diagnostics = &startDiagnostics, formatter = &diskFormatter]
                  {
        auto page = makeVarnelSettings (session, *diagnostics, powerTargetKey, *formatter, pageHidden);
        if (informationSite != nullptr)
            page->setInformationSite (informationSite, *informationOpener);
        addContentPage (*page);
        page->addComponentListener (this);
        return page; })
    , zantorPage ([this, uiMode = &zantorUIMode, appSettings = &settings]
                  {
        auto page = std::make_unique<ZantorSettings> (session, *uiMode, *appSettings);
        addFullPage (*page);
        return page; })
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Each factory keeps the address of its table row, so the table must live at least as long as
    // this page.
    for (const auto& row : microphonePageRows())
        microphonePages.push_back ({row.deviceClass, OnFirstUse<MicrophonePage> ([this, row = &row]
                                                                                 { return buildMicrophonePage (*row); })});
    // JUCE does not draw what lies behind an opaque component, so paint() has to fill the whole
    // area.
    setOpaque (true);
    firmwareLabel.setText (juce::translate ("Firmware"), juce::dontSendNotification);
    updateNowButton.setButtonText (juce::translate ("Update Now"));
    updateNowButton.setComponentID ("regularFontStyle");
    firmwareBand = std::make_unique<FillComponent> (AppColours::get (14), FillComponent::rectangle, 3.0f);
    saveToMicrophoneButton.setButtonText (juce::translate ("SAVE_TO_MICROPHONE"));
    for (int i = 0; i < 2; ++i)
        txPairingRows[(size_t)i] = std::make_unique<WirelessTxPairing> (session, i);
    contentBackground = makeFillComponent (AppColours::get (32));

    // Children added later are drawn in front, so the background comes first and the band comes
    // before its labels.
    content.addAndMakeVisible (*contentBackground);
    content.addAndMakeVisible (*firmwareBand);
    content.addAndMakeVisible (firmwareLabel);
    content.addAndMakeVisible (versionLabel);
    content.addChildComponent (upToDateLabel);
    content.addChildComponent (unsuppliedFirmwareLabel);
    content.addAndMakeVisible (updateAvailableLabel);
    content.addAndMakeVisible (updateNowButton);
    // These are children of the page itself and not of the scrolled content, so they stay in place
    // while the content scrolls.
    for (juce::Component* child : std::initializer_list<juce::Component*>{&saveToMicrophoneButton, txPairingRows[0].get(), txPairingRows[1].get()})
    {
        child->setVisible (false);
        addChildComponent (*child);
    }
    // The false leaves ownership here: content is a member, and the viewport must not delete it.
    viewport.setViewedComponent (&content, false);
    viewport.setScrollBarsShown (true, false, false, false);
    addAndMakeVisible (viewport);

    // This has to happen before the change. showDevice() makes a new connection only when the slot
    // holds a device, so without this step the previous device's name could still reach the header
    // after the selection is cleared.
    connections.emplace_back (deviceKey.aboutToChange.connect ([this] (UID)
                                                               { dropNameConnection(); }));
    connections.emplace_back (deviceKey.changed.connect ([this] (UID key)
                                                         { showDevice (key); }));
    updateNowButton.onClick = [this]
    { openFirmwareWindow(); };
    saveToMicrophoneButton.onClick = [this]
    {
        // Disabled before the request goes out, so that a settings change reported while the
        // request is handled can still leave the button enabled.
        saveToMicrophoneButton.setEnabled (false);
        if (shownSaveRequest != nullptr)
            (*shownSaveRequest)();
    };
    // Uses firmwareBand and contentBackground, so both must have been made by now.
    applyLookAndFeel();
    updateHeaderIcon();
}

SettingsPage::~SettingsPage()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Every page lets go of its device before anything here goes.
    deviceKey.set (emptySessionKey);
    // These are the three pages whose factories added this object as a listener.
    for (juce::Component* page : std::initializer_list<juce::Component*>{lumeoPage.ifBuilt(), varnelPage.ifBuilt(), pellan2Page.ifBuilt()})
        if (page != nullptr)
            page->removeComponentListener (this);
    nameConnection.disconnect();
    // Cleared only now, because the key change above reaches showDevice() through one of these
    // connections. The microphone pages' settingsChanged connections are in here too and go while
    // those pages still exist.
    connections.clear();
}

void SettingsPage::addFullPage (juce::Component& page)
{
    // Under the save button, the pairing rows and the viewport, as when every page was built
    // at once.
    page.setVisible (false);
    // Taking the save button's index pushes the button, and all that lies in front of it, one
    // place forward. The button must already be a child: otherwise the index is -1, which JUCE
    // takes as the very front.
    addChildComponent (page, getIndexOfChildComponent (&saveToMicrophoneButton));
    // A page built through a getter is not followed by a layout of this component, so it gets its
    // size here.
    page.setBounds (getLocalBounds());
}

// Sets no bounds: resized() places the page once it is visible and keeps the height the page has
// given itself.
void SettingsPage::addContentPage (juce::Component& page)
{
    page.setVisible (false);
    content.addChildComponent (page);
}

std::unique_ptr<MicrophonePage> SettingsPage::buildMicrophonePage (const MicrophonePageRow& row)
{
    auto page = std::make_unique<MicrophonePage> (row.make ({session, audioSetupOpen}));
    if (page->coversArea)
        addFullPage (*page->component);
    else
        addContentPage (*page->component);
    // Within this class, only this handler enables the save button; showing a device and clicking
    // the button both disable it.
    if (page->settingsChanged != nullptr)
        connections.emplace_back (page->settingsChanged->connect ([this]
                                                                  { saveToMicrophoneButton.setEnabled (true); }));
    return page;
}

// Builds at most the one entry that matches. A page built this way stays hidden until showDevice()
// runs for its class.
juce::Component* SettingsPage::getMicrophonePage (uint32_t deviceClass)
{
    for (auto& entry : microphonePages)
        if (entry.deviceClass == deviceClass)
            return entry.page.get().component.get();
    return nullptr;
}

Pellan2Settings& SettingsPage::getPellan2Page()
{
    return pellan2Page.get();
}
OstrelSettings& SettingsPage::getOstrelPage()
{
    return ostrelPage.get();
}
LumeoSettings& SettingsPage::getLumeoPage()
{
    return lumeoPage.get();
}
VarnelSettings& SettingsPage::getVarnelPage()
{
    return varnelPage.get();
}
HalvexSettings& SettingsPage::getConsolePage()
{
    return consolePage.get();
}
ZantorSettings& SettingsPage::getZantorPage()
{
    return zantorPage.get();
}

void SettingsPage::setInformationSite (Property_Base<juce::String>& site, DesktopOpener& opener)
{
    // Kept for the pages not built yet.
    informationSite = &site;
    informationOpener = &opener;
    if (auto* page = ostrelPage.ifBuilt())
        page->setInformationSite (&site, opener);
    if (auto* page = varnelPage.ifBuilt())
        page->setInformationSite (&site, opener);
}

void SettingsPage::dropNameConnection()
{
    nameConnection.disconnect();
}

// Expects `key` to equal deviceKey, because updateHeader() and updateHeaderIcon() read the
// property and not the argument. Visibility and texts are settled first and the layout is done
// last, since resized() depends on both.
void SettingsPage::showDevice (UID key)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    updateHeaderIcon();
    auto& slot = session.getDeviceState (key);
    const auto version = slot.firmwareVersion;
    // Without HID information both stay 0.0.0. No version is lower than that, so the page then
    // shows the up-to-date line.
    FirmwareVersion available{0, 0, 0}, newest{0, 0, 0};
    bool imageCanBeHad = false;
    if (const auto info = hidDevices.getDeviceInfo (key.id))
    {
        available = firmwareData.getAvailableVersion (info->productId);
        newest = firmwareData.getNewestKnownVersion (info->productId);
        imageCanBeHad = firmwareData.canSupplyImage (info->productId);
    }
    // An offer the update could not keep ("no firmware image is available") is no offer.
    updateAvailable = imageCanBeHad && settingsPageVersionNumber (version) < settingsPageVersionNumber (available);
    // Newer firmware that cannot be had here is said, with the way to get it, rather than
    // shown as up to date or offered.
    newerFirmwareUnsupplied = !updateAvailable && settingsPageVersionNumber (version) < settingsPageVersionNumber (newest);

    versionLabel.setText (juce::translate ("Version") + " " + settingsPageVersionText (version), juce::dontSendNotification);
    updateAvailableLabel.setText (juce::translate ("Update available") + " (Version " + settingsPageVersionText (available) + ")",
                                  juce::dontSendNotification);
    unsuppliedFirmwareLabel.setText (unsuppliedFirmwareText (newest), juce::dontSendNotification);
    // Exactly one of the three status lines is visible. Take a device at 1.2.0: if 1.3.0 is
    // available and its image can be had, the offer shows; if 1.3.0 is only the newest known
    // version, the unsupplied line shows; if 1.2.0 is also the newest known, the up-to-date line
    // shows.
    upToDateLabel.setVisible (!updateAvailable && !newerFirmwareUnsupplied);
    unsuppliedFirmwareLabel.setVisible (newerFirmwareUnsupplied);
    updateAvailableLabel.setVisible (updateAvailable);
    updateNowButton.setVisible (updateAvailable);

    // With no device there is no name to follow, and the header keeps its last model name.
    if (slot.uid != emptySessionKey)
    {
        nameConnection = slot.name.changed.connect ([this] (const juce::String& name)
                                                    { updateHeader (name); });
        // Must run before the description below is put together, because it writes the text of
        // upToDateLabel.
        updateHeader (slot.name.get());
    }
    const auto& statusLine = updateAvailable ? updateAvailableLabel : newerFirmwareUnsupplied ? unsuppliedFirmwareLabel
                                                                                             : upToDateLabel;
    // Carries the version and the status as well, since versionLabel is taken out of the
    // accessibility tree in applyLookAndFeel().
    firmwareLabel.setDescription (firmwareLabel.getText() + " " + versionLabel.getText() + " " + statusLine.getText());

    using namespace DeviceClass;
    const auto c = key.deviceClass;
    // The microphone pages: the class's own is built if need be and shown, the others hidden.
    bool microphoneCoversArea = false;
    // Cleared before the loop, so a class without a save request ends up with the button hidden.
    shownSaveRequest = nullptr;
    for (auto& entry : microphonePages)
    {
        const bool shown = entry.deviceClass == c;
        if (auto* page = shown ? &entry.page.get() : entry.page.ifBuilt())
        {
            page->component->setVisible (shown);
            if (page->deviceKey != nullptr)
                settingsPageHandKey (*page->deviceKey, shown, key);
            if (shown)
            {
                microphoneCoversArea = page->coversArea;
                shownSaveRequest = page->saveRequested;
            }
        }
    }
    saveToMicrophoneButton.setVisible (shownSaveRequest != nullptr);
    // Comes after the keys are handed out, so a change that a page reports while it takes its key
    // does not leave the button enabled.
    saveToMicrophoneButton.setEnabled (false);

    showPage (pellan2Page, c == pellan2Rx || c == pellan2Tx, key);
    showPage (ostrelPage, c == ostrelRx || c == ostrelTx, key);
    // A range test: a class whose number lies between varnelRx and dolvar gets this page, so
    // renumbering or inserting classes there changes what is shown.
    showPage (varnelPage, c >= varnelRx && c <= dolvar, key);
    showPage (lumeoPage, c == lumeoRx, key);

    // A receiver sitting in its charging case pairs nothing.
    const bool pairing = c == ostrelRx || c == lumeoRx || ((c == varnelRx || c == pellan3Rx) && !slot.wireless.nestraPresent.get());
    // Both rows get the same receiver's key and differ in the index they were built with.
    for (auto& row : txPairingRows)
    {
        row->setVisible (pairing);
        settingsPageHandKey (row->deviceKey, pairing, key);
    }

    // The console page is handed no key here; its `shown` property tells it whether it is on
    // screen.
    const bool console = isConsole (c);
    if (auto* page = console ? &consolePage.get() : consolePage.ifBuilt())
    {
        page->setVisible (console);
        page->shown.set (page->isVisible());
    }
    showPage (zantorPage, c == zantor, key);
    // The covering pages lie behind the viewport, so it has to be hidden or its content would be
    // drawn over them.
    viewport.setVisible (!(console || microphoneCoversArea || c == zantor));

    // Swapping pages does not change this component's own size, so JUCE would not call for a
    // layout by itself.
    resized();
    repaint();
}

// Also runs whenever the shown device's name changes, so the title, the accessible description and
// the up-to-date text stay in step.
void SettingsPage::updateHeader (const juce::String& name)
{
    const auto c = deviceKey.get().deviceClass;
    modelName = getWirelessFamilyName (name, c);
    const auto role = getWirelessRoleText (c);
    setDescription (juce::translate ("Settings") + " " + modelName + " " + role);
    // The placeholder lets each translation put the model name where its grammar needs it.
    upToDateLabel.setText (juce::translate ("DEVICE_UP_TO_DATE").replace ("<WHAT>", modelName), juce::dontSendNotification);
    repaint();
}

void SettingsPage::updateHeaderIcon()
{
    // Goes by the class in the slot's uid, whereas showDevice() picks the page by the class in the
    // key.
    const auto c = session.getDeviceState (deviceKey.get()).uid.deviceClass;
    using G = SettingsGlyphs::Glyph;
    if (DeviceClass::showsReceiverBadge (c))
        headerIcon = SettingsGlyphs::make (G::receiverBadge);
    else if (DeviceClass::showsTransmitterBadge (c))
        headerIcon = SettingsGlyphs::make (G::transmitterBadge);
    else
        headerIcon.reset();
    // Colour 6 is also the header text's colour. The replacement is fixed in the drawable, so
    // lookAndFeelChanged() has to make the icon anew.
    if (headerIcon != nullptr)
        headerIcon->replaceColour (AppColours::get (0), AppColours::get (6));
}

// Lays the header out from left to right: `x` is the next free position and `d` the width still
// left between the 32 pixel margins. Each piece takes at most what is left. At a width of 1000,
// `d` starts at 936; a title 120 wide and the gap of 8 leave 808, with `x` at 160.
void SettingsPage::paint (juce::Graphics& g)
{
    g.fillAll (AppColours::get (32));
    g.setColour (AppColours::get (6));
    int d = getWidth() - 64;

    const auto bold = AppFonts::getFontWithPointHeight (28.0f, 1);
    const auto title = juce::translate ("Settings") + " |";
    const int w1 = (int)std::ceil (bold.getStringWidthFloat (title));
    const int drawn1 = juce::jmin (d, w1);
    g.setFont (bold);
    g.drawText (title, juce::Rectangle<float> (32.0f, 24.0f, (float)juce::jmax (0, drawn1), bold.getHeight()), juce::Justification::centredLeft, true);
    d -= drawn1;
    const int gap = juce::jmin (d, 8);
    d -= gap;
    int x = 32 + drawn1 + gap;

    const auto regular = AppFonts::getFontWithPointHeight (28.0f, 0);
    int c = (int)std::ceil (regular.getStringWidthFloat (modelName));
    // Keeps 61 pixels free, enough for the gap of 10 and the badge of 41. With the pairing rows at
    // 471 the limit is 410, so from `x` = 160 a name of up to 250 is drawn whole and a wider one
    // is cut to 250 with an ellipsis.
    const int limit = (txPairingRows[0]->isVisible() ? txPairingRows[0]->getX() : getWidth() - 32) - 61;
    const bool cut = x + c > limit;
    if (cut)
        c = limit - x;
    // On a narrow page `x` may already be past the limit, which makes `c` negative; the lower
    // bound turns that into an empty rectangle.
    const int drawn = juce::jmax (0, juce::jmin (d, c));
    g.setFont (regular);
    g.drawText (modelName, juce::Rectangle<float> ((float)x, 24.0f, (float)drawn, regular.getHeight()), juce::Justification::centredLeft, true);
    x += drawn;
    d -= drawn;
    // A cut name has used its space up to the limit, so the badge follows it directly.
    if (!cut)
    {
        const int gap2 = juce::jmin (d, 10);
        x += gap2;
        d -= gap2;
    }
    if (headerIcon != nullptr)
    {
        // If fewer than 41 pixels are left, the badge keeps its size and moves left by half of
        // what is missing: with 21 left it starts 10 further left.
        const juce::Rectangle<float> area ((float)(x + (juce::jmin (d, 41) - 41) / 2), (float)(26 + ((int)regular.getHeight() - 25) / 2), 41.0f, 25.0f);
        headerIcon->drawWithin (g, area, juce::RectanglePlacement::centred, 1.0f);
    }
}

void SettingsPage::resized()
{
    const int w = getWidth(), h = getHeight();
    // Pages not built yet come back as null and are skipped below.
    std::vector<juce::Component*> covering{consolePage.ifBuilt(), zantorPage.ifBuilt()};
    std::vector<juce::Component*> stacked{pellan2Page.ifBuilt(), ostrelPage.ifBuilt(), varnelPage.ifBuilt(), lumeoPage.ifBuilt()};
    for (auto& entry : microphonePages)
        if (auto* page = entry.page.ifBuilt())
            (page->coversArea ? covering : stacked).push_back (page->component.get());

    for (auto* page : covering)
        if (page != nullptr)
            page->setBounds (getLocalBounds());

    int y = 0;
    for (auto* page : stacked)
    {
        if (page == nullptr || !page->isVisible())
            continue;
        // A new width leads through componentMovedOrResized() to a nested resized(). It ends there
        // once the page's height has settled, because JUCE reports only real changes of bounds.
        page->setBounds (0, y, w, page->getHeight());
        // The height is read again because a page may have changed it in response to its new
        // width.
        y += page->getHeight();
    }

    const int W = juce::jmax (w, 0);
    // The line on firmware that cannot be had here takes two lines of its font (with room
    // for the second line's descenders and the border), and the band grows by what they take
    // beyond the status line's 19.
    const int noticeHeight = (int)std::ceil (unsuppliedFirmwareLabel.getFont().getHeight() * 2.5f) + 2;
    // At a font height of 17 the notice takes 43 + 2 = 45, so the band grows by 26, from 64 to 90.
    // The label's visibility must be set before this runs.
    const int noticeExtra = unsuppliedFirmwareLabel.isVisible() ? juce::jmax (0, noticeHeight - 19) : 0;
    firmwareBand->setBounds (0, y + 7, w, 64 + noticeExtra);
    const int a = juce::jmin (W, 192);
    firmwareLabel.setBounds (0, y + 20, a, 19);
    const int x2 = a + juce::jmin (W - a, 13);
    const int v = juce::jmin (W - x2, 325);
    versionLabel.setBounds (x2, y + 20, v, 19);
    // The three status lines share this place, as only one of them is visible at a time.
    upToDateLabel.setBounds (x2, y + 39, v, 19);
    updateAvailableLabel.setBounds (x2, y + 39, v, 19);
    unsuppliedFirmwareLabel.setBounds (x2, y + 39, juce::jmax (0, W - x2 - 13), noticeHeight);
    // The button keeps its width of 123 and is centred on whatever space is left. At a page width
    // of 800 it starts at 530; at 600 only 70 are left, so it moves 26 to the left, to 504.
    updateNowButton.setBounds (x2 + v + (juce::jmin (W - x2 - v, 123) - 123) / 2, y + 25, 123, 28);

    const int H = juce::jmin (h, headerHeight);
    const int x1 = juce::jmin (w, 471);
    const int w1 = juce::jmin (w - x1, 208);
    // The rows share the header with the painted title, and paint() reads the first row's position
    // to find where the name must stop. At a width of 800 they start at 471 and 679, and the
    // second is narrowed to 121.
    txPairingRows[0]->setBounds (x1, 0, w1, H);
    txPairingRows[1]->setBounds (x1 + w1, 0, juce::jmin (w - x1 - w1, 208), H);

    // Runs past the right edge by the scroll bar's thickness, so the bar falls outside the page
    // and the content can use the full width.
    viewport.setBounds (0, H, juce::jmax (0, w + viewport.getScrollBarThickness()), h - H);
    // Never lower than the viewport, so the background fills it. The band ends at y + 71 +
    // noticeExtra, and 78 adds a margin of 7 below it. At h = 700 the viewport is 610 high: pages
    // of 500 need 578 and get 610, while pages of 600 need 678 and scroll.
    content.setBounds (0, 0, w, juce::jmax (h - H, y + 78 + noticeExtra));
    contentBackground->setBounds (content.getLocalBounds());

    const int b = getLookAndFeel().getTextButtonWidthToFitText (saveToMicrophoneButton, 27);
    saveToMicrophoneButton.setBounds (w - b - 10, 10, b, 27);
}

void SettingsPage::lookAndFeelChanged()
{
    applyLookAndFeel();
    updateHeaderIcon();
}

// Looks every colour up again, so calling it after a change of look and feel is enough to bring
// the existing labels and fills up to date.
void SettingsPage::applyLookAndFeel()
{
    const auto regular = AppFonts::getFontWithPointHeight (14.0f, 0);
    firmwareLabel.setFont (AppFonts::getFontWithPointHeight (14.0f, 1));
    firmwareLabel.setJustificationType (juce::Justification::centredRight);
    firmwareLabel.setColour (juce::Label::textColourId, AppColours::get (64));
    versionLabel.setFont (regular);
    versionLabel.setJustificationType (juce::Justification::centredLeft);
    versionLabel.setColour (juce::Label::textColourId, AppColours::get (64));
    versionLabel.setAccessible (false);
    upToDateLabel.setFont (regular);
    upToDateLabel.setJustificationType (juce::Justification::centredLeft);
    upToDateLabel.setColour (juce::Label::textColourId, AppColours::get (64));
    updateAvailableLabel.setFont (regular);
    updateAvailableLabel.setColour (juce::Label::textColourId, AppColours::get (25));
    unsuppliedFirmwareLabel.setFont (regular);
    unsuppliedFirmwareLabel.setJustificationType (juce::Justification::topLeft);
    // A scale of 1 keeps the label from squeezing long text into one line; it wraps instead, into
    // the height that resized() reserves.
    unsuppliedFirmwareLabel.setMinimumHorizontalScale (1.0f);
    unsuppliedFirmwareLabel.setColour (juce::Label::textColourId, AppColours::get (100));
    firmwareBand->colour.set (AppColours::get (14));
    contentBackground->colour.set (AppColours::get (32));
}

// Moves alone are ignored, since resized() itself moves pages.
void SettingsPage::componentMovedOrResized (juce::Component&, bool, bool wasResized)
{
    // The wireless pages set their own height when their transmitter rows change.
    if (wasResized)
        resized();
}
