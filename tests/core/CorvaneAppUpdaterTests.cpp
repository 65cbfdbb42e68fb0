#include "update/CorvaneAppUpdater.h"

#include <gtest/gtest.h>

namespace
{
juce::String manifestPublishing (const juce::String& version, const juce::String& url = "updates.example/corvane.zip")
{
    return R"({ "pellan2-manifest": { "main-version": { "update-version": "9.9.9" } },
                "corvane-manifest": { "windows": { "main-version": { "update-version": ")" +
           version + R"(", "download-URL": ")" + url + R"(" },
                                                  "beta-version": { "update-version": "9.9.9" } } } })";
}

std::string show (FirmwareVersion v)
{
    return formatVersion (v).toStdString();
}

/** An updater put at a step of a running update, as its worker would have left it. */
struct UpdaterAtStep : CorvaneAppUpdater
{
    explicit UpdaterAtStep (Step at)
        : CorvaneAppUpdater ({}, {}, "2.0.56")
    {
        step.store (at);
    }
};
} // namespace

TEST (CorvaneAppUpdaterOffer, DecidedOnceFromPublishedProgramAndSkippedVersions)
{
    const struct
    {
        const char* published; // nullptr: no manifest at all
        const char* program;
        const char* skipped;
        bool offered;
    } cases[] = {
        {nullptr, "2.0.56", "", false},        // no manifest: nothing published
        {"2.0.56", "2.0.56", "", false},       // program is the published version
        {"2.0.55", "2.0.56", "", false},       // program is newer
        {"2.0.57", "2.0.56", "", true},        // newer, nothing skipped (empty text is 0.0.0)
        {"2.0.57", "2.0.56", "0.0.0", true},   // the setting's default
        {"2.0.57", "2.0.56", "2.0.57", false}, // this version skipped
        {"2.0.57", "2.0.56", "2.1.0", false},  // a newer version skipped
        {"2.0.57", "2.0.56", "2.0.56", true},  // an older version skipped
        {"2.0.57", "2.0.56", "garbage", true}, // unreadable skip text counts as 0.0.0
        {"2.0.57", "2.0.56", "2.0", true},     // too few parts: 0.0.0
        {"2.0.57", "", "", true},              // unreadable program version: 0.0.0
        {"", "2.0.56", "", false},             // entry without a version reads as 0.0.0
    };

    for (const auto& c : cases)
    {
        const auto manifest = c.published == nullptr ? juce::String() : manifestPublishing (c.published);
        CorvaneAppUpdater updater (manifest, c.skipped, c.program);
        EXPECT_EQ (updater.isUpdateAvailable(), c.offered)
            << (c.published ? c.published : "(none)") << " program " << c.program << " skipped '" << c.skipped << "'";
        EXPECT_EQ (updater.getSkippedVersionText(), juce::String (c.skipped));
    }
}

TEST (CorvaneAppUpdaterOffer, RequiredVersionNeedsAPublishedVersion)
{
    EXPECT_FALSE (CorvaneAppUpdater ({}, {}, "2.0.56").meetsRequiredVersion());
    EXPECT_TRUE (CorvaneAppUpdater (manifestPublishing ("2.0.56"), {}, "2.0.56").meetsRequiredVersion());
    EXPECT_TRUE (CorvaneAppUpdater (manifestPublishing ("1.9.99"), {}, "2.0.56").meetsRequiredVersion());
    EXPECT_FALSE (CorvaneAppUpdater (manifestPublishing ("2.1.0"), {}, "2.0.56").meetsRequiredVersion());
}

TEST (CorvaneAppUpdaterManifest, ReadsOnlyTheProgramsWindowsMainChannelEntry)
{
    const auto expectVersion = [] (const juce::String& manifest, const char* expected)
    {
        EXPECT_EQ (show (CorvaneAppUpdater (manifest, {}, "1.0.0").getManifestVersion()), expected) << manifest;
    };
    expectVersion (manifestPublishing ("2.1.3"), "2.1.3");
    expectVersion (manifestPublishing ("2.1.3.4"), "2.1.3");
    expectVersion ("", "0.0.0");
    expectVersion ("not json {", "0.0.0");
    expectVersion (R"({ "corvane-manifest": "2.1.3" })", "0.0.0");               // not an object
    expectVersion (R"({ "corvane-manifest": { "windows": [1, 2] } })", "0.0.0"); // not an object
    expectVersion (R"({ "corvane-manifest": { "linux": { "main-version": { "update-version": "3.0.0" } } } })", "0.0.0");
    expectVersion (R"({ "corvane-manifest": { "windows": { "main-version": { "update-version": 3 } } } })", "0.0.0"); // no text
    expectVersion ("[" + juce::String::repeatedString ("[", 100000) + "]", "0.0.0");                                  // deep nesting refused, no crash
}

