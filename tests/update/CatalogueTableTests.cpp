#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"
#include "update/EmbeddedFirmware.h"
#include "update/FirmwareDataOTA.h"

#include "FirmwareTestRig.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
struct CatalogueEntryRow
{
    std::set<int> ids;
    const char* entry;
};

// The catalogue's tables as the update service documents them, one row per family.
const CatalogueEntryRow catalogueEntries[] = {
    {{21, 22}, "marvenmini-manifest"},
    {{26, 27}, "talvopro-manifest"},
    {{28, 29}, "talvogo2-manifest"},
    {{35}, "rimbel-manifest"},
    {{41, 42}, "pellan2_5-manifest"},
    {{45, 46}, "pellan2-manifest"},
    {{51, 52}, "wendro3-manifest"},
    {{53, 54}, "marvenplus-manifest"},
    {{56, 85}, "quelby-manifest"},
    {{58, 59}, "wendro2-manifest"},
    {{62, 63}, "wendro1-manifest"},
    {{68, 70}, "ostrel-manifest"},
    {{74, 75}, "belvix-usb-manifest"},
    {{76, 77, 84}, "arvola_5-manifest"},
    {{86, 88}, "varnel-manifest"},
    {{90, 91}, "varnelnestra-manifest"},
    {{95, 97}, "pellan3-manifest"},
    {{99}, "dolvar-manifest"},
    {{101, 103}, "xandel-manifest"},
    {{105, 106}, "lumeo-manifest"},
    {{110, 112}, "galvo-manifest"},
    {{122, 123}, "pellanplusnestra-manifest"},
};
const std::set<int> osImageIds{48, 55, 56, 79, 80, 85, 114, 115, 120, 121};
const std::set<int> fourChannel{48, 55, 114, 120}, twoChannel{79, 80, 115, 121}, streaming{56, 85}, masterOnly{68, 70, 86, 88, 99};
const std::set<int> onlineIds{21, 22, 26, 27, 28, 29, 35, 41, 42, 45, 46, 48, 51, 52, 53, 54, 55, 56, 58, 59, 62, 63, 68, 70, 74, 75, 79, 80, 85, 86, 88, 90, 95, 97, 99, 101, 103, 105, 106, 110, 112, 114, 115, 120, 121, 122};

juce::String expectedEntry (int id)
{
    for (const auto& row : catalogueEntries)
        if (row.ids.count (id) != 0)
            return row.entry;
    return {};
}

juce::String expectedChannel (int id, bool testing, bool beta)
{
    if (fourChannel.count (id) || twoChannel.count (id) || streaming.count (id))
    {
        if (testing && beta)
            return "closedbeta-version";
        if (testing)
            return "testing-version";
        if (beta)
            return "beta-version";
        return streaming.count (id) ? "main-version" : "master-version";
    }
    return masterOnly.count (id) ? "master-version" : "main-version";
}

/** A devices manifest giving version 9.8.7 to every family on every channel. */
juce::String everyFamilyManifest()
{
    auto* root = new juce::DynamicObject();
    for (const auto& row : catalogueEntries)
    {
        auto* family = new juce::DynamicObject();
        for (const char* channel : {"main-version", "master-version", "beta-version", "testing-version", "closedbeta-version"})
        {
            auto* c = new juce::DynamicObject();
            c->setProperty ("update-version", "9.8.7");
            c->setProperty ("os-version", "9.8.7");
            family->setProperty (channel, juce::var (c));
        }
        root->setProperty (juce::Identifier (row.entry), juce::var (family));
    }
    return juce::JSON::toString (juce::var (root));
}
} // namespace

