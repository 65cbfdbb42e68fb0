#include "update/UpdateService.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>

// libcurl directly rather than the framework's web stream: that stream bounds only the
// connection and a minimum transfer rate, so a service that answers slowly enough could
// hold the message thread without end, and it follows redirects to any address.

namespace
{
/** The parts of an absolute URL that decide whether it may be fetched. */
struct UpdateUrlParts
{
    juce::String scheme; // lower case
    juce::String host;
    juce::String port;
    juce::String rest; // path, query and fragment, from the first '/', '?' or '#'
};

bool hasOnlyUpdateUrlCharacters (const juce::String& text)
{
    for (auto p = text.getCharPointer(); !p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (c <= 0x20 || c >= 0x7f || juce::CharPointer_ASCII ("\\\"<>`{}|^").indexOf (c) >= 0)
            return false;
    }
    return true;
}

bool isPortText (const juce::String& port)
{
    return port.isNotEmpty() && port.length() <= 5 && port.containsOnly ("0123456789") && port.getIntValue() >= 1 && port.getIntValue() <= 65535;
}

/** Splits "scheme://host[:port][rest]"; nothing for a text without a scheme, with
    credentials, or with a host or port that no URL of the service can have. */
std::optional<UpdateUrlParts> splitUpdateUrl (const juce::String& url)
{
    if (url.isEmpty() || url.length() > 2048 || !hasOnlyUpdateUrlCharacters (url))
        return std::nullopt;

    const int schemeEnd = url.indexOf ("://");
    if (schemeEnd <= 0)
        return std::nullopt;

    UpdateUrlParts parts;
    parts.scheme = url.substring (0, schemeEnd).toLowerCase();
    const auto afterScheme = url.substring (schemeEnd + 3);
    const int restStart = afterScheme.indexOfAnyOf ("/?#");
    const auto authority = restStart < 0 ? afterScheme : afterScheme.substring (0, restStart);
    parts.rest = restStart < 0 ? juce::String() : afterScheme.substring (restStart);

    // "http://127.0.0.1@elsewhere/" names the host after the '@': no credentials at all.
    if (authority.containsChar ('@'))
        return std::nullopt;

    juce::String portPart;
    if (authority.startsWithChar ('['))
    {
        const int close = authority.indexOfChar (']');
        if (close < 0 || !authority.substring (1, close).containsOnly ("0123456789abcdefABCDEF:."))
            return std::nullopt;
        parts.host = authority.substring (0, close + 1);
        portPart = authority.substring (close + 1);
    }
    else
    {
        const int colon = authority.indexOfChar (':');
        parts.host = colon < 0 ? authority : authority.substring (0, colon);
        portPart = colon < 0 ? juce::String() : authority.substring (colon);
        if (!parts.host.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-"))
            return std::nullopt;
    }

    if (parts.host.isEmpty() || parts.host == "[]")
        return std::nullopt;
    if (portPart.isNotEmpty())
    {
        if (!portPart.startsWithChar (':') || !isPortText (portPart.substring (1)))
            return std::nullopt;
        parts.port = portPart.substring (1);
    }
    return parts;
}

bool isAllowedUpdateTarget (const UpdateUrlParts& parts)
{
    if (parts.scheme == "https")
        return true;
    // Plain http only on this computer: a manifest decides what the program installs.
    return parts.scheme == "http" && parts.host == "127.0.0.1";
}

bool isManifestFileName (const juce::String& name)
{
    return name.isNotEmpty() && name.length() <= 255 && !name.startsWithChar ('.') && !name.contains ("..") && name.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-");
}

/** One GET without following redirects. */
struct ManifestReply
{
    bool transferred = false;
    long status = 0;
    juce::String redirectUrl;
    juce::MemoryBlock body;
};

size_t appendManifestBody (char* data, size_t size, size_t count, void* userData)
{
    auto& reply = *static_cast<ManifestReply*> (userData);
    const size_t bytes = size * count;
    // A length the server does not announce is checked here; anything else but `bytes` ends
    // the transfer with an error.
    if (reply.body.getSize() + bytes > (size_t)UpdateService::maxManifestBytes)
        return 0;
    reply.body.append (data, bytes);
    return bytes;
}

struct CurlEasyDeleter
{
    void operator() (CURL* handle) const { curl_easy_cleanup (handle); }
};

/** Runs the transfer. With a give-up flag it runs through a multi handle that looks at the
    flag every 20 ms (the easy interface's progress call-back comes only about once a second
    while the service sends nothing); a transfer given up has not succeeded. */
bool performTransfer (CURL* handle, const std::atomic<bool>* givenUp)
{
    if (givenUp == nullptr)
        return curl_easy_perform (handle) == CURLE_OK;

    CURLM* multi = curl_multi_init();
    if (multi == nullptr)
        return false;
    bool ok = false;
    if (curl_multi_add_handle (multi, handle) == CURLM_OK)
    {
        int running = 1;
        while (running > 0 && !givenUp->load())
        {
            if (curl_multi_perform (multi, &running) != CURLM_OK)
                break;
            if (running > 0 && curl_multi_poll (multi, nullptr, 0, 20, nullptr) != CURLM_OK)
                break;
        }
        int left = 0;
        while (auto* message = curl_multi_info_read (multi, &left))
            if (message->msg == CURLMSG_DONE && message->easy_handle == handle)
                ok = message->data.result == CURLE_OK;
        curl_multi_remove_handle (multi, handle);
    }
    curl_multi_cleanup (multi);
    return ok;
}

ManifestReply getManifestOnce (const juce::String& url, long timeoutMs, const std::atomic<bool>* givenUp)
{
    ManifestReply reply;
    std::unique_ptr<CURL, CurlEasyDeleter> curl (curl_easy_init());
    if (curl == nullptr)
        return reply;

    auto* handle = curl.get();
    const auto urlText = url.toStdString();
    const bool ready = curl_easy_setopt (handle, CURLOPT_URL, urlText.c_str()) == CURLE_OK && curl_easy_setopt (handle, CURLOPT_HTTPGET, 1L) == CURLE_OK && curl_easy_setopt (handle, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK && curl_easy_setopt (handle, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK && curl_easy_setopt (handle, CURLOPT_NOSIGNAL, 1L) == CURLE_OK && curl_easy_setopt (handle, CURLOPT_TIMEOUT_MS, timeoutMs) == CURLE_OK && curl_easy_setopt (handle, CURLOPT_CONNECTTIMEOUT_MS, std::min (timeoutMs, (long)UpdateService::connectTimeoutMs)) == CURLE_OK
                       // A proxy from the environment is for the outside world, never for this computer.
                       && curl_easy_setopt (handle, CURLOPT_NOPROXY, "127.0.0.1") == CURLE_OK && curl_easy_setopt (handle, CURLOPT_MAXFILESIZE_LARGE, (curl_off_t)UpdateService::maxManifestBytes) == CURLE_OK && curl_easy_setopt (handle, CURLOPT_WRITEFUNCTION, appendManifestBody) == CURLE_OK && curl_easy_setopt (handle, CURLOPT_WRITEDATA, &reply) == CURLE_OK;
    if (!ready)
        return reply;
    reply.transferred = performTransfer (handle, givenUp);
    curl_easy_getinfo (handle, CURLINFO_RESPONSE_CODE, &reply.status);

    char* location = nullptr;
    if (curl_easy_getinfo (handle, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location != nullptr && juce::CharPointer_UTF8::isValidString (location, 4096))
        reply.redirectUrl = juce::String::fromUTF8 (location);
    return reply;
}

juce::String manifestTextOf (const juce::MemoryBlock& body)
{
    const auto* data = static_cast<const char*> (body.getData());
    const auto size = (int)body.getSize();
    if (size == 0 || !juce::CharPointer_UTF8::isValidString (data, size))
        return {};
    return juce::String::fromUTF8 (data, size);
}
} // namespace

bool isHttpRedirectStatus (long status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

void initialiseHttpClient()
{
    static const auto result = curl_global_init (CURL_GLOBAL_DEFAULT);
    juce::ignoreUnused (result);
}

bool isAllowedUpdateUrl (const juce::String& url)
{
    const auto parts = splitUpdateUrl (url);
    return parts.has_value() && isAllowedUpdateTarget (*parts);
}

juce::String manifestUrl (const UpdateService& service, const juce::String& fileName)
{
    auto address = service.address.trim();
    if (address.isEmpty() || !isManifestFileName (fileName))
        return {};
    if (!address.contains ("://"))
        address = "https://" + address;

    const auto parts = splitUpdateUrl (address);
    // The file name is appended to the path: a query or fragment would swallow it.
    if (!parts.has_value() || !isAllowedUpdateTarget (*parts) || parts->rest.containsAnyOf ("?#"))
        return {};

    auto path = parts->rest;
    while (path.endsWithChar ('/'))
        path = path.dropLastCharacters (1);
    return parts->scheme + "://" + parts->host + (parts->port.isNotEmpty() ? ":" + parts->port : juce::String()) + path + "/" + fileName;
}

juce::String fetchManifest (const juce::String& fileName, const UpdateService& service)
{
    auto url = manifestUrl (service, fileName);
    if (url.isEmpty())
        return {};

    initialiseHttpClient();
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + milliseconds (std::max (1, service.fetchBoundMs));

    for (int redirects = 0;; ++redirects)
    {
        // The bound covers the whole fetch: every redirect gets only what is left of it.
        const auto left = duration_cast<milliseconds> (deadline - steady_clock::now()).count();
        if (left <= 0 || (service.givenUp != nullptr && service.givenUp->load()))
            return {};

        const auto reply = getManifestOnce (url, (long)left, service.givenUp.get());
        if (!reply.transferred)
            return {};
        if (reply.status == 200)
            return manifestTextOf (reply.body);
        if (!isHttpRedirectStatus (reply.status) || redirects >= UpdateService::maxRedirects || !isAllowedUpdateUrl (reply.redirectUrl))
            return {};
        url = reply.redirectUrl;
    }
}

juce::String updateLocationUrl (const UpdateService& service, const juce::String& location)
{
    // The service's own address decides the scheme: a manifest cannot ask for plain http, and
    // plain http stays with a service on this computer.
    const auto text = location.trim();
    if (text.isEmpty() || text.contains ("://"))
        return {};
    const bool plainLocalService = manifestUrl (service, devicesManifestFileName).startsWith ("http://");
    const auto url = (plainLocalService ? "http://" : "https://") + text;
    return isAllowedUpdateUrl (url) ? url : juce::String();
}
