#include "update/DefaultKnownFirmwareList.h"
#include "update/EmbeddedFirmware.h"
#include "update/FirmwareDataOTA.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace
{
std::string show (FirmwareVersion v)
{
    return formatVersion (v).toStdString();
}

FirmwareDataOTA catalogue (bool online, juce::String devices = {}, juce::String console = {}, juce::String mini = {}, bool beta = false, bool testing = false)
{
    return FirmwareDataOTA (online, devices, console, mini, beta, testing);
}

// A devices manifest as the update service lays it out.
const char* devicesManifest = R"({
  "pellan2-manifest": { "main-version": { "update-version": "2.6.1", "firmware-URL": "host/p2.zip", "firmware-md5": "host/p2.md5" } },
  "ostrel-manifest": { "master-version": { "update-version": "1.4.7" }, "main-version": { "update-version": "9.9.9" } },
  "rimbel-manifest": { "main-version": { "update-version": "1.0.0" } },
  "varnel-manifest": { "beta-version": { "update-version": "2.0.0" } },
  "arvola_5-manifest": { "main-version": { "update-version": "9.9.9" } },
  "quelby-manifest": { "main-version": { "os-version": "3.1.0" }, "beta-version": { "os-version": "3.2.0" } }
})";

const char* consoleManifest = R"({ "master-version": { "os-version": "2.4.1" }, "beta-version": { "os-version": "2.5.0" } })";
const char* miniConsoleManifest = R"({ "master-version": { "os-version": "1.7.3" } })";

/** While it lives, the program carries every stored image (zero bytes of each one's
    length), as a build made with the devices' firmware does. */
struct CarriedImages final : FirmwareImageProvider
{
    CarriedImages()
    {
        for (int type = 0; type < 130; ++type)
            if (const auto image = storedFirmwareImageFor ((uint16_t)type, false); image.has_value() && image->size != 0)
                blocks[image->name].setSize (image->size, true);
        setFirmwareImageProvider (this);
    }
    ~CarriedImages() override { setFirmwareImageProvider (nullptr); }

    const juce::MemoryBlock* findImage (const juce::String& name) const override
    {
        const auto it = blocks.find (name);
        return it != blocks.end() ? &it->second : nullptr;
    }
    std::map<juce::String, juce::MemoryBlock> blocks;
};
} // namespace

TEST (FirmwareCatalogueTables, ManifestNamesChannelsAndKeys)
{
    const auto expectName = [] (uint16_t id, const char* name)
    { EXPECT_EQ (getManifestName (id), name) << id; };
    expectName (22, "marvenmini-manifest");
    expectName (42, "pellan2_5-manifest");
    expectName (84, "arvola_5-manifest");
    expectName (85, "quelby-manifest");
    expectName (123, "pellanplusnestra-manifest");
    expectName (48, "");
    expectName (3, "");

    const auto expectChannel = [] (uint16_t id, bool testing, bool beta, const char* key)
    {
        EXPECT_EQ (getReleaseChannelKey (id, testing, beta), key) << id << " testing " << testing << " beta " << beta;
    };
    expectChannel (48, false, false, "master-version");
    expectChannel (79, true, true, "closedbeta-version");
    expectChannel (120, true, false, "testing-version");
    expectChannel (115, false, true, "beta-version");
    expectChannel (56, false, false, "main-version");
    expectChannel (85, false, true, "beta-version");
    for (uint16_t id : {68, 70, 86, 88, 99})
    {
        expectChannel (id, false, false, "master-version");
        expectChannel (id, true, true, "master-version");
    }
    expectChannel (35, true, true, "main-version");
    expectChannel (35, false, false, "main-version");

    EXPECT_EQ (getVersionKey (56), "os-version");
    EXPECT_EQ (getVersionKey (46), "update-version");
    EXPECT_EQ (getUrlKey (121), "os-URL");
    EXPECT_EQ (getUrlKey (21), "firmware-URL");
    EXPECT_EQ (getChecksumKey (80), "os-md5");
    EXPECT_EQ (getChecksumKey (99), "firmware-md5");

    EXPECT_TRUE (hasOnlineFirmware (105));
    for (uint16_t id : {76, 77, 84, 91, 123, 30, 31, 8})
        EXPECT_FALSE (hasOnlineFirmware (id)) << id;
}

TEST (FirmwareCatalogueTables, StoredImageVersions)
{
    const auto expectStored = [] (uint16_t id, const char* version)
    { EXPECT_EQ (show (getEmbeddedFirmwareVersion (id)), version) << id; };
    expectStored (11, "1.3.1"); // a bootloader id shares its model's image
    expectStored (105, "1.0.4");
    expectStored (106, "1.0.4");
    expectStored (84, "1.1.4");
    expectStored (45, "2.5.0");
    expectStored (34, "0.0.0");
    expectStored (85, "0.0.0");

    EXPECT_TRUE (hasStoredWirelessImage (123));
    EXPECT_FALSE (hasStoredWirelessImage (105));
}

