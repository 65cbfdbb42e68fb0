/*
 * Checks how a RecordBinding attaches to the record a key selects and lets go of it on a new key,
 * a clear, a stop or its own destruction. TwoChannels supplies a console-backed source and a plain
 * name for each key value. Tests change either one, let settle() carry console changes through the
 * link, and compare logs or values with what should have arrived. Keys 0 and 1 are array indices,
 * while the console numbers the same channels 1 and 2, so setOnConsole (1, 5) is seen by a page as
 * a change at key 0.
 */
#include "MessageLoop.h"
#include "emulators/ConsoleEmulator.h"
#include "emulators/EmulatedSyncLink.h"
#include "sync/Property.h"
#include "sync/SyncMultiClient.h"
#include "sync/SyncProperty.h"
#include "ui/common/RecordBinding.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace
{
/** Two channels of one emulated console mirrored over an in-memory link, each with the
    console's channel source (a view that takes listeners) and a name held beside it (a
    property with a signal), and the key that says which channel a page shows. */
struct TwoChannels
{
    TwoChannels()
    {
        // The client has to know the link before it connects; settling here means that what
        // connecting sets off is handled before a test body starts.
        client.addConnection (link);
        link->connect();
        settle();
    }

    void settle()
    {
        // The order is a change's own route: the link hands over its messages, the client works
        // through them, then the message loop delivers what was posted on the way. Dispatching the
        // client first would miss this round's messages.
        link->deliverPending();
        client.dispatchPendingMessages();
        testing_support::deliverPostedMessages();
    }

    /** Changes a channel's source on the console's side, as the device would. */
    void setOnConsole (int channel, int value)
    {
        console->findNode ({"CHANNEL"}, channel).setProperty ("channelInputSource", value, nullptr);
        settle();
    }

    /** Returns the messages the client sent to the console besides asking for its state. */
    int writesToConsole() const
    {
        // Counts from the opening of the link, as nothing here empties the sent list, so an
        // expected 0 covers the whole test and not just its last step.
        int n = 0;
        for (const auto& m : link->sent)
            if (!isFullStateRequestBlock (m))
                ++n;
        return n;
    }

    // The order of these members matters: the link is opened from the console and each source is
    // built on the client, so both must come first. Destruction runs backwards, so the sources go
    // while the client still exists.
    std::unique_ptr<emulators::ConsoleEmulator> console = emulators::ConsoleEmulator::fromFixture();
    SyncMultiClient client;
    std::shared_ptr<emulators::EmulatedSyncLink> link = console->openLink();
    std::array<std::unique_ptr<SyncProperty<int>>, 2> source{
        std::make_unique<SyncProperty<int>> (client, 1, SyncNodePath{"CHANNEL"}, "channelInputSource", 0),
        std::make_unique<SyncProperty<int>> (client, 2, SyncNodePath{"CHANNEL"}, "channelInputSource", 0)};
    std::array<Property_Base<juce::String>, 2> name{juce::String ("one"), juce::String ("two")};
    Property_Base<int> key{0};
};

/** A page that follows the key: it listens to the shown channel's source, follows its name
    and logs everything it is told, tagged with the channel it is bound to. */
struct FollowingPage : SyncPropertyBase<int>::Listener
{
    explicit FollowingPage (TwoChannels& c)
        : channels (c)
    {
        // The callback runs at once with the present key, then again on a change. It only
        // attaches; leaving the earlier record is the binding's part. listen() gives no first
        // notice, while followAndShow() passes on the current value, so a new page logs "0:one"
        // and nothing of its source.
        binding.followKey (channels.key, [this] (int k)
                           {
                               boundTo = k;
                               binding.listen (*channels.source[(size_t)k], *this);
                               // The key is captured by value, so a call still coming from an
                               // earlier channel would carry that channel's number into the log.
                               binding.followAndShow (channels.name[(size_t)k], [this, k] (const juce::String& n)
                                                      { log.push_back (juce::String (k) + ":" + n); }); });
    }

    void syncPropertyChanged (SyncPropertyBase<int>& p) override
    {
        // The tag comes from the property's address, not from boundTo, so a notice from a channel
        // already left would show up under its own number.
        log.push_back (juce::String (&p == channels.source[0].get() ? 0 : 1) + ":source " + juce::String (p.get()));
    }

    TwoChannels& channels;
    std::vector<juce::String> log;
    int boundTo = -1;
    // Declared last so that it is destroyed first, while the log and the listener it refers to are
    // still whole.
    RecordBinding binding;
};

using Log = std::vector<juce::String>;
} // namespace

