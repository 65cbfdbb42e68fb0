// The settings container over a real session: which page each device class shows and which
// key each page gets, the firmware block, the layout and the Marven+ save button.

#include "SettingsPageRig.h"

#include "../update/FirmwareTestRig.h"

#include "core/DeviceClasses.h"
#include "ui/common/FillComponent.h"
#include "ui/console/home/HalvexSettings.h"
#include "ui/settings/BelvixUsbSettings.h"
#include "ui/settings/MarvenPlusSettings.h"
#include "ui/settings/RimbelSettings.h"
#include "ui/settings/TalvoGo2Settings.h"
#include "ui/switcher/ZantorSettings.h"
#include "ui/wireless/LumeoSettings.h"
#include "ui/wireless/OstrelSettings.h"
#include "ui/wireless/Pellan2Settings.h"
#include "ui/wireless/VarnelSettings.h"
#include "ui/wireless/WirelessTxPairing.h"
#include "update/EmbeddedFirmware.h"

#include "support/CaptionChecks.h"

namespace
{
/** The pages of the container with their key property (null for the pages without one). */
struct KeyedPage
{
    // Names the entry in the expectation tables and in failure messages; the table rows must spell
    // it exactly the same way.
    const char* name;
    // Points at a component the container owns, so an entry must not be used once the container
    // has been destroyed or replaced.
    juce::Component* page;
    // Points into the page itself and dies with it. Code that walks the entries has to check it
    // for null before reading.
    Property_Base<BaseSessionInfo::UID>* key;
};

// Asking for a page builds it if it does not exist yet, so a call to this builds all the pages
// listed. Tests about when pages get built must use builtDevicePages instead.
std::vector<KeyedPage> keyedPagesOf (SettingsPage& p)
{
    // The template argument is the page type and the class number picks the instance.
    // BelvixUsbSettings appears twice for that reason: "belvix" and "arvola" are separate pages of
    // one type, and only one of them may show at a time.
    return {{"rimbel", &p.getMicrophonePage<RimbelSettings> (DeviceClass::rimbel), &p.getMicrophonePage<RimbelSettings> (DeviceClass::rimbel).deviceKey},
            {"talvoGo2", &p.getMicrophonePage<TalvoGo2Settings> (DeviceClass::talvoGo2), &p.getMicrophonePage<TalvoGo2Settings> (DeviceClass::talvoGo2).deviceKey},
            {"marvenPlus", &p.getMicrophonePage<MarvenPlusSettings> (DeviceClass::marvenPlus), &p.getMicrophonePage<MarvenPlusSettings> (DeviceClass::marvenPlus).deviceKey},
            {"pellan2", &p.getPellan2Page(), &p.getPellan2Page().deviceKey},
            {"ostrel", &p.getOstrelPage(), &p.getOstrelPage().deviceKey},
            {"varnel", &p.getVarnelPage(), &p.getVarnelPage().deviceKey},
            {"lumeo", &p.getLumeoPage(), &p.getLumeoPage().deviceKey},
            {"pairing0", &p.getTxPairingRow (0), &p.getTxPairingRow (0).deviceKey},
            {"pairing1", &p.getTxPairingRow (1), &p.getTxPairingRow (1).deviceKey},
            {"zantor", &p.getZantorPage(), &p.getZantorPage().deviceKey},
            {"console", &p.getConsolePage(), nullptr},
            {"belvix", &p.getMicrophonePage<BelvixUsbSettings> (DeviceClass::belvixUsb), nullptr},
            {"arvola", &p.getMicrophonePage<BelvixUsbSettings> (DeviceClass::arvolaFifthGen), nullptr}};
}

/** Returns the device pages the container holds (among its own children and its scrolled
    content's), found by type: nothing here asks the container for a page, which would build it. */
std::vector<juce::Component*> builtDevicePages (SettingsPage& p)
{
    std::vector<juce::Component*> pages;
    // Both parents are searched because pages that cover the whole area and pages that scroll have
    // different parents. Only direct children are looked at. Pairing rows are not among the types
    // tested, so they never count as pages.
    for (auto* parent : {static_cast<juce::Component*> (&p), &p.getContent()})
        for (auto* child : parent->getChildren())
            if (dynamic_cast<RimbelSettings*> (child) != nullptr || dynamic_cast<TalvoGo2Settings*> (child) != nullptr || dynamic_cast<MarvenPlusSettings*> (child) != nullptr || dynamic_cast<Pellan2Settings*> (child) != nullptr || dynamic_cast<OstrelSettings*> (child) != nullptr || dynamic_cast<VarnelSettings*> (child) != nullptr || dynamic_cast<LumeoSettings*> (child) != nullptr || dynamic_cast<ZantorSettings*> (child) != nullptr || dynamic_cast<HalvexSettings*> (child) != nullptr || dynamic_cast<BelvixUsbSettings*> (child) != nullptr)
                pages.push_back (child);
    return pages;
}

/** Returns a devices manifest that offers `version` for the Pellan2 transmitter (45). */
juce::String pellan2Manifest (const char* version)
{
    // The nesting is product name, release channel, version key, version. The keys come from the
    // same helper functions for product 45, so the text stays in step with them if their spelling
    // changes.
    return "{ \"" + getManifestName (45) + "\": { \"" + getReleaseChannelKey (45, false, false) + "\": { \"" + getVersionKey (45) + "\": \"" + version + "\" } } }";
}
} // namespace

