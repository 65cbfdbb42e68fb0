#include "switcher/ZantorShow.h"

#include "support/TempDirectory.h"
#include "support/TestFileWriter.h"
#include "sync/RetiredThreads.h"

#include <gtest/gtest.h>

namespace
{
// A show that goes while its saver is held inside a write (a drive that stalls) does not
// wait for it: the saver is let go, finishes that one file whole and writes nothing queued.
TEST (ZantorShowSaver, AShowGoingWhileItsSaverIsHeldReturnsAndTheSaverEndsLater)
{
    ASSERT_TRUE (RetiredThreads::shared().waitUntilEmpty (10000)) << "what an earlier test let go has ended";
    testing_support::TempDirectory temp;
    const auto held = temp.dir.getChildFile ("held.zantorx");
    const auto queued = temp.dir.getChildFile ("queued.zantorx");
    const juce::String text ("<ZantorShow name=\"held\"/>");

    // The writer outlives the saver it is lent to: it is waited for below.
    juce::WaitableEvent entered{true}, released{true};
    testing_support::FailingFileWriter writer;
    writer.failWrite = [&] (const juce::File&)
    {
        entered.signal();
        released.wait (30000);
        return false;
    };

    auto show = std::make_unique<ZantorShow> (writer);
    show->saveText (held.getFullPathName(), text);
    EXPECT_TRUE (entered.wait (5000)) << "the saver is inside the write";
    show->saveText (queued.getFullPathName(), "<ZantorShow name=\"queued\"/>");

    const auto start = juce::Time::getMillisecondCounter();
    show.reset();
    EXPECT_LT (juce::Time::getMillisecondCounter() - start, 4000u);
    EXPECT_EQ (RetiredThreads::shared().heldCount(), 1u) << "the saver is let go, not freed under its feet";
    EXPECT_FALSE (held.exists()) << "nothing under the file's own name before the write has ended";

    released.signal();
    EXPECT_TRUE (RetiredThreads::shared().waitUntilEmpty (5000));
    const auto written = juce::parseXML (held);
    EXPECT_TRUE (written != nullptr && written->getStringAttribute ("name") == "held") << "the write in progress ends whole";
    EXPECT_FALSE (juce::File (held.getFullPathName() + "~").exists());
    EXPECT_FALSE (queued.exists()) << "what was queued is dropped";
}
} // namespace
