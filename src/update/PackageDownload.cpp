#include "update/PackageDownload.h"

#include "sync/RetiredThreads.h"
#include "update/UpdateService.h"

#include <curl/curl.h>

#include <atomic>

// libcurl itself rather than the framework's download task: that task follows redirects to
// any address and scheme, has no bound on its connection wait, and writes an error page into
// the file as if it were the package.

namespace
{
struct PackageCurlDeleter
{
    void operator() (CURL* handle) const { curl_easy_cleanup (handle); }
};
} // namespace

struct PackageDownload::Transfer final : juce::Thread
{
    Transfer (juce::String address, std::unique_ptr<juce::FileOutputStream> target)
        : juce::Thread ("PackageDownload")
        , url (std::move (address))
        , file (std::move (target))
    {
    }

    // Freed only once its run has ended (see ~PackageDownload), so nothing is waited for here.
    ~Transfer() override { jassert (!isThreadRunning()); }

    void run() override
    {
        const bool complete = fetch();
        const bool written = file->getStatus().wasOk() && !writeFailed;
        file.reset();
        error = !(complete && written);
        finished = true;
    }

    /** Follows the redirects (each to an allowed address) to a 200 answer and stores its body. */
    bool fetch()
    {
        initialiseHttpClient();
        auto current = url;
        for (int redirects = 0;; ++redirects)
        {
            if (threadShouldExit() || !isAllowedUpdateUrl (current))
                return false;

            juce::String redirectUrl;
            const bool transferred = fetchOnce (current, redirectUrl);
            if (threadShouldExit())
                return false;
            if (status.load() == 200)
            {
                file->flush();
                return transferred;
            }
            if (!transferred || !isHttpRedirectStatus (status.load()) || redirects >= UpdateService::maxRedirects)
                return false;
            current = redirectUrl;
        }
    }

    bool fetchOnce (const juce::String& address, juce::String& redirectUrl)
    {
        std::unique_ptr<CURL, PackageCurlDeleter> curl (curl_easy_init());
        if (curl == nullptr)
            return false;

        handle = curl.get();
        const auto urlText = address.toStdString();
        bool ready = true;
        const auto set = [&ready, this] (CURLoption option, auto value)
        { ready = ready && curl_easy_setopt (handle, option, value) == CURLE_OK; };
        set (CURLOPT_URL, urlText.c_str());
        set (CURLOPT_HTTPGET, 1L);
        set (CURLOPT_FOLLOWLOCATION, 0L); // each redirect is checked here first
        set (CURLOPT_PROTOCOLS_STR, "http,https");
        set (CURLOPT_NOSIGNAL, 1L);
        set (CURLOPT_CONNECTTIMEOUT_MS, (long)connectTimeoutMs);
        // A proxy from the environment is for the outside world, never for this computer.
        set (CURLOPT_NOPROXY, "127.0.0.1");
        set (CURLOPT_MAXFILESIZE_LARGE, (curl_off_t)maxPackageBytes);
        set (CURLOPT_WRITEFUNCTION, &Transfer::writeBody);
        set (CURLOPT_WRITEDATA, static_cast<void*> (this));
        set (CURLOPT_NOPROGRESS, 0L);
        set (CURLOPT_XFERINFOFUNCTION, &Transfer::stopWhenAsked);
        set (CURLOPT_XFERINFODATA, static_cast<void*> (this));
        if (!ready)
            return false;

        const bool transferred = curl_easy_perform (handle) == CURLE_OK;
        long code = 0;
        curl_easy_getinfo (handle, CURLINFO_RESPONSE_CODE, &code);
        status = (int)code;
        if (code == 200 && total.load() < 0)
            total = (juce::int64)downloaded.load(); // an empty body, never seen by writeBody

        char* location = nullptr;
        if (curl_easy_getinfo (handle, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location != nullptr && juce::CharPointer_UTF8::isValidString (location, 4096))
            redirectUrl = juce::String::fromUTF8 (location);
        handle = nullptr;
        return transferred;
    }

    static size_t writeBody (char* data, size_t size, size_t count, void* userData)
    {
        auto& self = *static_cast<Transfer*> (userData);
        const size_t bytes = size * count;

        long code = 0;
        curl_easy_getinfo (self.handle, CURLINFO_RESPONSE_CODE, &code);
        if (code != 200)
            return bytes; // a redirect's or an error's page is not the package

        if (self.total.load() < 0)
        {
            curl_off_t announced = -1;
            if (curl_easy_getinfo (self.handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK && announced >= 0)
                self.total = (juce::int64)announced;
        }

        // A length the server does not announce is bounded here; returning less ends the transfer.
        if (self.downloaded.load() + (juce::int64)bytes > maxPackageBytes)
            return 0;
        if (!self.file->write (data, bytes))
        {
            self.writeFailed = true;
            return 0;
        }
        self.downloaded += (juce::int64)bytes;
        return bytes;
    }

    static int stopWhenAsked (void* userData, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        return static_cast<Transfer*> (userData)->threadShouldExit() ? 1 : 0;
    }

    const juce::String url;
    std::unique_ptr<juce::FileOutputStream> file;
    CURL* handle = nullptr;
    bool writeFailed = false;
    std::atomic<bool> finished{false}, error{false};
    std::atomic<int> status{0};
    std::atomic<juce::int64> downloaded{0}, total{-1};
};

std::unique_ptr<PackageDownload> PackageDownload::start (const juce::String& url, const juce::File& target)
{
    if (!isAllowedUpdateUrl (url))
        return nullptr;

    auto file = std::make_unique<juce::FileOutputStream> (target);
    // The stream opens an existing file for appending: start it again from nothing.
    if (file->failedToOpen() || !file->setPosition (0) || file->truncate().failed())
        return nullptr;

    std::unique_ptr<PackageDownload> download (new PackageDownload (std::make_unique<Transfer> (url, std::move (file))));
    download->transfer->startThread();
    return download;
}

PackageDownload::PackageDownload (std::unique_ptr<Transfer> t)
    : transfer (std::move (t))
{
}

namespace
{
/** How long a deleted download waits for its transfer. The progress callback sees the stop
    within a second, also while connecting; a transfer held longer (a server that stalls
    inside a call with no callback) is let go and ends by itself, writing only its own file. */
constexpr int transferStopWaitMs = 2000;
} // namespace

PackageDownload::~PackageDownload()
{
    stopOrLetGo (transfer, transferStopWaitMs);
}

bool PackageDownload::isFinished() const
{
    return transfer->finished.load();
}

bool PackageDownload::hadError() const
{
    return transfer->error.load();
}

int PackageDownload::statusCode() const
{
    return transfer->status.load();
}

juce::int64 PackageDownload::getLengthDownloaded() const
{
    return transfer->downloaded.load();
}

juce::int64 PackageDownload::getTotalLength() const
{
    return transfer->total.load();
}
