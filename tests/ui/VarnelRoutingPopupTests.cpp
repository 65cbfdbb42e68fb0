// The routing popup: the list with and without the timecode routings, Apply's show-mode
// bits, Cancel and Escape emitting nothing, the title bar's name, and values outside the
// list shown safely.

#include "MessageLoop.h"
#include "ui/shell/TranslationTable.h"
#include "ui/wireless/VarnelRoutingPopup.h"

#include <gtest/gtest.h>

namespace
{
/** A popup, the count of its apply signals, and a repaint of its title bar to read. */
struct RoutingPopupRig : ::testing::Test
{
    RoutingPopupRig()
    {
        connection = popup->applyRequested.connect ([this]
                                                    { ++applied; });
    }

    ~RoutingPopupRig() override { popup.reset(); }

    /** Opens the popup as the Varnel page does, with the record's values. */
    void open (int routing, bool timecode, uint8_t mask)
    {
        popup->selectedRouting.set ((VarnelRx::RoutingType)routing);
        popup->timecodeAvailable.set (timecode);
        popup->showModeMask.set (mask);
        popup->showAround (nullptr);
        testing_support::deliverPostedMessages();
    }

    VarnelRoutingComponent::Item* itemFor (int routing)
    {
        for (auto& item : content().getItems())
            if (item->routingValue == routing)
                return item.get();
        return nullptr;
    }

    VarnelRoutingComponent& content() { return popup->getContent(); }

    std::unique_ptr<VarnelRoutingPopup> popup = makeVarnelRoutingPopup();
    int applied = 0;
    sigslot::scoped_connection connection;
};
} // namespace

TEST (RoutingTypeNames, NamesAndBits)
{
    const struct
    {
        int routing;
        const char* name;
        uint8_t bit;
    } cases[] = {
        {0, "Split", 0}, {1, "Merged", 0}, {2, "Safety", 0}, {3, "TC 1", 1}, {5, "TC 3", 4}, {7, "TC 5", 16}, {8, "", 0}, {9, "", 0}, {-1, "", 0}, {40, "", 0},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (routingTypeName (c.routing), c.name) << c.routing;
        EXPECT_EQ (showModeBitOf (c.routing), c.bit) << c.routing;
    }
}

TEST_F (RoutingPopupRig, TheListWithAndWithoutTimecode)
{
    open (1, false, 0);
    EXPECT_EQ (popup->getContentComponent()->getWidth(), 778);
    EXPECT_EQ (popup->getHeight(), 422 + 50);
    std::vector<juce::String> shown;
    for (auto& item : content().getItems())
        if (item->isVisible())
            shown.push_back (item->getButtonText());
    EXPECT_EQ (shown, (std::vector<juce::String>{"Merged", "Split", "Safety"}));
    EXPECT_EQ (itemFor (1)->getY(), 0) << "Merged first, at the top";
    EXPECT_FALSE (content().getShowModeToggle().isVisible());

    popup->timecodeAvailable.set (true);
    shown.clear();
    for (auto& item : content().getItems())
        if (item->isVisible())
            shown.push_back (item->getButtonText());
    EXPECT_EQ (shown, (std::vector<juce::String>{"Merged", "Split", "Safety", "Timecode 1", "Timecode 2", "Timecode 3", "Timecode 4", "Timecode 5"}));

    itemFor (4)->triggerClick();
    testing_support::deliverPostedMessages();
    EXPECT_EQ ((int)popup->selectedRouting.get(), 4);
    EXPECT_TRUE (content().getShowModeToggle().isVisible());
    EXPECT_TRUE (content().getDescription().startsWith ("Merged audio is output to the left (L) and right (R) output of the TRRS for use with a headset. The headset"));
    EXPECT_EQ (applied, 0) << "choosing is no apply";
}