using SettingsPageClasses = SettingsPageRig;
using SettingsPageFirmware = SettingsPageRig;
using SettingsPageLayout = SettingsPageRig;
using SettingsPageSave = SettingsPageRig;

// Walks one container through the whole class table. As the container is reused, each row also
// checks that whatever the row before it showed has been hidden and has lost its key.
TEST_F (SettingsPageClasses, EachClassShowsItsPageWithItsKeyAndTheOthersTheNoDeviceKey)
{
    auto& p = makePage();
    struct Case
    {
        uint32_t deviceClass;
        // Names from keyedPagesOf that must be visible; every page not named here must be hidden
        // and hold the empty key.
        std::vector<const char*> shown;
        // Whether the scrolled area shows. It is false for the classes whose page covers the
        // container instead.
        bool viewport;
    };
    // Neighbouring rows can differ in the pairing rows alone: 7 and 8 both show "ostrel", but only
    // 7 shows the two rows. A new class needs a row here, with an empty list if it has no page of
    // its own.
    const Case cases[] = {
        {1, {"console"}, false},
        {2, {"console"}, false},
        {3, {"console"}, false},
        {5, {"pellan2"}, true},
        {6, {"pellan2"}, true},
        {7, {"ostrel", "pairing0", "pairing1"}, true},
        {8, {"ostrel"}, true},
        {10, {"varnel", "pairing0", "pairing1"}, true},
        {11, {"varnel"}, true},
        {12, {"varnel"}, true},
        {13, {"varnel", "pairing0", "pairing1"}, true},
        {14, {"varnel"}, true},
        {15, {"lumeo", "pairing0", "pairing1"}, true},
        {21, {"rimbel"}, true},
        {22, {"talvoGo2"}, true},
        {24, {"marvenPlus"}, true},
        {27, {"belvix"}, false},
        {28, {"arvola"}, false},
        {29, {"zantor"}, false},
        // Header and firmware block only.
        {9, {}, true},
        {16, {}, true},
        {17, {}, true},
        {18, {}, true},
        {19, {}, true},
        {20, {}, true},
        {23, {}, true},
        {25, {}, true},
        {26, {}, true},
        {30, {}, true},
        {0, {}, true},
    };
    for (const auto& c : cases)
    {
        // Unknown keys read the session's default slot, so no device is needed for the table.
        const BaseSessionInfo::UID key = c.deviceClass == 0 ? emptySessionKey : BaseSessionInfo::UID{4000 + (int32_t)c.deviceClass, c.deviceClass};
        // Class 7, for example, gives the key {4007, 7}. The checks follow without running the
        // message loop, so the container has to switch pages before set returns.
        p.deviceKey.set (key);
        for (const auto& kp : keyedPagesOf (p))
        {
            // The name is wrapped in a juce::String so that the text is compared; comparing two
            // const char* would compare addresses.
            const bool expected = std::find_if (c.shown.begin(), c.shown.end(), [&] (const char* n)
                                                { return juce::String (n) == kp.name; }) != c.shown.end();
            // isVisible reads the component's own flag, not whether it can be seen on screen. That
            // is why this works without a window, and why the viewport needs its own check below.
            EXPECT_EQ (kp.page->isVisible(), expected) << "class " << c.deviceClass << " page " << kp.name;
            if (kp.key != nullptr)
            {
                // A hidden page must hold the empty key, so that it cannot stay bound to a device
                // the user is no longer looking at.
                EXPECT_EQ (kp.key->get(), expected ? key : emptySessionKey) << "class " << c.deviceClass << " page " << kp.name;
            }
        }
        EXPECT_EQ (p.getViewport().isVisible(), c.viewport) << "class " << c.deviceClass;
        // The console page has no key property; its `shown` flag tells it whether it is the
        // current page, and must agree with the class test.
        EXPECT_EQ (p.getConsolePage().shown.get(), DeviceClass::isConsole (c.deviceClass)) << "class " << c.deviceClass;
        EXPECT_EQ (p.saveToMicrophoneButton.isVisible(), c.deviceClass == DeviceClass::marvenPlus) << "class " << c.deviceClass;
    }
}