TEST (FirmwareCatalogue, AnswersWithoutManifests)
{
    {
        // The default install: no service and no stored image. Nothing is offered, and the
        // stored table's versions are still known to exist.
        auto offline = catalogue (false);
        for (uint16_t id : {46, 8, 84, 53})
        {
            EXPECT_EQ (show (offline.getAvailableVersion (id)), "0.0.0") << id;
            EXPECT_FALSE (offline.canSupplyImage (id)) << id;
            EXPECT_EQ (offline.getNewestKnownVersion (id), getEmbeddedFirmwareVersion (id)) << id;
        }
        EXPECT_EQ (show (offline.getNewestKnownVersion (53)), "1.0.9");
        EXPECT_TRUE (offline.useStoredImage.empty());
    }

    const CarriedImages images;
    auto online = catalogue (true);
    EXPECT_EQ (show (online.getAvailableVersion (46)), "0.0.0"); // online model, nothing to read
    EXPECT_EQ (show (online.getAvailableVersion (48)), "0.0.0"); // console
    EXPECT_EQ (show (online.getAvailableVersion (8)), "1.1.0");  // no online firmware: stored
    EXPECT_EQ (show (online.getAvailableVersion (84)), "1.1.4");
    EXPECT_TRUE (online.useStoredImage.empty());

    auto offline = catalogue (false);
    EXPECT_EQ (show (offline.getAvailableVersion (46)), "2.5.0"); // stored
    EXPECT_EQ (show (offline.getAvailableVersion (56)), "0.0.0"); // consoles always look online
    EXPECT_EQ (show (offline.getAvailableVersion (3)), "0.0.0");
    EXPECT_TRUE (offline.useStoredImage.empty());

    EXPECT_EQ (show (parseConsoleOsManifest (false, 48, {})), "0.0.0");
}

TEST (FirmwareCatalogue, ComparesTheOnlineVersionWithTheStoredOne)
{
    const CarriedImages images;
    auto c = catalogue (true, devicesManifest, consoleManifest, miniConsoleManifest);

    EXPECT_EQ (show (c.getAvailableVersion (46)), "2.6.1"); // newer online
    EXPECT_FALSE (c.usesStoredImage (46));

    EXPECT_EQ (show (c.getAvailableVersion (68)), "1.4.7"); // equal: the online image
    EXPECT_FALSE (c.usesStoredImage (68));

    EXPECT_EQ (show (c.getAvailableVersion (35)), "1.2.1"); // older online: the stored image
    EXPECT_TRUE (c.usesStoredImage (35));

    EXPECT_EQ (show (c.getAvailableVersion (86)), "1.3.1"); // wanted channel missing: stored
    EXPECT_TRUE (c.usesStoredImage (86));

    EXPECT_EQ (show (c.getAvailableVersion (84)), "1.1.4"); // entry exists, never consulted

    EXPECT_EQ (show (c.getAvailableVersion (56)), "3.1.0");  // streaming console: devices manifest
    EXPECT_EQ (show (c.getAvailableVersion (120)), "2.4.1"); // four-channel: its own manifest
    EXPECT_EQ (show (c.getAvailableVersion (80)), "1.7.3");  // two-channel: its own manifest

    auto beta = catalogue (true, devicesManifest, consoleManifest, miniConsoleManifest, true);
    EXPECT_EQ (show (beta.getAvailableVersion (48)), "2.5.0");
    EXPECT_EQ (show (beta.getAvailableVersion (85)), "3.2.0");
    EXPECT_EQ (show (beta.getAvailableVersion (68)), "1.4.7"); // always master
}

