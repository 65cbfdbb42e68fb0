#include "update/CorvaneAppUpdater.h"

#include "sync/BoundedXml.h"

#include <cstring>

namespace
{
juce::File appUpdaterDesktopFolder (const juce::File& given)
{
    return given != juce::File() ? given : juce::File::getSpecialLocation (juce::File::userDesktopDirectory);
}

/** Returns the entry's path inside the unpack folder, with the separators of this system. */
juce::String appPackageEntryPath (const juce::ZipFile::ZipEntry& entry)
{
    return entry.filename.replaceCharacter ('\\', '/');
}

/** Returns true for an entry that unpacks to a plain file or folder inside the unpack folder:
    no link, no absolute path and no ".." step. */
bool appEntryStaysInsideUnpackFolder (const juce::ZipFile::ZipEntry& entry)
{
    if (entry.isSymbolicLink)
        return false;
    // The framework takes an entry's name bytes as they come: a name that is not UTF-8 would
    // become a file the framework cannot list again (it overruns its own buffer doing so).
    const auto* name = entry.filename.toRawUTF8();
    const auto nameBytes = std::strlen (name);
    if (!isValidUtf8 (name, nameBytes))
        return false;
    for (size_t i = 0; i < nameBytes; ++i)
        if ((unsigned char)name[i] < 0x20)
            return false;
    const auto path = appPackageEntryPath (entry);
    // The framework takes a name that starts with "~" for a home folder, not a relative path.
    if (path.startsWithChar ('/') || path.startsWithChar ('~'))
        return false;
    for (const auto& part : juce::StringArray::fromTokens (path, "/", ""))
        if (part == "..")
            return false;
    const juce::File probe ("/unpack");
    return path.isEmpty() || probe.getChildFile (path).isAChildOf (probe);
}

/** Creates "<name>", or "<name> (2)", "(3)"... when taken; nothing when none can be made. */
juce::File newAppUnpackFolder (const juce::File& parent, const juce::String& name)
{
    for (int n = 1; n <= 1000; ++n)
    {
        const auto folder = parent.getChildFile (n == 1 ? name : name + " (" + juce::String (n) + ")");
        if (!folder.exists())
            return folder.createDirectory() ? folder : juce::File();
    }
    return {};
}
} // namespace

bool isSafeAppPackage (juce::ZipFile& package)
{
    if (package.getNumEntries() == 0)
        return false;
    for (int i = 0; i < package.getNumEntries(); ++i)
        if (const auto* entry = package.getEntry (i); entry == nullptr || !appEntryStaysInsideUnpackFolder (*entry))
            return false;
    return true;
}

bool extractAppPackage (juce::ZipFile& package, const juce::File& folder)
{
    for (int i = 0; i < package.getNumEntries(); ++i)
        if (package.uncompressEntry (i, folder, juce::ZipFile::OverwriteFiles::yes, juce::ZipFile::FollowSymlinks::no).failed())
            return false;
    return true;
}

CorvaneAppUpdater::CorvaneAppUpdater (juce::String text, juce::String skipped, juce::String programVersion, AppUpdaterEnvironment env)
    : VelkAppUpdater (std::move (text), "corvane-manifest", std::move (programVersion), env)
    , skippedVersionText (std::move (skipped))
    , desktopFolder (appUpdaterDesktopFolder (env.desktopFolder))
    , opener (*env.opener)
{
    decideOffer();
}

void CorvaneAppUpdater::decideOffer()
{
    updateAvailable = !meetsRequiredVersion() && !isVersionSkipped();
    if (updateAvailable)
    {
        readDownloadUrl();
        startThread();
    }
}

void CorvaneAppUpdater::takeManifest (juce::String text)
{
    if (step.load() != Step::Idle)
        return; // an update already runs from the manifest it has
    replaceManifest (std::move (text));
    decideOffer();
    manifestTaken();
}

CorvaneAppUpdater::~CorvaneAppUpdater()
{
    // Before this object's members go: a step may be running on the worker.
    stopWorker();
    // A run cut short by quitting leaves no partial package behind.
    if (step.load() != Step::Idle && !unpacked)
        removeThisRunsFiles();
}

bool CorvaneAppUpdater::isVersionSkipped() const
{
    return FirmwareVersion::fromString (skippedVersionText) >= manifestVersion;
}

void CorvaneAppUpdater::skipThisVersion (Property_Base<juce::String>& skipCorvaneUpdate) const
{
    skipCorvaneUpdate.set (formatVersion (manifestVersion));
}

void CorvaneAppUpdater::clearSkippedVersion (Property_Base<juce::String>& skipCorvaneUpdate) const
{
    skipCorvaneUpdate.set ({});
}

juce::String CorvaneAppUpdater::getPackagePath() const
{
    return desktopFolder.getChildFile ("Corvane Windows v" + formatVersion (manifestVersion) + ".zip").getFullPathName();
}