TEST (FirmwareCatalogueGenerated, EveryDeviceTypeAgainstTheTables)
{
    FirmwareDataOTA online (true, everyFamilyManifest(), R"({"master-version":{"os-version":"9.8.7"}})", R"({"master-version":{"os-version":"9.8.7"}})", false, false);
    FirmwareDataOTA offline (false, everyFamilyManifest(), {}, {}, false, false);

    for (int id = 0; id < 130; ++id)
    {
        SCOPED_TRACE (id);
        const auto type = (uint16_t)id;
        const bool os = osImageIds.count (id) != 0;
        EXPECT_EQ (getManifestName (type), expectedEntry (id));
        EXPECT_EQ (usesOsImage (type), os);
        EXPECT_EQ (hasOnlineFirmware (type), onlineIds.count (id) != 0);
        EXPECT_EQ (getVersionKey (type), os ? "os-version" : "update-version");
        EXPECT_EQ (getUrlKey (type), os ? "os-URL" : "firmware-URL");
        EXPECT_EQ (getChecksumKey (type), os ? "os-md5" : "firmware-md5");
        for (int flags = 0; flags < 4; ++flags)
            EXPECT_EQ (getReleaseChannelKey (type, flags & 1, flags & 2), expectedChannel (id, flags & 1, flags & 2));

        // Online, every model with online firmware is offered the manifest's newer version;
        // offline only the consoles still look online. The rest would get the stored image,
        // which this build does not carry: nothing is offered, though the stored table's
        // version is still known to exist.
        const auto stored = getEmbeddedFirmwareVersion (type);
        const bool looksOnline = onlineIds.count (id) != 0;
        const auto offlineOnline = looksOnline && os && streaming.count (id) ? (FirmwareVersion{9, 8, 7}) : FirmwareVersion();
        EXPECT_EQ (online.getAvailableVersion (type), looksOnline ? (FirmwareVersion{9, 8, 7}) : FirmwareVersion());
        EXPECT_EQ (offline.getAvailableVersion (type), offlineOnline);
        EXPECT_EQ (online.canSupplyImage (type), looksOnline);
        EXPECT_EQ (offline.canSupplyImage (type), offlineOnline != FirmwareVersion());
        const FirmwareVersion onlineVersion{9, 8, 7};
        EXPECT_EQ (online.getNewestKnownVersion (type), looksOnline && stored < onlineVersion ? onlineVersion : stored);
        EXPECT_EQ (offline.getNewestKnownVersion (type), stored < offlineOnline ? offlineOnline : stored);
    }
}

TEST (FirmwareCatalogueGenerated, UnusableManifestsGiveNoOnlineVersion)
{
    const juce::String deep = juce::String::repeatedString ("{\"a\":", 200) + "1" + juce::String::repeatedString ("}", 200);
    // Unreadable: no version at all, the stored image is not marked.
    for (const auto& text : {juce::String(), juce::String ("not json {"), deep})
    {
        SCOPED_TRACE (text.substring (0, 20));
        FirmwareDataOTA catalogue (true, text, {}, {}, false, false);
        EXPECT_EQ (catalogue.getAvailableVersion (35), FirmwareVersion()) << "no online version";
        EXPECT_TRUE (catalogue.useStoredImage.empty());
        catalogue.selectDownload (35);
        EXPECT_TRUE (catalogue.archiveLocation.isEmpty());
    }
    // Readable without the entry: the stored image wins where it is carried, and where it
    // is not nothing is offered (an update could write nothing).
    firmware_test::SyntheticFirmwareImages images;
    images.add ({"Rimbel_v1.2.1.bin", 106496}, {1, 2, 1});
    for (const bool carried : {true, false})
        for (const auto& text : {juce::String ("[]"), juce::String ("{\"rimbel-manifest\": 12}")})
        {
            SCOPED_TRACE (text + (carried ? " carried" : " not carried"));
            setFirmwareImageProvider (carried ? &images : nullptr);
            FirmwareDataOTA catalogue (true, text, {}, {}, false, false);
            EXPECT_EQ (catalogue.getAvailableVersion (35), carried ? (FirmwareVersion{1, 2, 1}) : FirmwareVersion());
            EXPECT_EQ (catalogue.usesStoredImage (35), carried);
            EXPECT_EQ (catalogue.canSupplyImage (35), carried);
            EXPECT_EQ (catalogue.getNewestKnownVersion (35), (FirmwareVersion{1, 2, 1}));
            catalogue.selectDownload (35);
            EXPECT_TRUE (catalogue.archiveLocation.isEmpty());
        }
    setFirmwareImageProvider (nullptr);
}

