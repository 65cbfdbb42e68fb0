#include "update/UpdateService.h"

#include "TempDirectory.h"
#include "emulators/LocalPeer.h"

#include <gtest/gtest.h>

namespace
{
/** A local update service over a folder of its own. */
class UpdateServiceTest : public ::testing::Test
{
protected:
    void startService (emulators::LocalPeer::HttpMode mode = emulators::LocalPeer::HttpMode::serveFiles)
    {
        ASSERT_TRUE (server.startHttpServer (folder.dir, mode)) << server.getOutput();
    }

    void serve (const juce::String& name, const juce::String& text)
    {
        ASSERT_TRUE (folder.dir.getChildFile (name).replaceWithText (text, false, false, nullptr));
    }

    UpdateService service (int boundMs = UpdateService::defaultFetchBoundMs) const
    {
        return {server.getHttpUrl(), boundMs};
    }

    /** Returns how long the call took in milliseconds. */
    template <typename Call>
    static double millisecondsTaken (Call&& call)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        call();
        return juce::Time::getMillisecondCounterHiRes() - start;
    }

    testing_support::TempDirectory folder{"corvane-update-service"};
    emulators::LocalPeer server;
};
} // namespace

TEST (ManifestUrl, JoinsAllowedAddressesAndNamesAndRefusesTheRest)
{
    const auto expectUrl = [] (const char* address, const char* name, const char* expected)
    {
        EXPECT_EQ (manifestUrl ({address}, name), juce::String (expected)) << "address \"" << address << "\", name \"" << name << "\"";
    };

    // A bare host is reached over https; a base path keeps its place before the name.
    expectUrl ("updates.example.com", "manifest.json", "https://updates.example.com/manifest.json");
    expectUrl ("  updates.example.com  ", "manifest.json", "https://updates.example.com/manifest.json");
    expectUrl ("updates.example.com:8443/corvane/", "manifest.json", "https://updates.example.com:8443/corvane/manifest.json");
    expectUrl ("https://updates.example.com", "velk-devices-manifest.json", "https://updates.example.com/velk-devices-manifest.json");
    expectUrl ("HTTPS://updates.example.com//", "manifest.json", "https://updates.example.com/manifest.json");
    expectUrl ("https://[::1]:8443", "manifest.json", "https://[::1]:8443/manifest.json");
    expectUrl ("http://127.0.0.1:8080", "halvex-mini-manifest.json", "http://127.0.0.1:8080/halvex-mini-manifest.json");
    expectUrl ("http://127.0.0.1/updates", "manifest.json", "http://127.0.0.1/updates/manifest.json");

    // No service configured.
    expectUrl ("", "manifest.json", "");
    expectUrl ("   ", "manifest.json", "");

    // Plain http anywhere but 127.0.0.1, and every other scheme.
    expectUrl ("http://updates.example.com", "manifest.json", "");
    expectUrl ("http://localhost:8080", "manifest.json", "");
    expectUrl ("http://127.0.0.2", "manifest.json", "");
    expectUrl ("http://127.0.0.1.example.com", "manifest.json", "");
    expectUrl ("http://2130706433", "manifest.json", "");
    expectUrl ("ftp://127.0.0.1", "manifest.json", "");
    expectUrl ("file:///etc", "manifest.json", "");
    expectUrl ("://127.0.0.1", "manifest.json", "");

    // The host after an '@' is the one reached: no credentials at all.
    expectUrl ("http://127.0.0.1@updates.example.com", "manifest.json", "");
    expectUrl ("https://user:secret@updates.example.com", "manifest.json", "");

    // A query or fragment would swallow the name; characters a URL cannot hold; bad ports.
    expectUrl ("https://updates.example.com/?channel=beta", "manifest.json", "");
    expectUrl ("https://updates.example.com#top", "manifest.json", "");
    expectUrl ("https://updates example.com", "manifest.json", "");
    expectUrl ("https://updates.example.com\\corvane", "manifest.json", "");
    expectUrl ("https://updates.example.com/\ncorvane", "manifest.json", "");
    expectUrl ("https://updates.example.com:99999", "manifest.json", "");
    expectUrl ("https://updates.example.com:", "manifest.json", "");
    expectUrl ("https://updates.example.com:80a", "manifest.json", "");

    // Names that could change the path.
    for (const char* name : {"", ".", "..", "../manifest.json", "a/manifest.json", "manifest.json?x=1", "manifest.json#x",
                             "%2e%2e", ".hidden.json", "manifest..json", "manifest.json\n", "manifest json", "manifest\\json"})
        expectUrl ("https://updates.example.com", name, "");
}

TEST (ManifestUrl, RedirectTargetsAreHeldToTheSameRule)
{
    EXPECT_TRUE (isAllowedUpdateUrl ("https://cdn.example.com/manifest.json?sig=abc"));
    EXPECT_TRUE (isAllowedUpdateUrl ("http://127.0.0.1:9000/manifest.json"));
    EXPECT_FALSE (isAllowedUpdateUrl ("http://cdn.example.com/manifest.json"));
    EXPECT_FALSE (isAllowedUpdateUrl ("http://127.0.0.1@cdn.example.com/manifest.json"));
    EXPECT_FALSE (isAllowedUpdateUrl ("ftp://127.0.0.1/manifest.json"));
    EXPECT_FALSE (isAllowedUpdateUrl ("/manifest.json"));
    EXPECT_FALSE (isAllowedUpdateUrl (""));
}