TEST_F (SettingsPageClasses, APageIsBuiltWhenItsClassIsFirstShownAndKeptWhileOthersShow)
{
    // A container that never showed a device holds no page; showing one builds that page
    // alone (none for a class shown by the header and the firmware block only).
    const std::pair<uint32_t, size_t> cases[] = {{DeviceClass::zantor, 1}, {1, 1}, {5, 1}, {7, 1}, {15, 1}, {21, 1}, {27, 1}, {9, 0}, {0, 0}};
    // Each class gets a fresh container, since pages built for an earlier class would otherwise be
    // counted again.
    for (const auto& [deviceClass, built] : cases)
    {
        // This replaces the previous container, so references from an earlier round are no longer
        // valid.
        auto& p = makePage();
        EXPECT_TRUE (builtDevicePages (p).empty()) << "class " << deviceClass;
        p.deviceKey.set (deviceClass == 0 ? emptySessionKey : BaseSessionInfo::UID{4000 + (int32_t)deviceClass, deviceClass});
        // Class 7 also shows two pairing rows, yet the expected number is 1 because the search
        // does not count them.
        EXPECT_EQ (builtDevicePages (p).size(), built) << "class " << deviceClass;
    }

    // A page built once stays: shown again it is the same page, laid out over the area.
    auto& p = makePage();
    const BaseSessionInfo::UID switcher{4029, DeviceClass::zantor}, receiver{4007, DeviceClass::ostrelRx};
    p.deviceKey.set (switcher);
    // Keeps the address of the page, which is compared below to tell a kept page from a rebuilt
    // one.
    const auto first = builtDevicePages (p);
    ASSERT_EQ (first.size(), 1u);
    p.deviceKey.set (receiver);
    // The switcher's page and the receiver's page now exist side by side: hiding a page must not
    // destroy it.
    EXPECT_EQ (builtDevicePages (p).size(), 2u);
    EXPECT_FALSE (first[0]->isVisible());
    p.deviceKey.set (switcher);
    EXPECT_EQ (builtDevicePages (p).size(), 2u);
    // The getter is harmless here because the count above has already shown that the page exists;
    // asked earlier, it could have built the page and hidden a failure.
    EXPECT_EQ (&p.getZantorPage(), first[0]);
    EXPECT_TRUE (first[0]->isVisible());
    EXPECT_EQ (p.getZantorPage().deviceKey.get(), switcher);
    EXPECT_EQ (first[0]->getBounds(), p.getLocalBounds());
}