TEST (RecordBinding, ANewKeyLeavesTheEarlierDeviceWhole)
{
    TwoChannels c;
    FollowingPage page (c);
    c.setOnConsole (1, 5);
    c.name[0].set ("first");

    c.key.set (1);
    // Console channel 1 is index 0, the record just left, so neither the 6 nor "gone" may appear
    // in the log.
    c.setOnConsole (1, 6);
    c.name[0].set ("gone");
    c.setOnConsole (2, 7);
    c.name[1].set ("second");

    EXPECT_EQ (page.log, (Log{"0:one", "0:source 5", "0:first", "1:two", "1:source 7", "1:second"}))
        << "after the rebinding nothing of the first channel reaches the page, and the new one shows at once";
    EXPECT_EQ (page.binding.size(), 2u) << "one registration and one connection: the first channel's are gone";
    EXPECT_FALSE (page.binding.isListeningTo (c.source[0].get()));
    EXPECT_TRUE (page.binding.isListeningTo (c.source[1].get()));

    c.key.set (0);
    c.setOnConsole (2, 8);
    c.setOnConsole (1, 9);
    EXPECT_EQ (page.log.back(), "0:source 9") << "back on the first channel, the second one is left";
    EXPECT_EQ (page.binding.size(), 2u) << "rebinding many times never piles up connections";
}

TEST (RecordBinding, DestructionLeavesTheKeyAndEveryRecord)
{
    struct LoggingListener : SyncPropertyBase<int>::Listener
    {
        Log log;
        void syncPropertyChanged (SyncPropertyBase<int>& p) override { log.push_back ("source " + juce::String (p.get())); }
    };

    TwoChannels c;
    LoggingListener listener;
    int binds = 0;
    // The binding must exist before followKey is called, because the callback runs during that
    // call and reaches the binding through this pointer.
    auto binding = std::make_unique<RecordBinding>();
    binding->followKey (c.key, [&] (int k)
                        {
                            ++binds;
                            binding->listen (*c.source[(size_t)k], listener);
                            // Unlike followAndShow(), follow() reports later changes only, so
                            // "one" is not in the expected log.
                            binding->follow (c.name[(size_t)k], [&] (const juce::String& n)
                                             { listener.log.push_back (n); }); });
    // This one notice shows that the listener really was attached; without it, a log that stays
    // unchanged after the destruction would prove nothing.
    c.setOnConsole (1, 3);
    binding.reset();

    c.key.set (1);
    c.setOnConsole (1, 4);
    c.setOnConsole (2, 5);
    c.name[0].set ("after");
    c.name[1].set ("after");

    EXPECT_EQ (binds, 1) << "a key change after destruction binds nothing";
    EXPECT_EQ (listener.log, (Log{"source 3"})) << "no view or property still reaches the listener";
}

TEST (RecordBinding, AViewThatGoesFirstIsLeftBeforeItGoes)
{
    TwoChannels c;
    FollowingPage page (c);
    // The binding holds a registration on source[0], so it lets go while that object still exists;
    // the reset comes after.
    page.binding.clear();
    c.source[0].reset();
    c.setOnConsole (1, 4);
    EXPECT_EQ (page.binding.size(), 0u);
    EXPECT_TRUE (page.binding.followsKey()) << "clearing drops the binding, not the key it follows";

    // The key moves to 1 and not back to 0, as source[0] is null by now and the page's callback
    // would dereference it.
    c.key.set (1);
    c.setOnConsole (2, 6);
    EXPECT_EQ (page.log.back(), "1:source 6") << "the next key binds again";
}