TEST (CorvaneAppUpdaterManifest, PackageAddressTakesTheServicesSchemeOnlyWhenAnUpdateIsOffered)
{
    const struct
    {
        const char* service;
        const char* published;
        const char* url; // nullptr: no "download-URL" member
        const char* expected;
    } cases[] = {
        {"https://updates.example.com", "3.0.0", "downloads.example/app/Corvane.zip", "https://downloads.example/app/Corvane.zip"},
        {"updates.example.com", "3.0.0", "downloads.example/Corvane.zip", "https://downloads.example/Corvane.zip"},
        {"", "3.0.0", "downloads.example/Corvane.zip", "https://downloads.example/Corvane.zip"},
        {"http://127.0.0.1:8080", "3.0.0", "127.0.0.1:8081/Corvane.zip", "http://127.0.0.1:8081/Corvane.zip"},
        // Plain http reaches this computer only, whatever the manifest names.
        {"http://127.0.0.1:8080", "3.0.0", "downloads.example/Corvane.zip", ""},
        {"http://updates.example.com", "3.0.0", "downloads.example/Corvane.zip", "https://downloads.example/Corvane.zip"},
        // A manifest cannot bring its own scheme, credentials or characters a URL cannot hold.
        {"https://updates.example.com", "3.0.0", "http://127.0.0.1/Corvane.zip", ""},
        {"https://updates.example.com", "3.0.0", "user@downloads.example/Corvane.zip", ""},
        {"https://updates.example.com", "3.0.0", "downloads.example/Corvane new.zip", ""},
        {"https://updates.example.com", "3.0.0", nullptr, ""},
        {"https://updates.example.com", "2.0.56", "downloads.example/Corvane.zip", ""}, // nothing offered
    };

    for (const auto& c : cases)
    {
        const auto manifest = c.url != nullptr ? manifestPublishing (c.published, c.url)
                                               : R"({ "corvane-manifest": { "windows": { "main-version": { "update-version": ")" + juce::String (c.published) + R"(" } } } })";
        AppUpdaterEnvironment environment;
        environment.service.address = c.service;
        CorvaneAppUpdater updater (manifest, {}, "2.0.56", environment);
        EXPECT_EQ (updater.getDownloadUrl(), juce::String (c.expected)) << c.service << " / " << (c.url ? c.url : "(none)");
    }
}

TEST (CorvaneAppUpdaterSkip, SkipStoresThePublishedVersionAndClearEmptiesIt)
{
    Property_Base<juce::String> skipSetting{"0.0.0"};
    std::vector<juce::String> stored;
    auto watch = skipSetting.changed.connect ([&] (const juce::String& s)
                                              { stored.push_back (s); });

    CorvaneAppUpdater updater (manifestPublishing ("2.10.3"), skipSetting.get(), "2.0.56");
    EXPECT_TRUE (updater.isUpdateAvailable());
    updater.skipThisVersion (skipSetting);
    EXPECT_EQ (skipSetting.get(), "2.10.3");

    // The next start with the stored text offers nothing for this version.
    EXPECT_FALSE (CorvaneAppUpdater (manifestPublishing ("2.10.3"), skipSetting.get(), "2.0.56").isUpdateAvailable());

    updater.clearSkippedVersion (skipSetting);
    EXPECT_EQ (stored, (std::vector<juce::String>{"2.10.3", ""}));
}

TEST (CorvaneAppUpdaterCancel, ARequestMarksARunningUpdateAndLeavesAnIdleUpdaterIdle)
{
    using Step = VelkAppUpdater::Step;
    const struct
    {
        Step at, after;
    } cases[] = {
        {Step::Idle, Step::Idle}, // nothing runs: nothing to cancel
        {Step::StartDownload, Step::Cancel},
        {Step::Downloading, Step::Cancel},
        {Step::Unpack, Step::Cancel},
        {Step::Cancel, Step::Cancel},
        {Step::Failed, Step::Failed}, // already ending: the outcome stays
        {Step::Done, Step::Done},
    };

    for (const auto& c : cases)
    {
        UpdaterAtStep updater (c.at);
        updater.cancelRequested();
        EXPECT_EQ (updater.getStep(), c.after) << "from step " << static_cast<int> (c.at);
    }
}