// The same receiver is selected twice, first without and then with the flag in its slot, so the
// flag is the only thing that can account for the missing rows.
TEST_F (SettingsPageClasses, AVarnelReceiverInItsChargingCaseShowsNoPairingRows)
{
    const auto rx = plugWireless (88, "VRX-1");
    auto& p = makePage();
    p.deviceKey.set (rx);
    EXPECT_TRUE (p.getVarnelPage().isVisible());
    EXPECT_TRUE (p.getTxPairingRow (0).isVisible());

    // The selection is emptied before the flag changes. The rows are therefore decided when the
    // receiver is selected again, and this test says nothing about a flag that changes while the
    // page is shown.
    p.deviceKey.set (emptySessionKey);
    slotOf (rx).wireless.nestraPresent.set (true);
    p.deviceKey.set (rx);
    EXPECT_TRUE (p.getVarnelPage().isVisible());
    EXPECT_EQ (p.getVarnelPage().deviceKey.get(), rx);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_FALSE (p.getTxPairingRow (i).isVisible()) << i;
        // Hiding a row is not enough: it must also stay unbound although the receiver's own page
        // has the key.
        EXPECT_EQ (p.getTxPairingRow (i).deviceKey.get(), emptySessionKey) << i;
    }
}

// The keys cannot be read once the pages are gone, so watchers outside the container record the
// last value each key announced during destruction.
TEST_F (SettingsPageClasses, DestroyingThePageWithADeviceShownResetsEveryPageKey)
{
    const auto rimbel = plugInput (35, "RIM-1");
    auto& p = makePage();
    p.deviceKey.set (rimbel);
    ASSERT_EQ (p.getMicrophonePage<RimbelSettings> (DeviceClass::rimbel).deviceKey.get(), rimbel);

    // Declared before the connections, so that it is destroyed after them and no callback can
    // write into a dead vector.
    std::vector<std::pair<const char*, BaseSessionInfo::UID>> last;
    std::vector<sigslot::scoped_connection> watches;
    for (const auto& kp : keyedPagesOf (p))
        if (kp.key != nullptr)
        {
            // Starts from the current key. The rimbel entry therefore begins with a real key and
            // passes only if the destructor announces the empty one; the other entries begin
            // empty.
            last.emplace_back (kp.name, kp.key->get());
            const size_t i = last.size() - 1;
            // The callback captures an index rather than a reference to the element, because later
            // emplace_back calls may move the elements.
            watches.emplace_back (kp.key->changed.connect ([&last, i] (BaseSessionInfo::UID k)
                                                           { last[i].second = k; }));
        }
    page.reset();
    for (const auto& [name, key] : last)
        EXPECT_EQ (key, emptySessionKey) << name;

    // The page let go of the slot: a change made there now reaches nobody, and nothing breaks.
    slotOf (rimbel).highPass.set (highPass2);
}

TEST_F (SettingsPageClasses, TheHeaderShowsTheModelNameWithItsBadgeAndFollowsARename)
{
    const auto tx = plugWireless (45, "P2TX-1");
    const auto mic = plugInput (53, "MVP-1");
    auto& p = makePage();
    p.deviceKey.set (tx);
    EXPECT_TRUE (p.hasHeaderIcon());
    // The badge is checked through the description, which has to end in "TX" for the transmitter;
    // the microphone selected next has no header icon.
    EXPECT_TRUE (p.getDescription().endsWith ("TX")) << p.getDescription();

    p.deviceKey.set (mic);
    EXPECT_FALSE (p.hasHeaderIcon());
    const auto name = slotOf (mic).name.get();
    EXPECT_EQ (p.getModelName(), name);
    // The rename comes without a new selection, so only a live connection to the slot's name can
    // update the header and the firmware line.
    slotOf (mic).name.set ("Desk mic");
    EXPECT_EQ (p.getModelName(), "Desk mic");
    EXPECT_TRUE (p.upToDateLabel.getText().contains ("Desk mic")) << p.upToDateLabel.getText();

    // Leaving the device drops the name connection: a rename of the old device shows nothing.
    p.deviceKey.set (tx);
    slotOf (mic).name.set ("Other");
    EXPECT_NE (p.getModelName(), "Other");
}

