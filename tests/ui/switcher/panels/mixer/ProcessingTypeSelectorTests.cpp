/*
 * Checks the processing type selector: the names of the types, the popup it opens, the row items
 * with their on marks, and the closed control as painted. The fixture binds a selector to a
 * selected type and answers its popups through a probe, while a connection logs changes of the
 * selection. Answers are posted when the popup opens, so choose pumps the messages before a test
 * looks at the result. Painted parts are found by searching areas of a rendered image for the text
 * colour.
 */
#include "ui/switcher/panels/mixer/ProcessingTypeSelector.h"

#include "../../ZantorPopupsProbe.h"
#include "MessageLoop.h"
#include "RenderProbe.h"

#include <gtest/gtest.h>

#include <vector>

using testing_support::argbText;
using testing_support::coloursClose;
using testing_support::pixelAt;
using testing_support::renderComponent;
using testing_support::runMessageLoopUntil;

namespace processing_type_selector_tests
{
// selected is declared before selector, which is given it, and watch comes last, so logging stops
// before the vector it writes to is destroyed.
struct TypeSelectorFixture : ::testing::Test
{
    juce::Component host;
    switcher_testing::ZantorPopupsProbe popups{host};
    Property_Base<SonvarProcessingType> selected{noProcessing};
    ProcessingTypeSelector selector{selected};
    std::vector<int> selections;
    sigslot::scoped_connection watch = selected.changed.connect ([this] (SonvarProcessingType t)
                                                                 { selections.push_back ((int)t); });

    TypeSelectorFixture() { selector.setSize (262, 29); }

    /** Opens the popup, answered with `answer`, and waits for the answer to arrive. */
    void choose (int answer)
    {
        popups.answerWith = answer;
        // Comparing with the count from before lets a test call choose several times and still
        // prove that this press opened exactly one popup.
        const auto before = popups.menus.size();
        const auto now = juce::Time::getCurrentTime();
        selector.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {5.0f, 5.0f}, juce::ModifierKeys::leftButtonModifier, 1.0f,
                                              0.0f, 0.0f, 0.0f, 0.0f, &selector, &selector, now, {5.0f, 5.0f}, now, 1, false));
        ASSERT_EQ (popups.menus.size(), before + 1);
        // The menu's answer was posted as it opened.
        ASSERT_TRUE (testing_support::deliverPostedMessages());
    }

    /** True when any pixel of `area` of the image has the selector's text colour. */
    static bool anyTextColourIn (const juce::Image& image, juce::Rectangle<int> area)
    {
        // Bottom and right are exclusive. The tolerance of 40 lets slightly blended pixels of thin
        // strokes and letters count as text colour.
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (coloursClose (pixelAt (image, x, y), juce::Colour (0xFFC3D652), 40))
                    return true;
        return false;
    }
};
} // namespace processing_type_selector_tests

using namespace processing_type_selector_tests;

TEST (ProcessingTypeNames, TheSevenProcessorsAreNamedAndOtherTypesAreNot)
{
    // The position in the array is the type's value, so the order matters: 3 is COMPRESSOR.
    const char* expected[] = {"HIGH PASS FILTER", "DE-ESSER", "NOISE GATE", "COMPRESSOR", "3-BAND EQ", "EXCITER", "PANNING"};
    for (int t = 0; t <= 6; ++t)
        EXPECT_EQ (processingTypeName (t), expected[t]) << t;
    // -1 and 7 border the named range 0 to 6. The processing panel also has tiles of types 8, 9
    // and 10, which get no name here either.
    for (int t : {-1, 7, 8, 9, 10, 11, 99})
        EXPECT_EQ (processingTypeName (t), "") << t;
}

