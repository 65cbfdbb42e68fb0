/*
 * Checks how names travel between a remote folder listing, the user's typing and local paths.
 * Listing lines become items with name and extension apart, names that could lead out of their
 * folder are refused or stripped, and a new name is numbered until it is free.
 */
#include "switcher/RemoteNames.h"

#include <gtest/gtest.h>

namespace
{
/** A long entry as OpenSSH's sftp server writes it. */
juce::String fileEntry (const juce::String& name)
{
    // The name follows the date columns after one space, so a test can put blanks of its own into
    // it.
    return "-rw-r--r--    1 zantor   zantor    1048576 Dec 19 13:40 " + name;
}

juce::String folderEntry (const juce::String& name)
{
    return "drwxr-xr-x    2 zantor   zantor       4096 Jan  3  2025 " + name;
}

// Returns void because ASSERT_TRUE needs that. A line that does not parse ends this helper before
// the item is read, while the calling test goes on to its next entry.
void expectItem (const juce::String& entry, const char* name, const char* extension)
{
    const auto item = parseLongEntry (entry);
    ASSERT_TRUE (item.has_value()) << entry;
    EXPECT_EQ (item->name, name) << entry;
    EXPECT_EQ (item->extension, extension) << entry;
    EXPECT_EQ (item->thumbnail, nullptr);
}
} // namespace

TEST (LongEntries, NamesAndExtensionsOfFilesAndFolders)
{
    // The name is the rest of the line, so inner double spaces survive, while line breaks and tabs
    // become spaces and trailing blanks go. The last dot splits off the extension; without a dot
    // the whole name lands in the extension, as with README. A folder's name is never split.
    expectItem (fileEntry ("clip.mp4"), "clip", ".mp4");
    expectItem (fileEntry ("my clip.final.mp4"), "my clip.final", ".mp4");
    expectItem (fileEntry ("two  spaces.wav"), "two  spaces", ".wav");
    expectItem (fileEntry ("README"), "", "README");
    expectItem (fileEntry ("archive.tar.gz"), "archive.tar", ".gz");
    expectItem (fileEntry ("say \"hi\".mp4"), "say \"hi\"", ".mp4");
    expectItem (fileEntry ("it\"s.png"), "it\"s", ".png");
    expectItem (fileEntry ("line\nbreak.mp4"), "line break", ".mp4");
    expectItem (fileEntry ("tab\there.mp4"), "tab here", ".mp4");
    expectItem (fileEntry ("trailing.mp4  "), "trailing", ".mp4");
    expectItem (folderEntry ("logos"), "logos", "");
    expectItem (folderEntry ("show.v2"), "show.v2", "");
    expectItem ("-rw-r--r--    1 1000     1000         10 Dec 19  2026 clip (1).mp4", "clip (1)", ".mp4");
}

TEST (LongEntries, EntriesThatNameNoSafeFileAreSkipped)
{
    // Besides steps to a parent and separators of both kinds, names starting with "._" are
    // skipped, and so are lines that end before the name column.
    for (const auto& entry : {folderEntry ("."), folderEntry (".."), fileEntry ("._clip.mp4"), folderEntry ("._x"),
                              fileEntry ("../x"), fileEntry ("a/b"), fileEntry ("..\\evil.mp4"), fileEntry (""),
                              juce::String(), juce::String ("-rw-r--r-- 1 zantor zantor 10 Dec 19"),
                              juce::String ("garbage")})
        EXPECT_FALSE (parseLongEntry (entry).has_value()) << entry;
}

TEST (RemoteNames, PathsFromNamesStayInTheirFolder)
{
    // The folder is expected to end in a slash. A bad name gives an empty path rather than a
    // corrected one.
    EXPECT_EQ (childPath ("/home/z/Default/", "clip.mp4"), "/home/z/Default/clip.mp4");
    for (const auto* bad : {"", ".", "..", "../up", "a/b", "a\\b", "._side"})
        EXPECT_TRUE (childPath ("/home/z/Default/", bad).isEmpty()) << bad;
}

TEST (RemoteNames, TypedNamesLoseSeparatorsAndParentSteps)
{
    // Unlike childPath, this repairs the name: separators and pairs of dots are removed and the
    // rest is joined, so nothing may be left, as with "....".
    EXPECT_EQ (cleanTypedName ("new name"), "new name");
    EXPECT_EQ (cleanTypedName ("../../etc/passwd"), "etcpasswd");
    EXPECT_EQ (cleanTypedName ("a\\b/c"), "abc");
    EXPECT_EQ (cleanTypedName ("...."), "");
    EXPECT_EQ (cleanTypedName ("a..b"), "ab");
}

TEST (RemoteNames, UniqueNamesCountUpPastTheTakenOnes)
{
    // "clip.mp4" and "clip (1).mp4" are taken, so the count reaches 2. Name and extension must
    // both match, case included: "clip.wav", "Clip.mp4" and "song.mp4" are free beside "clip.mp4"
    // and "song.MP4".
    const std::vector<ZantorSftpItem> items{{"clip", ".mp4", nullptr}, {"clip (1)", ".mp4", nullptr}, {"other", ".wav", nullptr}, {"song", ".MP4", nullptr}};
    EXPECT_EQ (makeUniqueRemoteName (items, "clip", ".mp4"), "clip (2).mp4");
    EXPECT_EQ (makeUniqueRemoteName (items, "clip", ".wav"), "clip.wav");
    EXPECT_EQ (makeUniqueRemoteName (items, "song", ".mp4"), "song.mp4");
    EXPECT_EQ (makeUniqueRemoteName (items, "Clip", ".mp4"), "Clip.mp4");
    EXPECT_EQ (makeUniqueRemoteName (items, "new", ""), "new");
}

TEST (RemoteNames, LocalNamesAndExtensions)
{
    // Only a dot after the last separator counts, so a.b and media.d give no extension.
    // Backslashes separate too, and the extension keeps its case.
    EXPECT_EQ (localExtensionOf ("/tmp/a.b/clip.MP4"), ".MP4");
    EXPECT_EQ (localExtensionOf ("/tmp/a.b/noext"), "");
    EXPECT_EQ (localExtensionOf ("C:\\media.d\\noext"), "");
    EXPECT_EQ (localNameOf ("/tmp/a.b/clip.mp4"), "clip.mp4");
    EXPECT_EQ (localNameOf ("C:\\x\\logo.png"), "logo.png");
}