TEST_F (SettingsPageFirmware, AnOlderVersionShowsTheUpdateLineAndButtonOthersAreUpToDate)
{
    // The offer is above the stored image's version, so the catalogue offers it.
    ASSERT_LT (getEmbeddedFirmwareVersion (45), (FirmwareVersion{9, 3, 0}));
    // Replaced before makePage, because the container is given whichever object exists at that
    // moment.
    firmwareData = std::make_unique<FirmwareDataOTA> (true, pellan2Manifest ("9.3.0"), juce::String(), juce::String(), false, false);
    const auto tx = plugWireless (45, "P2TX-1");
    auto& p = makePage();
    int opened = 0;
    // The scoped connection is declared after the counter, so it disconnects before the counter
    // goes out of scope.
    sigslot::scoped_connection watch = openFirmwareWindow.connect ([&opened]
                                                                   { ++opened; });

    struct Case
    {
        FirmwareVersion device;
        bool update;
    };
    // The offer is 9.3.0. 9.2.255 is still older, since the minor number outweighs any patch, and
    // 10.0.0 is newer, since the major number outweighs the minor. An equal version counts as up
    // to date.
    const Case cases[] = {{{9, 2, 3}, true}, {{9, 3, 0}, false}, {{10, 0, 0}, false}, {{9, 2, 255}, true}};
    for (const auto& c : cases)
    {
        // The slot's version is assigned while nothing is selected, so the texts checked below
        // come from the new selection.
        p.deviceKey.set (emptySessionKey);
        slotOf (tx).firmwareVersion = c.device;
        p.deviceKey.set (tx);
        const auto text = juce::String::formatted ("%d.%d.%d", c.device.major, c.device.minor, c.device.patch);
        EXPECT_EQ (p.versionLabel.getText(), "Version " + text);
        // The update line and its button appear together, and the up-to-date line appears exactly
        // when they do not.
        EXPECT_EQ (p.updateAvailableLabel.isVisible(), c.update) << text;
        EXPECT_EQ (p.updateNowButton.isVisible(), c.update) << text;
        EXPECT_EQ (p.upToDateLabel.isVisible(), !c.update) << text;
        if (c.update)
        {
            EXPECT_TRUE (p.updateAvailableLabel.getText().contains ("(Version 9.3.0)")) << p.updateAvailableLabel.getText();
            EXPECT_EQ (p.updateAvailableLabel.findColour (juce::Label::textColourId), juce::Colour (0xff65c979));
        }
        else
        {
            EXPECT_EQ (p.upToDateLabel.getText(), "Your Velk " + p.getModelName() + " is up-to-date.");
            EXPECT_FALSE (p.getModelName().isEmpty());
        }
        // The space after the version makes the match exact: without it, "9.2.3" would also accept
        // a description that says "9.2.30".
        EXPECT_TRUE (p.firmwareLabel.getDescription().startsWith ("Firmware Version " + text + " ")) << p.firmwareLabel.getDescription();
    }

    // "Update Now" only asks the shell, once per click.
    slotOf (tx).firmwareVersion = {9, 2, 3};
    p.deviceKey.set (emptySessionKey);
    p.deviceKey.set (tx);
    click (p.updateNowButton);
    // The signal is the button's whole observable effect here. A count of 2 would mean that the
    // handler was connected twice.
    EXPECT_EQ (opened, 1);
}