TEST_F (UpdateServiceTest, ABodyIsGivenOnlyForStatus200)
{
    serve ("manifest.json", R"({"halvex": "1.2.3"})");
    startService();

    EXPECT_EQ (fetchManifest ("manifest.json", service()), R"({"halvex": "1.2.3"})");
    EXPECT_EQ (fetchManifest ("velk-devices-manifest.json", service()), "") << "404: the error page is not a manifest";
    EXPECT_EQ (server.getRequestedPaths(), (juce::StringArray{"/manifest.json", "/velk-devices-manifest.json"}));
}

TEST_F (UpdateServiceTest, BodiesThatCannotBeManifestsGiveEmptyTexts)
{
    startService();
    serve ("empty.json", "");
    ASSERT_TRUE (folder.dir.getChildFile ("binary.json").replaceWithData ("{\"a\":\"\xff\xfe\"}", 9));
    juce::MemoryBlock huge ((size_t)UpdateService::maxManifestBytes + 1, true);
    huge.fillWith ('a');
    ASSERT_TRUE (folder.dir.getChildFile ("huge.json").replaceWithData (huge.getData(), huge.getSize()));

    for (const char* name : {"empty.json", "binary.json", "huge.json"})
        EXPECT_EQ (fetchManifest (name, service()), "") << name;
}

TEST_F (UpdateServiceTest, RefusedAddressesSendNothing)
{
    serve ("manifest.json", "{}");
    startService();
    const auto port = juce::String (server.getPort());

    // Each of these would reach the local server if it were not refused first.
    for (const auto& address : {"http://localhost:" + port, "http://127.0.0.1@localhost:" + port,
                                "http://127.0.0.1:" + port + "/?x=", "ftp://127.0.0.1:" + port})
        EXPECT_EQ (fetchManifest ("manifest.json", {address, 1000}), "") << address;
    EXPECT_EQ (fetchManifest ("../manifest.json", service()), "");
    // No service set (the default): nothing is asked of anyone.
    for (const auto& address : {juce::String(), juce::String ("   ")})
        EXPECT_EQ (fetchManifest ("manifest.json", {address, 1000}), "") << "\"" << address << "\"";

    EXPECT_TRUE (server.getRequestedPaths().isEmpty()) << server.getOutput();
}

TEST_F (UpdateServiceTest, RedirectsAreFollowedFiveTimesAndOnlyToAllowedAddresses)
{
    serve ("manifest.json", "{\"moved\": true}");
    serve ("old.json.redirect", "/manifest.json");
    serve ("loop.json.redirect", "/loop.json");
    startService();
    serve ("away.json.redirect", "http://localhost:" + juce::String (server.getPort()) + "/manifest.json");

    EXPECT_EQ (fetchManifest ("old.json", service()), "{\"moved\": true}");
    EXPECT_EQ (server.getRequestedPaths(), (juce::StringArray{"/old.json", "/manifest.json"}));

    EXPECT_EQ (fetchManifest ("away.json", service()), "") << "plain http to another host than 127.0.0.1";
    EXPECT_EQ (server.getRequestedPaths().size(), 3) << server.getOutput();

    EXPECT_EQ (fetchManifest ("loop.json", service()), "");
    EXPECT_EQ (server.getRequestedPaths().size(), 3 + 1 + UpdateService::maxRedirects) << server.getOutput();
}

TEST_F (UpdateServiceTest, AServiceThatNeverAnswersHoldsTheCallerOnlyForTheBound)
{
    serve ("manifest.json", "{}");
    startService (emulators::LocalPeer::HttpMode::neverAnswer);

    juce::String text = "unset";
    const auto ms = millisecondsTaken ([&]
                                       { text = fetchManifest ("manifest.json", service (1000)); });

    EXPECT_EQ (text, "");
    EXPECT_LT (ms, 4000.0) << "a bound of one second";
    EXPECT_EQ (server.getRequestedPaths(), juce::StringArray{"/manifest.json"}) << "the request did arrive";
}

TEST_F (UpdateServiceTest, ATrickledBodyIsCutOffAtTheBound)
{
    // 120 bytes at ten a second: twelve seconds in all, though bytes keep coming.
    serve ("manifest.json", "{\"pad\": \"" + juce::String::repeatedString ("x", 109) + "\"}");
    startService (emulators::LocalPeer::HttpMode::trickleBody);

    juce::String text = "unset";
    const auto ms = millisecondsTaken ([&]
                                       { text = fetchManifest ("manifest.json", service (1000)); });

    EXPECT_EQ (text, "");
    EXPECT_LT (ms, 4000.0) << "a bound of one second";
}