TEST (RecordBinding, APageThatIsNotShowingFollowsNothing)
{
    TwoChannels c;
    std::vector<int> bound;
    Log shown;
    RecordBinding binding;
    const auto bindTo = [&] (int k)
    {
        // The hidden key -1 is recorded but must not be used as an index: cast to size_t it would
        // become a huge number far outside the array.
        bound.push_back (k);
        if (k >= 0)
            binding.follow (c.name[(size_t)k], [&shown] (const juce::String& n)
                            { shown.push_back (n); });
    };

    binding.followKeyWhile (true, c.key, -1, bindTo);
    c.key.set (1);
    binding.followKeyWhile (false, c.key, -1, bindTo);
    // The key moves while the page is hidden, so the value to bind on showing again, 0, differs
    // from the last one bound, 1. A remembered key would fail the check below.
    c.key.set (0);
    c.name[0].set ("hidden");
    c.name[1].set ("hidden");

    EXPECT_EQ (bound, (std::vector<int>{0, 1, -1})) << "hiding binds once to nothing, and key changes while hidden bind nothing";
    EXPECT_TRUE (shown.empty());
    EXPECT_FALSE (binding.followsKey());

    binding.followKeyWhile (true, c.key, -1, bindTo);
    c.name[0].set ("shown");
    EXPECT_EQ (bound.back(), 0) << "showing again binds to the key's current value";
    // The name already held "hidden" when the page came back; follow() does not report a value
    // that was there before.
    EXPECT_EQ (shown, (Log{"shown"}));
}

TEST (RecordBinding, APageDestroyedByANoticeHearsNoMoreOfIt)
{
    // A slot may close the page that holds the binding (a device that goes, a dialog that
    // closes): the notice must not reach the page's other slots or listeners. Whichever is
    // told first closes the page (listener lists and signals have their own orders), and
    // the other one counts a notice that came too late.
    std::unique_ptr<RecordBinding> page;
    int late = 0;
    const auto closeOrCount = [&]
    {
        // The reset destroys the binding in the middle of a notice it is passing on. unique_ptr
        // clears its pointer before deleting, so a notice arriving during or after the destruction
        // finds null and is counted.
        if (page != nullptr)
            page.reset();
        else
            ++late;
    };
    struct Listener : SyncPropertyBase<int>::Listener
    {
        std::function<void()> told;
        void syncPropertyChanged (SyncPropertyBase<int>&) override { told(); }
    };

    TwoChannels c;
    Listener first, second;
    first.told = second.told = closeOrCount;

    page = std::make_unique<RecordBinding>();
    page->follow (c.name[0], [&] (const juce::String&)
                  { closeOrCount(); });
    page->follow (c.name[0], [&] (const juce::String&)
                  { closeOrCount(); });
    c.name[0].set ("closing");
    EXPECT_EQ (page, nullptr);
    EXPECT_EQ (late, 0) << "the second slot is not called once the first one closed the page";

    // The count is not set back between the two halves, so each check of it also covers the steps
    // before.
    page = std::make_unique<RecordBinding>();
    page->listen (*c.source[0], first);
    page->listen (*c.source[0], second);
    c.setOnConsole (1, 2);
    EXPECT_EQ (page, nullptr);
    EXPECT_EQ (late, 0) << "the second listener is not told once the first one closed the page";

    c.setOnConsole (1, 3);
    c.name[0].set ("later");
    EXPECT_EQ (late, 0) << "nothing of a closed page is told again";
}

TEST (RecordBinding, BindingAndRebindingWriteNothingToTheDevice)
{
    TwoChannels c;
    auto page = std::make_unique<FollowingPage> (c);
    c.key.set (1);
    c.key.set (0);
    // The key given for hiding is 0 here, a real index, but the empty callback attaches nothing.
    page->binding.followKeyWhile (false, c.key, 0, [] (int) {});
    page->binding.followKeyWhile (true, c.key, 0, [&] (int k)
                                  { page->binding.listen (*c.source[(size_t)k], *page); });
    page.reset();
    // Settling once more gives a write that might still be queued the chance to reach the link
    // before the count.
    c.settle();

    EXPECT_EQ (c.writesToConsole(), 0) << "the console received nothing but the request for its state";
    EXPECT_EQ (c.name[0].get(), "one");
    EXPECT_EQ (c.name[1].get(), "two");
}

