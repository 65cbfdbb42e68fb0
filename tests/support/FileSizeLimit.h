#pragma once

// A file size limit (RLIMIT_FSIZE) for this process while the object lives: a write past
// `bytes` into any file is cut short there and then refused (EFBIG), as a drive that fills
// at that byte would refuse it. SIGXFSZ, which would end the process, is ignored meanwhile.
// Tests run each in a process of their own, so no other test is touched.

#include <csignal>
#include <sys/resource.h>

namespace testing_support
{
class FileSizeLimit
{
public:
    explicit FileSizeLimit (rlim_t bytes)
    {
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        ok = ::getrlimit (RLIMIT_FSIZE, &previous) == 0;
        rlimit limit = previous;
        limit.rlim_cur = bytes;
        ok = ok && ::setrlimit (RLIMIT_FSIZE, &limit) == 0;
    }

    ~FileSizeLimit()
    {
        if (ok)
            ::setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousHandler);
    }

    /** Returns false when the limit could not be set. */
    bool isSet() const { return ok; }

private:
    rlimit previous{};
    void (*previousHandler) (int) = SIG_DFL;
    bool ok = false;

    FileSizeLimit (const FileSizeLimit&) = delete;
    FileSizeLimit& operator= (const FileSizeLimit&) = delete;
};
} // namespace testing_support
