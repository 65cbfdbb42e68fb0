#pragma once

// The update service: the web server that holds the manifest files. Start-up fetches three of
// them, one after the other on a thread of its own; every fetch is bounded as a whole, and one
// whose answer is no longer wanted can be given up.

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

/** "velk-devices-manifest.json": the devices manifest (one member per model family and the
    program's own entry). */
inline constexpr const char* devicesManifestFileName = "velk-devices-manifest.json";
/** "manifest.json": the four-channel consoles' manifest. */
inline constexpr const char* mainManifestFileName = "manifest.json";
/** "halvex-mini-manifest.json": the two-channel consoles' manifest. */
inline constexpr const char* consoleMiniManifestFileName = "halvex-mini-manifest.json";

/** Where the update service is and how long one fetch from it may take. */
struct UpdateService
{
    /** The bound of one whole fetch (connection, redirects, answer and body) when none is given. */
    static constexpr int defaultFetchBoundMs = 5000;
    /** The longest wait for the connection itself. */
    static constexpr int connectTimeoutMs = 1000;
    /** The most redirects one fetch follows. */
    static constexpr int maxRedirects = 5;
    /** The largest manifest accepted; a longer body is dropped (it comes from the network). */
    static constexpr int maxManifestBytes = 4 * 1024 * 1024;

    /** The "UpdateServiceUrl" setting: a base URL, or a bare host reached over https. Plain
        http is accepted for 127.0.0.1 only. Empty: there is no service. */
    juce::String address;
    /** The bound of one whole fetch in milliseconds. */
    int fetchBoundMs = defaultFetchBoundMs;
    /** When set and raised, a fetch gives up at once (its answer is no longer wanted). */
    std::shared_ptr<const std::atomic<bool>> givenUp;
};

/** Returns the URL of the manifest file `fileName` on the service, or an empty text when
    the service's address is empty or refused (another scheme than https, plain http to
    any host but 127.0.0.1, credentials, a query or a fragment, characters a URL cannot
    hold) or the name could change the path (anything but letters, digits, '.', '-' and
    '_', a leading '.' or ".."). */
juce::String manifestUrl (const UpdateService& service, const juce::String& fileName);

/** Returns true when a URL may be fetched at all: https to any host, http to 127.0.0.1
    only, no credentials. Redirect targets are held to this too. */
bool isAllowedUpdateUrl (const juce::String& url);

/** Returns true for the statuses whose answer names another address (301, 302, 303, 307, 308). */
bool isHttpRedirectStatus (long status);

/** Initialises the HTTP client library once for the process; safe from any thread. */
void initialiseHttpClient();

/** Returns the body of the manifest file `fileName` on the update service, fetched with a
    synchronous HTTP GET that follows at most five redirects (each to an allowed URL); an
    empty text unless the answer has status 200 and a UTF-8 body of at most
    maxManifestBytes, all within the service's fetch bound. Nothing is sent when the URL
    is refused. Blocks the calling thread for at most the bound, and ends soon after the
    service's `givenUp` flag is raised, with an empty text. */
juce::String fetchManifest (const juce::String& fileName, const UpdateService& service);

/** Returns the URL of a location text of a manifest (host and path without a scheme) with
    the service's own scheme in front: https, or http when the service is plain http on
    127.0.0.1. Empty when the location is empty or already has a scheme, or the result may
    not be fetched (see isAllowedUpdateUrl). */
juce::String updateLocationUrl (const UpdateService& service, const juce::String& location);