juce::String CorvaneAppUpdater::getInstallerPath() const
{
    if (unpackFolder == juce::File())
        return {};
    juce::ZipFile package{juce::File (getRunPackagePath())};
    const auto* first = package.getEntry (0);
    if (first == nullptr || !appEntryStaysInsideUnpackFolder (*first))
        return {};
    return unpackFolder.getChildFile (appPackageEntryPath (*first)).getFullPathName();
}

int CorvaneAppUpdater::useTimeSlice()
{
    failIfTimeLimitReached();

    const auto current = step.load();
    if (current != Step::Idle && current != Step::Downloading)
        postProgress (static_cast<int> (current) / 5.0);

    switch (current)
    {
    case Step::StartDownload:
        unpackFolder = juce::File();
        unpacked = false;
        setStoredPackageReport ({});
        startDownload();
        break;
    case Step::Downloading:
        pollDownload();
        break;
    case Step::CheckPackage:
        checkPackage();
        break;
    case Step::Unpack:
        if (unpackPackage())
            advanceStep (Step::Unpack, Step::LaunchInstaller);
        break;
    case Step::LaunchInstaller:
        advanceStep (Step::LaunchInstaller, launchInstaller() ? Step::Done : Step::Failed);
        break;
    case Step::Cancel:
        postProgress (-1.0);
        setStoredPackageReport ({});
        if (removeThisRunsFiles())
            advanceStep (Step::Cancel, Step::Done);
        else
            failStep (Step::Cancel, "The update was cancelled, but what it stored on the Desktop could not all be removed.");
        break;
    case Step::Failed:
        // A complete unpack stays for the user to install by hand; anything less is removed.
        if (!unpacked)
            removeThisRunsFiles();
        // The window shows the report: a failure that left nothing says what failed.
        if (getStoredPackageReport().isEmpty())
        {
            const auto why = getFailureReason();
            setStoredPackageReport (why.isNotEmpty() ? why : juce::String ("The update could not be completed."));
        }
        finish (Step::Failed);
        break;
    case Step::Done:
        finish (Step::Done);
        break;
    case Step::Idle:
    default:
        break;
    }
    return stepIntervalMs;
}

bool CorvaneAppUpdater::unpackPackage()
{
    const juce::File package (getRunPackagePath());
    juce::ZipFile zip (package);
    // Every entry is checked before anything is written, so a bad one leaves nothing behind.
    if (!isSafeAppPackage (zip))
    {
        failStep (Step::Unpack, "The downloaded package is damaged or not one of this program's: it was not unpacked.");
        return false;
    }

    // A folder of its own, never the Desktop itself: nothing of the user's is overwritten.
    unpackFolder = newAppUnpackFolder (desktopFolder, package.getFileNameWithoutExtension());
    if (unpackFolder == juce::File())
    {
        failStep (Step::Unpack, "The package could not be unpacked: no folder could be made for it on the Desktop.");
        return false;
    }
    if (!extractAppPackage (zip, unpackFolder))
    {
        failStep (Step::Unpack, "The package could not be unpacked on the Desktop: one of its files could not be written.");
        return false;
    }

    const auto installer = getInstallerPath();
    unpacked = installer.isNotEmpty() && juce::File (installer).existsAsFile();
    if (!unpacked)
        failStep (Step::Unpack, "The package holds no installer.");
    return unpacked;
}

bool CorvaneAppUpdater::launchInstaller()
{
    const auto installer = getInstallerPath();
    if (installer.isEmpty() || !juce::File (installer).existsAsFile())
        return false;
    // The installer is for Windows: the user is shown where it is, and nothing is run.
    const bool shown = opener.openFolder (unpackFolder);

    // The package and its folder stay whether or not the file manager came up, so the user
    // is told where they are in either case.
    juce::String report;
    report << "The Windows package of Corvane " << formatVersion (manifestVersion) << " was stored as \""
           << getRunPackagePath() << "\" and unpacked into \"" << unpackFolder.getFullPathName() << "\". ";
    if (!shown)
        report << "The folder could not be opened: open it in your file manager. ";
    report << "This Linux build has no installer of its own: install the package on Windows.";
    setStoredPackageReport (report);
    return shown;
}

void CorvaneAppUpdater::setStoredPackageReport (const juce::String& text)
{
    const std::lock_guard<std::mutex> guard (reportLock);
    storedPackageReport = text;
}

juce::String CorvaneAppUpdater::getStoredPackageReport() const
{
    const std::lock_guard<std::mutex> guard (reportLock);
    return storedPackageReport;
}

bool CorvaneAppUpdater::removeThisRunsFiles()
{
    const bool packageGone = removeDownloadedPackage();
    if (unpackFolder != juce::File() && unpackFolder.isDirectory())
        unpackFolder.deleteRecursively();
    const bool folderGone = unpackFolder == juce::File() || !unpackFolder.exists();
    if (folderGone)
        unpackFolder = juce::File();
    unpacked = false;
    return packageGone && folderGone;
}