TEST (FirmwareCatalogue, UnreadableManifestsBehaveAsEmpty)
{
    const CarriedImages images;
    for (const char* text : {"not json", "[1, 2", "{\"pellan2-manifest\": "})
    {
        auto c = catalogue (true, text, text, text);
        EXPECT_EQ (show (c.getAvailableVersion (46)), "0.0.0") << text;
        EXPECT_TRUE (c.useStoredImage.empty()) << text;
        EXPECT_EQ (show (parseConsoleOsManifest (false, 48, text)), "0.0.0") << text;
    }

    // Readable, but the entry is not what it should be: 0.0.0 online, so the stored image wins.
    auto c = catalogue (true, R"({"pellan2-manifest": 5})");
    EXPECT_EQ (show (c.getAvailableVersion (46)), "2.5.0");
    EXPECT_TRUE (c.usesStoredImage (46));

    // A text that is not UTF-8 (a three-byte lead byte at the very end) is refused, not
    // walked past its end.
    const char malformed[] = {'{', '"', 'a', '"', ':', ' ', '"', 'b', (char)0xE9, 0};
    EXPECT_TRUE (parseManifestJson (juce::String::fromUTF8 (malformed)).isVoid());

    // Nesting far beyond any manifest is refused before the recursive parser sees it.
    const auto deep = juce::String::repeatedString ("[", 100000) + juce::String::repeatedString ("]", 100000);
    EXPECT_TRUE (parseManifestJson (deep).isVoid());
    EXPECT_FALSE (parseManifestJson (R"({"a": "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["})").isVoid()); // brackets in texts do not count
    // The parser also takes texts in single quotes: a double quote in one hides nothing.
    EXPECT_TRUE (parseManifestJson (R"(['"', )" + deep + "]").isVoid());

    // Numbers the parser would overflow on are refused before it sees them; ordinary ones,
    // though no manifest member is a number, leave the manifest readable.
    struct Case
    {
        const char* text;
        bool readable;
    };
    const Case numbers[] = {
        {R"({"size": 123456789012345678, "a": "x"})", true},
        {R"({"size": -12.5, "a": "x"})", true},
        {R"({"size": 9999999999999999999})", false},
        {R"({"size": 99999999999999999999.5})", false},
        {R"({"size": 1e99999999999})", false},
        {R"({"size": 1E3})", false},
        {R"(['"', 99999999999999999999])", false},
    };
    for (const auto& c : numbers)
        EXPECT_EQ (!parseManifestJson (c.text).isVoid(), c.readable) << c.text;
}

TEST (FirmwareCatalogue, ReadsTheConsoleOperatingSystemVersions)
{
    EXPECT_EQ (show (parseConsoleOsManifest (false, 48, consoleManifest)), "2.4.1");
    EXPECT_EQ (show (parseConsoleOsManifest (true, 48, consoleManifest)), "2.5.0");
    EXPECT_EQ (show (parseConsoleOsManifest (false, 79, miniConsoleManifest)), "1.7.3");
    EXPECT_EQ (show (parseConsoleOsManifest (false, 56, devicesManifest)), "3.1.0");
    EXPECT_EQ (show (parseConsoleOsManifest (true, 79, miniConsoleManifest)), "0.0.0");
}

TEST (FirmwareCatalogue, DefaultKnownFirmwareListTakesItsVersionsFromTheCatalogue)
{
    struct Case
    {
        bool carried;
        const char *rimbel, *ebrel, *talvoPro, *marvenPlus;
    };
    // Without its image a stored version is nothing to hold a unit for: the fixed versions
    // count only where an image can be had (the service's manifest names none of these).
    const Case cases[] = {
        {true, "1.2.1", "1.1.0", "2.1.2", "1.0.9"},
        {false, "1.0.0", "0.0.0", "0.0.0", "0.0.0"},
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.carried ? "images carried" : "no images");
        std::optional<CarriedImages> images;
        if (k.carried)
            images.emplace();
        auto c = catalogue (true, devicesManifest, consoleManifest, miniConsoleManifest);
        const auto list = makeDefaultKnownFirmwareList (c);
        ASSERT_EQ (list.size(), 41u);

        const auto latest = [&] (uint16_t id)
        {
            for (const auto& e : list)
                if (e.productId == id)
                    return show (e.latestVersion);
            return std::string ("missing");
        };
        EXPECT_EQ (latest (46), "2.6.1");   // catalogue
        EXPECT_EQ (latest (35), k.rimbel);  // catalogue: the stored image, newer, when carried
        EXPECT_EQ (latest (8), k.ebrel);    // fixed, with the stored image
        EXPECT_EQ (latest (26), k.talvoPro); // fixed, with the stored image
        EXPECT_EQ (latest (53), k.marvenPlus); // catalogue: not in the manifest, the stored image
        EXPECT_EQ (latest (114), "2.4.1");  // four-channel console manifest
        EXPECT_EQ (latest (115), "1.7.3");  // two-channel console manifest
        EXPECT_EQ (latest (85), "3.1.0");   // streaming console, from the devices manifest
        EXPECT_EQ (c.usesStoredImage (35), k.carried);
    }

    // No service at all (the default install): nothing is held for a version whose image
    // this installation does not have.
    auto offline = catalogue (false);
    for (const auto& e : makeDefaultKnownFirmwareList (offline))
        EXPECT_EQ (e.latestVersion, FirmwareVersion()) << e.productId;
}