TEST_F (SettingsPageFirmware, AStoredVersionIsOfferedOnlyWhenThisBuildCarriesItsImage)
{
    // No update service (the catalogue is offline): only the stored image could serve.
    ASSERT_FALSE (firmwareData->onlineAllowed);
    // The notice text, the up-to-date case and the image name below all rest on this version. When
    // the stored version changes, they have to change with it, and this assertion stops the test
    // first.
    ASSERT_EQ (getEmbeddedFirmwareVersion (45), (FirmwareVersion{2, 5, 0}));
    const auto tx = plugWireless (45, "P2TX-1");
    auto& p = makePage();
    slotOf (tx).firmwareVersion = {2, 0, 0};

    p.deviceKey.set (tx);
    EXPECT_FALSE (p.isUpdateAvailable()) << "the update would fail: no firmware image is available";
    EXPECT_FALSE (p.updateAvailableLabel.isVisible());
    EXPECT_FALSE (p.updateNowButton.isVisible());

    // Not shown as up to date either: the page says what exists, that it cannot be had here
    // and how to get it, whole, inside the firmware band.
    EXPECT_TRUE (p.isNewerFirmwareUnsupplied());
    EXPECT_FALSE (p.upToDateLabel.isVisible());
    // An assertion, because the text and bounds read below mean little if the label is not shown.
    ASSERT_TRUE (p.unsuppliedFirmwareLabel.isVisible());
    const auto notice = p.unsuppliedFirmwareLabel.getText();
    EXPECT_TRUE (notice.contains ("(Version 2.5.0)")) << notice;
    EXPECT_TRUE (notice.contains ("cannot supply")) << notice;
    EXPECT_TRUE (notice.contains ("\"UpdateServiceUrl\"")) << notice;
    EXPECT_TRUE (p.firmwareLabel.getDescription().endsWith (notice)) << p.firmwareLabel.getDescription();
    p.setSize (1000, 700);
    const auto noticeBounds = p.unsuppliedFirmwareLabel.getBounds();
    // getBounds is relative to the parent, so this comparison holds only while the band and the
    // label share one parent.
    EXPECT_TRUE (p.firmwareBand->getBounds().contains (noticeBounds)) << noticeBounds.toString();
    EXPECT_TRUE (p.getContent().getLocalBounds().contains (noticeBounds));
    EXPECT_EQ (testing_support::captionShortfall (p.unsuppliedFirmwareLabel), "") << "the whole text fits its label";

    // At the stored version there is nothing newer: up to date.
    slotOf (tx).firmwareVersion = {2, 5, 0};
    p.deviceKey.set (emptySessionKey);
    p.deviceKey.set (tx);
    EXPECT_FALSE (p.isNewerFirmwareUnsupplied());
    EXPECT_FALSE (p.unsuppliedFirmwareLabel.isVisible());
    EXPECT_TRUE (p.upToDateLabel.isVisible());
    // Back to the older version, so that the image provider is the only difference from the first
    // part of the test.
    slotOf (tx).firmwareVersion = {2, 0, 0};

    // A build that carries the image offers it.
    firmware_test::SyntheticFirmwareImages images;
    images.add ({"Pellan2_2.50_ee7582e.zip", 1509483}, {});
    // The provider is kept as a plain pointer to a local object. Use EXPECT rather than ASSERT
    // until it is cleared at the end: an ASSERT would return early and leave the pointer dangling
    // for later tests.
    setFirmwareImageProvider (&images);
    // Selecting the unit again makes the page work out the offer anew, now with the provider in
    // place.
    p.deviceKey.set (emptySessionKey);
    p.deviceKey.set (tx);
    EXPECT_TRUE (p.isUpdateAvailable());
    EXPECT_TRUE (p.updateNowButton.isVisible());
    EXPECT_TRUE (p.updateAvailableLabel.getText().contains ("(Version 2.5.0)")) << p.updateAvailableLabel.getText();
    EXPECT_FALSE (p.unsuppliedFirmwareLabel.isVisible());
    setFirmwareImageProvider (nullptr);
}

TEST_F (SettingsPageFirmware, TheComparisonIsOnTheWholeNumberAndADeviceWithoutHidGetsNoOffer)
{
    // 9.255.255 against a device at 10.0.0 catches a comparison made part by part: 255 is above 0
    // in both lower parts, yet the offer is older.
    firmwareData = std::make_unique<FirmwareDataOTA> (true, pellan2Manifest ("9.255.255"), juce::String(), juce::String(), false, false);
    const auto tx = plugWireless (45, "P2TX-1");
    auto& p = makePage();
    slotOf (tx).firmwareVersion = {10, 0, 0};
    p.deviceKey.set (tx);
    EXPECT_FALSE (p.isUpdateAvailable());

    // A key without HID description (a switcher, a device that has just left) offers nothing.
    p.deviceKey.set ({777, DeviceClass::zantor});
    EXPECT_FALSE (p.isUpdateAvailable());
    EXPECT_EQ (p.versionLabel.getText(), "Version 255.255.255");
}

