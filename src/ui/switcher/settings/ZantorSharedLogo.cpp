/*
 * Fetches a switcher's logo into a local file, decodes it on a worker and hands the picture to the
 * views on the message thread. Each change of the model's logo name drops the old state and queues
 * a download, whose success starts the decode. The generation counter, the local path and the
 * pending flag tie these steps together, so late results for an earlier name are ignored.
 */
#include "ui/switcher/settings/ZantorSharedLogo.h"

#include "core/Session.h"
#include "switcher/MediaChecks.h"
#include "switcher/RemoteNames.h"
#include "switcher/ZantorInfo.h"
#include "sync/ThreadChecks.h"

#include <map>

#include <sys/stat.h>

namespace
{
/** Makes the folder (and its parents) and leaves it to its owner alone. */
bool makeOwnerOnlyLogoFolder (const juce::File& folder)
{
    // Parents made on the way keep the default mode, so the caller passes the common folder and
    // the switcher's own folder in turn.
    return folder.createDirectory() && ::chmod (folder.getFullPathName().toRawUTF8(), 0700) == 0;
}

using SharedLogoKey = std::pair<const Session*, uint64_t>;

std::map<SharedLogoKey, std::weak_ptr<ZantorSharedLogo>>& sharedLogos()
{
    static std::map<SharedLogoKey, std::weak_ptr<ZantorSharedLogo>> logos;
    return logos;
}
} // namespace

std::shared_ptr<ZantorSharedLogo> ZantorSharedLogo::forSwitcher (Session& session, UID key)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    auto& logos = sharedLogos();
    for (auto it = logos.begin(); it != logos.end();)
        it = it->second.expired() ? logos.erase (it) : std::next (it);
    // A new key inserts an empty weak pointer, whose lock() gives null, so a first use goes on to
    // make the logo.
    auto& entry = logos[{&session, key.toUint64()}];
    auto logo = entry.lock();
    if (logo == nullptr)
    {
        logo = std::make_shared<ZantorSharedLogo> (session, key);
        entry = logo;
    }
    return logo;
}

ZantorSharedLogo::ZantorSharedLogo (Session& s, UID k)
    : session (s)
    , key (k)
    , self (std::make_shared<ZantorSharedLogo*> (this))
{
    // A switcher that leaves and comes back under its key has a new model and client.
    listConnection = session.deviceListChanged.connect ([this] (UID)
                                                        {
                                                            // Compares addresses because bind() drops the
                                                            // picture and fetches it again, which a change of
                                                            // another switcher must not cause.
                                                            if (&session.getZantorInfo (key) != boundModel || &session.findZantorSFTPClient (key) != boundClient)
                                                                bind(); });
    bind();
}

// Nulls the shared handle first, so a picture that the worker posts late finds no logo to write
// to.
ZantorSharedLogo::~ZantorSharedLogo()
{
    *self = nullptr;
    connections.clear();
}

bool ZantorSharedLogo::isPlainLogoName (const juce::String& name)
{
    return isSafeRemoteName (name) && name.getNumBytesAsUTF8() <= 255;
}

juce::File ZantorSharedLogo::copiesFolder()
{
    const auto base = juce::SystemStats::getEnvironmentVariable ("XDG_CACHE_HOME", {});
    const auto root = juce::File::isAbsolutePath (base) ? juce::File (base)
                                                        : juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".cache");
    return root.getChildFile ("Velk").getChildFile ("Corvane").getChildFile ("ZantorLogos");
}

void ZantorSharedLogo::bind()
{
    connections.clear();
    boundModel = &session.getZantorInfo (key);
    boundClient = &session.findZantorSFTPClient (key);
    connections.emplace_back (boundModel->logoFile.changed.connect ([this] (const juce::String& name)
                                                                    { logoFileChanged (name); }));
    connections.emplace_back (boundClient->taskSucceeded.connect ([this] (Task task)
                                                                  { onFetchEnded (task, true); }));
    connections.emplace_back (boundClient->taskFailed.connect ([this] (Task task)
                                                               { onFetchEnded (task, false); }));
    // The signal tells only of later changes, so the name the model already holds is handled here.
    logoFileChanged (boundModel->logoFile.get());
}

void ZantorSharedLogo::logoFileChanged (const juce::String& name)
{
    // Raised for an empty name too, so a decode still running can no longer deliver its picture.
    ++generation;
    localCopy = juce::File();
    image = juce::Image();
    downloadPending = false;
    if (name.isNotEmpty() && isPlainLogoName (name) && key != emptySessionKey)
    {
        // One folder per switcher, so two switchers' logos of one name never meet.
        const auto folder = copiesFolder().getChildFile (juce::String::toHexString ((juce::int64)key.toUint64()));
        if (makeOwnerOnlyLogoFolder (folder.getParentDirectory()) && makeOwnerOnlyLogoFolder (folder))
        {
            localCopy = folder.getChildFile (name);
            if (localCopy.existsAsFile())
                localCopy.deleteFile();
            // Marks the task queued in this scope as this object's own; isOwnFetch() relies on
            // that owner.
            const ZantorSFTPClient::QueuedBy by (*boundClient, this);
            boundClient->downloadLogo (localCopy.getFullPathName(), name);
            downloadPending = true;
        }
    }
    logoName = name;
    changed();
}

// The path tells this owner's fetches apart: if the name turns from a.png to b.png during the
// download, the end of the first task carries the path of a.png and is ignored.
bool ZantorSharedLogo::isOwnFetch (const Task& task) const
{
    return downloadPending && task.owner == this && (task.type == ZantorSFTPClient::fetchLogo || task.type == ZantorSFTPClient::download) && localCopy != juce::File() && task.first == localCopy.getFullPathName();
}

void ZantorSharedLogo::onFetchEnded (const Task& task, bool ok)
{
    if (!isOwnFetch (task))
        return;
    if (ok)
    {
        decode();
        return;
    }
    // Cleared before the signals, so a listener of either sees the fetch as over. After a success
    // it stays set until the decode has ended.
    downloadPending = false;
    changed();
    missing();
}

void ZantorSharedLogo::decode()
{
    // The job works on copies of its inputs, because the message thread may change the members
    // meanwhile.
    decoder.add ([weak = std::weak_ptr<ZantorSharedLogo*> (self), file = localCopy, asked = generation]
                    {
                        // Read from the file every time: the same name may hold a new picture now.
                        // It comes from the switcher: the checks of a local upload come first.
                        auto picture = loadCheckedPicture (file).image;
                        juce::MessageManager::callAsync ([weak, picture, asked]
                                                         {
                                                             const auto handle = weak.lock();
                                                             auto* logo = handle != nullptr ? *handle : nullptr;
                                                             // Example: a decode asked for at generation 4 ends
                                                             // after a new name raised it to 5, and its picture
                                                             // is dropped.
                                                             if (logo == nullptr || logo->generation != asked)
                                                                 return;
                                                             logo->image = picture.isValid() ? picture : juce::Image();
                                                             logo->downloadPending = false;
                                                             logo->changed(); }); });
}
