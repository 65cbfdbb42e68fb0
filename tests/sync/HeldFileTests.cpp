#include "sync/HeldFile.h"

#include "TempDirectory.h"

#include <gtest/gtest.h>

#include <csignal>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
/** Every file of the folder, hidden ones too, by name. */
juce::StringArray namesIn (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& f : folder.findChildFiles (juce::File::findFiles, false))
        names.add (f.getFileName());
    names.sort (false);
    return names;
}

const HolderOf eachItsOwn = [] (const juce::File& file)
{ return file.getFileName().endsWith (".part") ? file : juce::File(); };
} // namespace

// A file held by this process (through another descriptor) or by another process stays; the
// other process's lock goes with it, and so does the file at the next clean-up.
TEST (HeldFiles, ACleanUpTakesOnlyWhatNoProcessHolds)
{
    testing_support::TempDirectory temp;
    const auto left = temp.dir.getChildFile (".left.part");
    ASSERT_TRUE (left.replaceWithText ("a crash's"));
    const auto ours = HeldFile::create (temp.dir.getChildFile (".ours.part"));
    ASSERT_NE (ours, nullptr);
    EXPECT_EQ (HeldFile::create (ours->getFile()), nullptr) << "made once";
    ASSERT_TRUE (temp.dir.getChildFile ("notes.txt").replaceWithText ("mine"));

    // Another process holds ".theirs.part" until it is killed.
    const auto theirs = temp.dir.getChildFile (".theirs.part");
    ASSERT_TRUE (theirs.replaceWithText ("theirs"));
    int ready[2];
    ASSERT_EQ (::pipe (ready), 0);
    const auto path = theirs.getFullPathName().toStdString();
    const pid_t child = ::fork();
    ASSERT_GE (child, 0);
    if (child == 0)
    {
        const int fd = ::open (path.c_str(), O_RDONLY);
        const char ok = fd >= 0 && ::flock (fd, LOCK_EX) == 0 ? 1 : 0;
        (void)!::write (ready[1], &ok, 1);
        for (;;)
            ::pause();
    }
    ::close (ready[1]);
    char ok = 0;
    ASSERT_EQ (::read (ready[0], &ok, 1), 1);
    ::close (ready[0]);
    ASSERT_EQ (ok, 1);

    EXPECT_EQ (removeUnheldFiles (temp.dir, ".*", eachItsOwn), 1);
    EXPECT_EQ (namesIn (temp.dir), juce::StringArray ({".ours.part", ".theirs.part", "notes.txt"}));

    ::kill (child, SIGKILL);
    int status = 0;
    ::waitpid (child, &status, 0);
    EXPECT_EQ (removeUnheldFiles (temp.dir, ".*", eachItsOwn), 1) << "its holder is gone";
    EXPECT_EQ (namesIn (temp.dir), juce::StringArray ({".ours.part", "notes.txt"}));
}

// A side file goes with its main file's lock: it stays while that is held, and goes once the
// main file is gone.
TEST (HeldFiles, ASideFileFollowsItsMainFilesLock)
{
    testing_support::TempDirectory temp;
    const auto main = HeldFile::create (temp.dir.getChildFile (".take.part"));
    ASSERT_NE (main, nullptr);
    const auto side = temp.dir.getChildFile (".take.side");
    ASSERT_TRUE (side.replaceWithText ("side"));
    const HolderOf byMain = [] (const juce::File& file)
    { return file.getFileName().endsWith (".side") ? file.withFileExtension (".part") : juce::File(); };

    EXPECT_EQ (removeUnheldFiles (temp.dir, ".*", byMain), 0);
    EXPECT_TRUE (side.existsAsFile());
    ASSERT_TRUE (main->getFile().deleteFile());
    EXPECT_EQ (removeUnheldFiles (temp.dir, ".*", byMain), 1);
    EXPECT_FALSE (side.exists());
}