// Pins the layout in pixels for a container of 1000 x 700. The numbers depend on each other, so a
// change to the header or page height moves most of them.
TEST_F (SettingsPageLayout, TheFirmwareBlockSitsUnderTheMarvenPageAndThePairingRowsBesideTheHeader)
{
    const auto mic = plugInput (53, "MVP-1");
    auto& p = makePage();
    p.deviceKey.set (mic);
    slotOf (mic).firmwareVersion = {0, 0, 1};
    EXPECT_EQ (p.getMicrophonePage<MarvenPlusSettings> (DeviceClass::marvenPlus).getBounds(), juce::Rectangle<int> (0, 0, 1000, 112));
    EXPECT_EQ (p.firmwareBand->getY(), 119);
    EXPECT_EQ (p.firmwareLabel.getBounds(), juce::Rectangle<int> (0, 132, 192, 19));
    EXPECT_EQ (p.versionLabel.getBounds(), juce::Rectangle<int> (205, 132, 325, 19));
    EXPECT_EQ (p.upToDateLabel.getBounds(), juce::Rectangle<int> (205, 151, 325, 19));
    // Shares its place with the up-to-date label, which works because the two are never visible
    // together.
    EXPECT_EQ (p.updateAvailableLabel.getBounds(), juce::Rectangle<int> (205, 151, 325, 19));
    // Starts where the labels end (205 + 325 = 530) and is centred on the two text lines: they
    // span 132 to 170, and 28 pixels leave 5 above and 5 below.
    EXPECT_EQ (p.updateNowButton.getBounds(), juce::Rectangle<int> (530, 137, 123, 28));
    EXPECT_EQ (p.getViewport().getY(), SettingsPage::headerHeight);
    EXPECT_EQ (p.getViewport().getHeight(), 700 - 90);
    // Page and firmware block need only 112 + 78 = 190 pixels, so the content is stretched to the
    // viewport's 610 and its background leaves no gap.
    EXPECT_EQ (p.getContent().getBounds(), juce::Rectangle<int> (0, 0, 1000, 610));
    EXPECT_EQ (p.contentBackground->getBounds(), p.getContent().getLocalBounds());
    EXPECT_EQ (p.saveToMicrophoneButton.getRight(), 990);
    EXPECT_EQ (p.saveToMicrophoneButton.getY(), 10);
    EXPECT_EQ (p.saveToMicrophoneButton.getHeight(), 27);

    p.deviceKey.set ({4007, DeviceClass::ostrelRx});
    EXPECT_EQ (p.getTxPairingRow (0).getBounds(), juce::Rectangle<int> (471, 0, 208, 90));
    // The rows adjoin, 471 + 208 = 679, and are as tall as the header.
    EXPECT_EQ (p.getTxPairingRow (1).getBounds(), juce::Rectangle<int> (679, 0, 208, 90));

    // A tall page scrolls: the content grows past the area with the page.
    p.deviceKey.set (plugWireless (45, "P2TX-1"));
    p.setSize (1000, 400);
    // At a height of 400 the viewport has 310 pixels left. The content takes the page's height
    // plus 78 for the firmware block instead of being cut to that.
    EXPECT_EQ (p.getContent().getHeight(), Pellan2Settings::transmitterHeight + 78);

    // The covering pages take the whole area.
    p.deviceKey.set ({4027, DeviceClass::belvixUsb});
    // The container is still 1000 x 400 here, so this also shows that a covering page follows the
    // current size rather than the first one.
    EXPECT_EQ (p.getMicrophonePage<BelvixUsbSettings> (DeviceClass::belvixUsb).getBounds(), p.getLocalBounds());
}

