/*
 * Opens a file once, records its identity from that open stream, and compares against it before
 * handing out another stream.
 */
#include "sync/CheckedFile.h"

std::shared_ptr<const CheckedFile> CheckedFile::open (const juce::File& file)
{
    auto opened = openRegularFile (file);
    if (opened == nullptr)
        return nullptr;
    return std::shared_ptr<const CheckedFile> (new CheckedFile (std::move (opened)));
}

CheckedFile::CheckedFile (std::unique_ptr<RegularFileInputStream> opened)
    : held (std::move (opened))
    , identity (identityOf (*held))
{
}

bool CheckedFile::changed() const
{
    // A negative recorded size counts as changed, so such a file is never reopened.
    return identity.size < 0 || identityOf (*held) != identity;
}

std::unique_ptr<RegularFileInputStream> CheckedFile::reopen() const
{
    if (changed())
        return nullptr;
    return reopenRegularFile (*held);
}