TEST_F (TypeSelectorFixture, ThePopupListsTheOfferedTypesInOrderAndAChoiceSelects)
{
    // Three types with gaps between them show that a row's id is the type plus one and not its
    // position: COMPRESSOR is the second row but has id 4.
    selector.types.set ({noiseGateProcessing, compressorProcessing, exciterProcessing});
    choose (4);

    const auto& items = popups.menus.back();
    ASSERT_EQ (items.size(), 3u);
    const std::vector<std::pair<int, const char*>> expected{{3, "NOISE GATE"}, {4, "COMPRESSOR"}, {6, "EXCITER"}};
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ (items[i].id, expected[i].first);
        EXPECT_EQ (items[i].text, expected[i].second);
    }
    EXPECT_EQ (popups.menuOptions.back().getMinimumWidth(), 262);
    EXPECT_EQ (popups.menuOptions.back().getTargetComponent(), &selector);

    // Id 4 becomes type 3, logged once.
    EXPECT_EQ (selections, (std::vector<int>{3}));
    EXPECT_TRUE (selector.getItem (compressorProcessing)->isSelected.get());
    EXPECT_FALSE (selector.getItem (noiseGateProcessing)->isSelected.get());
}

TEST_F (TypeSelectorFixture, TheEditedTypeOrADismissalChangesNothing)
{
    selector.types.set ({highPassProcessing, deesserProcessing});
    selected.set (deesserProcessing);
    // Drops the entry made by the set above, so that anything logged later comes from the popup.
    selections.clear();

    // DE-ESSER is type 1 and therefore id 2. Choosing the current type again must not signal a
    // change.
    choose (2); // DE-ESSER again
    choose (0);
    EXPECT_TRUE (selections.empty());
    EXPECT_EQ (selected.get(), deesserProcessing);
}

TEST_F (TypeSelectorFixture, TheRowsFollowTheOnMaskWhileThePopupIsOpen)
{
    selector.types.set ({compressorProcessing});
    auto* row = selector.getItem (compressorProcessing);
    ASSERT_NE (row, nullptr);
    row->setSize (258, 30);
    // The rightmost 50 pixels of the 258 wide row, from x = 208, which keeps the name on the left
    // out of the search.
    const juce::Rectangle<int> markArea (208, 0, 50, 30);

    auto markColour = [&]
    {
        // The brightest pixel of the mark area: the mark's own colour, blended over black.
        const auto image = renderComponent (*row);
        juce::Colour best (0xFF000000);
        for (int y = markArea.getY(); y < markArea.getBottom(); ++y)
            for (int x = markArea.getX(); x < markArea.getRight(); ++x)
                if (pixelAt (image, x, y).getBrightness() > best.getBrightness())
                    best = pixelAt (image, x, y);
        return best;
    };

    EXPECT_FALSE (row->isOn.get());
    const auto off = markColour();
    // The bit number is the type's value: the compressor is 3, so the mask is 8 and the noise
    // gate's bit 2 stays clear.
    selector.onMask.set ((uint8_t)(1u << compressorProcessing));
    EXPECT_TRUE (row->isOn.get());
    EXPECT_FALSE (selector.getItem (noiseGateProcessing)->isOn.get());
    const auto on = markColour();

    // OFF is drawn at half alpha: about half as bright as ON.
    EXPECT_TRUE (coloursClose (on, juce::Colour (0xFFC3D652), 40)) << argbText (on);
    // The limit of 0.7 lies between the expected half and full brightness, which leaves room for
    // blending.
    EXPECT_LT (off.getBrightness(), on.getBrightness() * 0.7f) << argbText (off) << " vs " << argbText (on);
}

TEST_F (TypeSelectorFixture, NothingSelectedShowsOnlyTheArrow)
{
    // The text area ends at x = 222 and the arrow starts at 231, so the arrow's pixels cannot pass
    // for text.
    const juce::Rectangle<int> textArea (42, 0, 180, 29);
    const juce::Rectangle<int> arrowArea (231, 10, 13, 9);

    auto image = renderComponent (selector);
    EXPECT_FALSE (anyTextColourIn (image, textArea));
    EXPECT_TRUE (anyTextColourIn (image, arrowArea));

    // The counterpart: with a type selected the same area does hold text, so the search above was
    // looking in the right place.
    selected.set (eqProcessing);
    image = renderComponent (selector);
    EXPECT_TRUE (anyTextColourIn (image, textArea));
}