TEST_F (SettingsPageSave, TheSaveButtonFollowsThePageAndSendsOneSaveRequest)
{
    const auto mic = plugInput (53, "MVP-1");
    auto& p = makePage();
    p.deviceKey.set (mic);
    EXPECT_TRUE (p.saveToMicrophoneButton.isVisible());
    // Selecting a device is not an edit, so there is nothing to save yet.
    EXPECT_FALSE (p.saveToMicrophoneButton.isEnabled());

    click (p.getMicrophonePage<MarvenPlusSettings> (DeviceClass::marvenPlus).hpf);
    EXPECT_TRUE (p.saveToMicrophoneButton.isEnabled());
    click (p.saveToMicrophoneButton);
    // Checked before the request is seen at the unit: the button goes off with the click itself,
    // which keeps a second click from sending a second save.
    EXPECT_FALSE (p.saveToMicrophoneButton.isEnabled());
    auto& unit = micOf (mic);
    ASSERT_TRUE (receives (unit, "w10=0"));
    settleDeviceRequests(); // a second save would have reached the unit now
    // The log was cleared when the unit was plugged, so the count covers this test alone.
    EXPECT_EQ (countOf (unit, "w10=0"), 1);

    // Reselecting the device disables the button again.
    click (p.getMicrophonePage<MarvenPlusSettings> (DeviceClass::marvenPlus).compressorButton);
    // Makes sure there is an unsaved edit, as otherwise the check after reselecting would prove
    // nothing.
    ASSERT_TRUE (p.saveToMicrophoneButton.isEnabled());
    p.deviceKey.set (emptySessionKey);
    p.deviceKey.set (mic);
    EXPECT_FALSE (p.saveToMicrophoneButton.isEnabled());
}

TEST_F (SettingsPageClasses, RebindingHoldsOneSetOfSlotConnectionsAndDropsTheOldSlot)
{
    const auto rimbel = plugInput (35, "RIM-1");
    const auto marven = plugInput (53, "MVP-1");
    const auto talvo = plugInput (28, "TG2-1");
    auto& p = makePage();
    // Asking for the page builds it before any device is selected. The reference stays good for
    // the whole test because the container keeps its pages.
    auto& rimbelPage = p.getMicrophonePage<RimbelSettings> (DeviceClass::rimbel);

    p.deviceKey.set (rimbel);
    // The number of connections after one clean selection is the measure for the later rounds. It
    // must not be zero, or the comparisons would pass with nothing connected.
    const auto bound = rimbelPage.getSlotConnectionCount();
    EXPECT_GT (bound, 0u);
    // Several rounds make a leak visible: if old connections survived, the count would grow with
    // each return to the rimbel unit instead of matching the first.
    for (int round = 0; round < 3; ++round)
    {
        p.deviceKey.set (marven);
        EXPECT_EQ (rimbelPage.getSlotConnectionCount(), 0u);
        EXPECT_GT (p.getMicrophonePage<MarvenPlusSettings> (DeviceClass::marvenPlus).getSlotConnectionCount(), 0u);
        p.deviceKey.set (talvo);
        EXPECT_EQ (p.getMicrophonePage<MarvenPlusSettings> (DeviceClass::marvenPlus).getSlotConnectionCount(), 0u);
        p.deviceKey.set (rimbel);
        EXPECT_EQ (rimbelPage.getSlotConnectionCount(), bound) << round;
        EXPECT_EQ (p.getMicrophonePage<TalvoGo2Settings> (DeviceClass::talvoGo2).getSlotConnectionCount(), 0u);
    }

    // A slot change while another device is shown does not reach the hidden page.
    p.deviceKey.set (marven);
    // Taken before the slot changes, so an unchanged text shows that the hidden page was not
    // updated. The new value must then appear when the unit is selected again.
    const auto description = rimbelPage.hpf1.getDescription();
    slotOf (rimbel).highPass.set (highPass2);
    EXPECT_EQ (rimbelPage.hpf1.getDescription(), description);
    p.deviceKey.set (rimbel);
    EXPECT_TRUE (rimbelPage.hpf1.getDescription().endsWith ("150Hz")) << rimbelPage.hpf1.getDescription();
}