TEST_F (RoutingPopupRig, ApplysShowModeBits)
{
    const struct
    {
        const char* what;
        int routing;
        uint8_t mask;
        int clicksOnSwitch;
        uint8_t after;
    } cases[] = {
        {"TC 2 untouched sets its bit", 4, 0, 0, 2},
        {"TC 2 switched off stays off", 4, 2, 1, 0},
        {"TC 2 switched on and off again stays as switched", 4, 0, 2, 0},
        {"Merged sets no bit", 1, 5, 0, 5},
        {"TC 5 keeps the others", 7, 1, 0, 17},
    };
    for (const auto& c : cases)
    {
        applied = 0;
        open (3, true, c.mask);
        itemFor (c.routing)->triggerClick();
        for (int i = 0; i < c.clicksOnSwitch; ++i)
            content().getShowModeToggle().triggerClick();
        testing_support::deliverPostedMessages();
        content().getApplyButton().triggerClick();
        testing_support::deliverPostedMessages();
        EXPECT_EQ (popup->showModeMask.get(), c.after) << c.what;
        EXPECT_EQ (applied, 1) << c.what;
        EXPECT_FALSE (popup->isOnDesktop()) << c.what;
    }

    // A routing change after a click on the switch: Apply sets the new routing's bit.
    open (3, true, 0);
    itemFor (3)->triggerClick();
    testing_support::deliverPostedMessages();
    content().getShowModeToggle().triggerClick();
    testing_support::deliverPostedMessages();
    ASSERT_EQ (popup->showModeMask.get(), 1);
    itemFor (5)->triggerClick();
    testing_support::deliverPostedMessages();
    content().getApplyButton().triggerClick();
    testing_support::deliverPostedMessages();
    EXPECT_EQ (popup->showModeMask.get(), 1 | 4);
}

TEST_F (RoutingPopupRig, CancelEscapeAndTheCloseButtonEmitNothing)
{
    open (1, true, 0);
    itemFor (0)->triggerClick();
    content().getCancelButton().triggerClick();
    testing_support::deliverPostedMessages();
    EXPECT_EQ (applied, 0);
    EXPECT_FALSE (popup->isOnDesktop());

    open (1, true, 0);
    EXPECT_TRUE (static_cast<juce::Component&> (*popup).keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (applied, 0);
    EXPECT_TRUE (popup->isOnDesktop()) << "Escape only hides";
    EXPECT_FALSE (popup->isVisible());
    popup->showAround (nullptr);
    EXPECT_TRUE (popup->isVisible());

    int closed = 0;
    auto c = popup->closeRequested.connect ([&closed]
                                            { ++closed; });
    popup->closeButtonPressed();
    EXPECT_EQ (closed, 1);
    EXPECT_EQ (applied, 0);
}

TEST_F (RoutingPopupRig, TitleNamesTheRoutingAndUnknownValuesShowSafely)
{
    juce::LocalisedStrings::setCurrentMappings (makeTranslationTable().release());
    const struct
    {
        int routing;
        const char* title;
    } titles[] = {{0, "Split"}, {1, "Merged"}, {2, "Safety"}, {3, "Timecode 1"}, {6, "Timecode 4"}, {7, "Timecode 5"}, {9, ""}};
    for (const auto& t : titles)
    {
        popup->selectedRouting.set ((VarnelRx::RoutingType)t.routing);
        EXPECT_EQ (popup->getTitleText(), t.title) << t.routing;
    }

    open (9, true, 0xff);
    EXPECT_FALSE (content().getShowModeToggle().isVisible()) << "no switch for a routing the list does not hold";
    for (auto& item : content().getItems())
        EXPECT_NE (item->routingValue, 9);
    EXPECT_FALSE (content().hasIllustration());
    content().getApplyButton().triggerClick();
    testing_support::deliverPostedMessages();
    EXPECT_EQ (popup->showModeMask.get(), 0xff) << "no bit is set for routing 9";
    content().createComponentSnapshot (content().getLocalBounds()); // paints without failing
    juce::LocalisedStrings::setCurrentMappings (nullptr);
}