TEST (RecordBinding, AnEarlyLeaveLetsGoWhileTheKeyStillNamesTheEarlierDevice)
{
    TwoChannels c;
    Log log;
    RecordBinding binding;
    binding.followKeyLeaving (
        c.key,
        [&]
        {
            // The size is logged to show that the binding is already empty here, which is why
            // setting the name to "reset" below adds no "0:reset" entry.
            log.push_back ("leave " + juce::String (c.key.get()) + " holding " + juce::String ((int)binding.size()));
            c.name[(size_t)c.key.get()].set ("reset");
        },
        [&] (int k)
        {
            // The argument and the key's own value are logged side by side: a call made before the
            // key held its new value would read "bind 1 at 0".
            log.push_back ("bind " + juce::String (k) + " at " + juce::String (c.key.get()));
            binding.follow (c.name[(size_t)k], [&log, k] (const juce::String& n)
                            { log.push_back (juce::String (k) + ":" + n); });
        });

    c.key.set (1);
    c.name[0].set ("gone");
    c.name[1].set ("second");

    EXPECT_EQ (log, (Log{"bind 0 at 0", "leave 0 holding 0", "bind 1 at 1", "1:second"}))
        << "the earlier device is left whole before the page undoes anything on it, while the key still names it; "
           "what the page undoes there is not shown, and the next one binds once the key holds it";
    // The connection to the key itself is not part of the size: one follow() gives 1, as one
    // listen() and one follow gave 2 for the page above.
    EXPECT_EQ (binding.size(), 1u);

    binding.stopFollowing();
    c.key.set (0);
    EXPECT_EQ (log.size(), 4u) << "once stopped, neither leaving nor binding is called";
    EXPECT_FALSE (binding.followsKey());
}

TEST (RecordBinding, AnEarlyLeaveFollowsOnlyLaterKeysWhenAskedTo)
{
    TwoChannels c;
    std::vector<int> bound;
    int leaves = 0;
    auto binding = std::make_unique<RecordBinding>();
    binding->followKeyChangesLeaving (
        c.key, [&]
        { ++leaves; },
        [&] (int k)
        { bound.push_back (k); });
    EXPECT_TRUE (bound.empty()) << "until the key changes, the page shows what it was built with";

    c.key.set (1);
    // forceSet() announces the 1 again although the value is unchanged. With the set() before it,
    // that makes two leaves and two binds; the change to 0 comes after the destruction and adds
    // none.
    c.key.forceSet (1);
    binding.reset();
    c.key.set (0);

    EXPECT_EQ (bound, (std::vector<int>{1, 1})) << "a repeated key binds again, once";
    EXPECT_EQ (leaves, 2) << "and is left once before; after destruction nothing is called";
}

TEST (RecordBinding, ALinkLastsAsLongAsTheBinding)
{
    struct Case
    {
        const char* name;
        // The record comes first and the editor second. The order counts, because on linking the
        // second takes the value of the first.
        std::function<void (RecordBinding&, Property_Base<juce::String>&, Property_Base<juce::String>&)> link;
    };
    // linkWith() lends the callback a connection list to fill, so a link made by linkProperty()
    // has to pass the same checks as one made by link().
    const std::vector<Case> cases{
        {"link", [] (RecordBinding& b, Property_Base<juce::String>& s, Property_Base<juce::String>& m)
         { b.link (s, m); }},
        {"linkWith", [] (RecordBinding& b, Property_Base<juce::String>& s, Property_Base<juce::String>& m)
         { b.linkWith ([&] (auto* connections)
                       { linkProperty (s, m, connections); }); }},
    };

    for (const auto& test : cases)
    {
        SCOPED_TRACE (test.name);
        TwoChannels c;
        // Declared before the binding, so the binding and its link go while the editor still
        // exists.
        Property_Base<juce::String> editor{juce::String()};
        RecordBinding binding;
        binding.followKey (c.key, [&] (int k)
                           { test.link (binding, c.name[(size_t)k], editor); });
        EXPECT_EQ (editor.get(), "one") << "the editor takes the shown record's value";
        editor.set ("typed");
        EXPECT_EQ (c.name[0].get(), "typed") << "and what is typed reaches the record";

        c.key.set (1);
        EXPECT_EQ (editor.get(), "two");
        editor.set ("again");
        // Set after the editor, so a link left on the earlier record would carry "elsewhere" into
        // the editor and on to name[1].
        c.name[0].set ("elsewhere");
        EXPECT_EQ (c.name[0].get(), "elsewhere") << "the earlier record is no longer linked";
        EXPECT_EQ (c.name[1].get(), "again");
        EXPECT_EQ (editor.get(), "again");

        // Unlike clear(), which keeps following the key, this drops the key and the current link
        // together.
        binding.stopFollowing();
        editor.set ("after");
        c.name[1].set ("left");
        EXPECT_EQ (c.name[1].get(), "left");
        EXPECT_EQ (editor.get(), "after") << "dropping the binding drops the link both ways";
    }
}
