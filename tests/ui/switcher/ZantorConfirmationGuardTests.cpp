// A prompt's answer acts only on the switcher (and item) it asked about: the cases where the
// page, its followed key, the switcher's slot or the item changed before the answer.

#include "SessionTestFixture.h"
#include "ZantorSessionRig.h"

#include "switcher/ZantorDevices.h"
#include "switcher/ZantorInfo.h"
#include "sync/Property.h"
#include "ui/switcher/ZantorConfirmationGuard.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// The page and the guard are held by pointer so that a test can destroy either one between the
// prompt and its answer. `runs` and `actedOn` record whether an action ran and on which model.
struct ConfirmationGuardFixture : SessionFixture
{
    std::unique_ptr<switcher_testing::ZantorSessionRig> rig;
    Property_Base<BaseSessionInfo::UID> followed;
    std::unique_ptr<juce::Component> page = std::make_unique<juce::Component>();
    std::unique_ptr<ZantorConfirmationGuard> guard;
    int item = 2;
    ZantorInfo* actedOn = nullptr;
    int runs = 0;

    void SetUp() override
    {
        SessionFixture::SetUp();
        rig = std::make_unique<switcher_testing::ZantorSessionRig> (*session);
        ASSERT_TRUE (rig->isReady());
        followed.set (rig->key);
        // The guard gets a function, not a key, so it can ask again for the followed key when the
        // answer comes.
        guard = std::make_unique<ZantorConfirmationGuard> (*page, *session, [this]
                                                           { return followed.get(); });
    }

    void TearDown() override
    {
        // The guard was built on the page and the session, so it goes first. A test may already
        // have dropped either one, and resetting an empty pointer does nothing.
        guard.reset();
        page.reset();
        rig.reset();
        SessionFixture::TearDown();
    }

    ZantorConfirmationGuard::Action record()
    {
        return [this] (ZantorInfo& model)
        {
            actedOn = &model;
            ++runs;
        };
    }

    ZantorConfirmationGuard::ItemSource currentItem()
    {
        return [this]
        { return item; };
    }
};

TEST_F (ConfirmationGuardFixture, AnUnchangedPromptActsOnTheModelLookedUpAgain)
{
    auto answer = guard->guard (record(), currentItem());
    answer();
    EXPECT_EQ (runs, 1);
    // The action is handed the model the session currently holds for the key.
    EXPECT_EQ (actedOn, &session->getZantorInfo (rig->key));
}

TEST_F (ConfirmationGuardFixture, AChangeBeforeTheAnswerMeansTheAnswerDoesNothing)
{
    struct Case
    {
        const char* what;
        std::function<void (ConfirmationGuardFixture&)> change;
    };
    const Case cases[] = {
        {"the page follows no switcher", [] (ConfirmationGuardFixture& f)
         { f.followed.set (emptySessionKey); }},
        {"the page follows another key",
         [] (ConfirmationGuardFixture& f)
         { f.followed.set (BaseSessionInfo::UID{f.rig->key.id + 1, f.rig->key.deviceClass}); }},
        {"the item changed", [] (ConfirmationGuardFixture& f)
         { f.item = 3; }},
        {"the page is gone", [] (ConfirmationGuardFixture& f)
         { f.page.reset(); }},
        {"the guard and the page are gone",
         [] (ConfirmationGuardFixture& f)
         {
             // The answer outlives the guard that made it, so it must stay callable with nothing
             // left behind it.
             f.guard.reset();
             f.page.reset();
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Earlier cases may have destroyed the page or the guard or changed the key and the item,
        // so everything is set up afresh.
        page = std::make_unique<juce::Component>();
        guard = std::make_unique<ZantorConfirmationGuard> (*page, *session, [this]
                                                           { return followed.get(); });
        followed.set (rig->key);
        item = 2;
        runs = 0;
        auto answer = guard->guard (record(), currentItem());
        c.change (*this);
        answer();
        EXPECT_EQ (runs, 0);
    }
}

TEST_F (ConfirmationGuardFixture, ASwitcherThatLeftGetsNothingEvenUnderTheSameKey)
{
    // No item source is passed, so only the switcher is checked. `followed` still holds the same
    // key after the switcher leaves, and comparing keys alone would let this answer through.
    auto answer = guard->guard (record());
    ASSERT_TRUE (rig->leave());
    answer();
    EXPECT_EQ (runs, 0);
}

TEST_F (ConfirmationGuardFixture, AnAlertActsOnContinueOnly)
{
    auto answer = guard->onContinue (record());
    // Button 0 does nothing and does not use up the answer: the same object still acts on 1.
    answer (0);
    EXPECT_EQ (runs, 0);
    answer (1);
    EXPECT_EQ (runs, 1);
}

// The key is taken when the prompt opens. Following a switcher afterwards does not bring the
// prompt to life.
TEST_F (ConfirmationGuardFixture, APromptOpenedWithoutASwitcherNeverActs)
{
    followed.set (emptySessionKey);
    auto answer = guard->guard (record());
    followed.set (rig->key);
    answer();
    EXPECT_EQ (runs, 0);
}
} // namespace