//==============================================================================
TEST (StoredFirmwareImages, ImagesByTypeFromTheProvider)
{
    firmware_test::SyntheticFirmwareImages images;
    images.add ({"Trelmo v1.3.1.bin", 18432}, {1, 3, 1});
    images.add ({"Rimbel_v1.2.1.bin", 106496}, {1, 2, 1});
    images.add ({"Rimbel_v1.0.5.bin", 90112}, {1, 0, 5});
    images.add ({"lumeo_app_1.04_b3d9117.zip", 1476898}, {});
    images.add ({"Application-VarnelNestra_v1.0.2.bin", 23552}, {1, 0, 2});
    images.blocks["Ebrel v1.1.0.bin"] = firmware_test::syntheticImage (100, {}); // not the image's length
    setFirmwareImageProvider (&images);

    const auto sizeOf = [] (uint16_t type, bool alternate) -> juce::int64
    {
        auto stream = getEmbeddedFirmwareImage (type, alternate);
        return stream != nullptr ? stream->getTotalLength() : -1;
    };
    EXPECT_EQ (sizeOf (10, false), 18432);
    EXPECT_EQ (sizeOf (11, false), 18432) << "a bootloader id shares its model's image";
    EXPECT_EQ (sizeOf (35, false), 106496);
    EXPECT_EQ (sizeOf (35, true), 90112);
    EXPECT_EQ (sizeOf (106, false), 1476898);
    EXPECT_EQ (sizeOf (105, false), -1);
    EXPECT_EQ (getEmbeddedFirmwareVersion (105), (FirmwareVersion{1, 0, 4}));
    EXPECT_EQ (sizeOf (90, false), 23552);
    EXPECT_EQ (sizeOf (90, true), -1);
    EXPECT_EQ (sizeOf (8, false), -1) << "a block of another length is refused";
    for (uint16_t type : {34, 60, 61, 85})
    {
        EXPECT_EQ (sizeOf (type, false), -1) << type;
        EXPECT_EQ (getEmbeddedFirmwareVersion (type), FirmwareVersion()) << type;
    }
    auto stream = getEmbeddedFirmwareImage (35, false);
    ASSERT_NE (stream, nullptr);
    EXPECT_EQ (DefaultFirmwareUpdater::readImageVersion (*stream), (FirmwareVersion{1, 2, 1}));

    setFirmwareImageProvider (nullptr);
    EXPECT_EQ (sizeOf (35, false), -1) << "this build carries no firmware";
}

//==============================================================================
TEST (ModelTable, NamesBootloadersAndReleaseChannels)
{
    SupportedModels::reset();
    EXPECT_EQ (ModelTable().size(), 46u);
    EXPECT_EQ (ModelTable()[43].name, "Nestra (Varnel)");
    EXPECT_EQ (SupportedModels::nameOf (makerUsbVendorId, 77), "Arvola 5th Gen");
    EXPECT_TRUE (SupportedModels::containsAlternate (makerUsbVendorId, 77));
    EXPECT_EQ (SupportedModels::nameOf (makerUsbVendorId, 200), "");
    EXPECT_EQ (SupportedModels::alternatePid (makerUsbVendorId, 200), 0);

    SupportedModels::restrictTo ({31});
    ASSERT_EQ (SupportedModels::list().size(), 1u);
    EXPECT_EQ (SupportedModels::list()[0].productId, 31);
    SupportedModels::reset();

    EXPECT_EQ (releaseChannelKeys().size(), 5u);
    EXPECT_EQ (releaseChannelKeys().at (4), "developmentTesting-version");
    EXPECT_EQ (releaseChannelNumber ("beta-version"), 1);
    EXPECT_EQ (releaseChannelNumber ("main-version"), std::nullopt);
}

TEST (ModelTable, BootloaderAndRestartReport)
{
    SupportedModels::reset();
    const auto device = [] (uint16_t pid, uint16_t release, uint16_t vendor = makerUsbVendorId)
    {
        HidDeviceInfo info;
        info.vendorId = vendor;
        info.productId = pid;
        info.setVersionFromReleaseNumber (release);
        return info;
    };
    EXPECT_TRUE (HidDevices::isInBootloader (device (27, 0x0101)));
    EXPECT_TRUE (HidDevices::isInBootloader (device (77, 0x0100)));
    EXPECT_FALSE (HidDevices::isInBootloader (device (26, 0x0100)));
    EXPECT_FALSE (HidDevices::isInBootloader (device (34, 0x0100)));

    struct Case
    {
        std::optional<HidDeviceInfo> info;
        uint8_t reportId;
    };
    const Case cases[] = {
        {std::nullopt, 2},
        {device (27, 0x0100), 2},
        {device (74, 0x0100), 2},
        {device (28, 0x0100), 2},
        {device (21, 0x0119), 2},
        {device (21, 0x0118), 0},
        {device (26, 0x0202), 2},
        {device (26, 0x0201), 0},
        {device (8, 0x0100), 0},
        {device (34, 0x0100), 0},
        {device (74, 0x0100, 0x0403), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ (HidDevices::restartReportId (c.info), c.reportId) << (c.info ? c.info->productId : 0);
}
