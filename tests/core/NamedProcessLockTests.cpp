#include "core/ApplicationFolders.h"
#include "core/NamedProcessLock.h"
#include "emulators/LocalPeer.h"

#include "TempDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace
{
/** Sets an environment variable for one test and puts the old value back. */
class ScopedEnvironmentVariable
{
public:
    ScopedEnvironmentVariable (const char* nameToSet, const std::optional<std::string>& value)
        : name (nameToSet)
    {
        if (const char* old = std::getenv (name))
            previous = old;
        if (value.has_value())
            ::setenv (name, value->c_str(), 1);
        else
            ::unsetenv (name);
    }

    ~ScopedEnvironmentVariable()
    {
        if (previous.has_value())
            ::setenv (name, previous->c_str(), 1);
        else
            ::unsetenv (name);
    }

private:
    const char* name;
    std::optional<std::string> previous;
};

/** Waits until another holder has the lock of this name. */
bool waitUntilHeldElsewhere (const juce::String& name, const juce::File& folder)
{
    for (int i = 0; i < 500; ++i)
    {
        NamedProcessLock probe (name, folder);
        if (probe.enter (0))
            probe.exit();
        else if (probe.wasHeldElsewhere())
            return true;
        juce::Thread::sleep (10);
    }
    return false;
}
} // namespace

TEST (NamedProcessLock, TwoHoldersOfOneNameExcludeEachOtherUntilTheFirstGoes)
{
    testing_support::TempDirectory temp;
    auto first = std::make_unique<NamedProcessLock> ("Corvane", temp.dir);
    NamedProcessLock second ("Corvane", temp.dir);

    ASSERT_TRUE (first->enter (0));
    EXPECT_TRUE (first->isLocked());
    EXPECT_FALSE (second.enter (0));
    EXPECT_TRUE (second.wasHeldElsewhere());
    EXPECT_FALSE (second.enter (30)) << "a short wait must end without the lock";

    first.reset();
    EXPECT_TRUE (second.enter (0));
    EXPECT_FALSE (second.wasHeldElsewhere());
    EXPECT_EQ (second.getLockFile(), temp.dir.getChildFile ("Corvane"));
}

TEST (NamedProcessLock, EnteringTwiceCountsUpAndNeedsTwoExits)
{
    testing_support::TempDirectory temp;
    NamedProcessLock lock ("Zeltra", temp.dir);
    NamedProcessLock other ("Zeltra", temp.dir);

    ASSERT_TRUE (lock.enter (0));
    ASSERT_TRUE (lock.enter (-1)) << "a held lock must not wait for itself";
    lock.exit();
    EXPECT_FALSE (other.enter (0));
    lock.exit();
    EXPECT_FALSE (lock.isLocked());
    EXPECT_TRUE (other.enter (0));
}

TEST (NamedProcessLock, NamesThatAreNoFileNameNeverEnterAndAreNotTakenAsHeld)
{
    testing_support::TempDirectory temp;
    for (const char* name : {"", ".", "..", "../Corvane", "a/b"})
    {
        NamedProcessLock lock (name, temp.dir);
        EXPECT_FALSE (lock.enter (0)) << name;
        EXPECT_FALSE (lock.wasHeldElsewhere()) << name;
    }
    EXPECT_FALSE (temp.dir.getParentDirectory().getChildFile ("Corvane").existsAsFile());
}

TEST (NamedProcessLock, ALockHeldByAnotherProcessIsSeenAndFreedWhenThatProcessEnds)
{
    if (!emulators::LocalPeer::isAvailable ("flock"))
        GTEST_SKIP() << "flock (util-linux) is not installed";

    testing_support::TempDirectory temp;
    emulators::LocalPeer holder;
    ASSERT_TRUE (holder.start ({"flock", temp.dir.getChildFile ("Ulbrek").getFullPathName(), "sleep", "60"}));
    ASSERT_TRUE (waitUntilHeldElsewhere ("Ulbrek", temp.dir)) << holder.getOutput();

    holder.stop();
    NamedProcessLock lock ("Ulbrek", temp.dir);
    EXPECT_TRUE (lock.enter (2000)) << "the system must release a lock whose holder is gone";
}

TEST (ProcessLockFolder, PrivateRuntimeFolderIsUsedElseTheSettingsFolder)
{
    testing_support::TempDirectory runtime;
    const auto settingsFolder = getApplicationDataFolder();

    struct Case
    {
        const char* what;
        std::optional<std::string> value;
        juce::File expected;
    };
    const Case cases[] = {
        {"an owned runtime folder", runtime.dir.getFullPathName().toStdString(), runtime.dir},
        {"unset", std::nullopt, settingsFolder},
        {"empty", std::string(), settingsFolder},
        {"relative", std::string ("run/user"), settingsFolder},
        {"missing", runtime.dir.getChildFile ("missing").getFullPathName().toStdString(), settingsFolder},
        {"a folder of another user", std::string ("/"), settingsFolder},
    };

    for (const auto& c : cases)
    {
        ScopedEnvironmentVariable variable ("XDG_RUNTIME_DIR", c.value);
        if (c.value == std::string ("/") && ::geteuid() == 0)
            continue; // root owns "/", so the case says nothing here
        EXPECT_EQ (getProcessLockFolder(), c.expected) << c.what;
    }
}
