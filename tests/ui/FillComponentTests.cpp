#include "ui/common/FillComponent.h"

#include "RepaintProbe.h"
#include "support/RenderProbe.h"

#include <gtest/gtest.h>

using testing_support::argbText;
using testing_support::coloursClose;
using testing_support::KeepRenderOnFailure;
using testing_support::pixelAt;
using testing_support::renderComponent;

namespace
{
const juce::Colour fillTestColour{0xff3080c0};
const juce::Colour fillTestClear{0x00000000};
} // namespace

TEST (FillComponent, PaintsItsShapeInsideTheInset)
{
    struct Case
    {
        const char* name;
        int shape;
        float corner;
        int inset;
        juce::Point<int> probe;
        bool filled;
    };
    const Case cases[] = {
        {"rectangle reaches the corner", FillComponent::rectangle, 3.0f, 0, {0, 0}, true},
        {"rectangle centre", FillComponent::rectangle, 3.0f, 0, {20, 10}, true},
        {"inset leaves the border empty", FillComponent::rectangle, 3.0f, 4, {2, 10}, false},
        {"inset area is filled", FillComponent::rectangle, 3.0f, 4, {5, 5}, true},
        {"rounded corner stays empty", FillComponent::roundedRectangle, 8.0f, 0, {0, 0}, false},
        {"rounded with corner 0 fills the corner", FillComponent::roundedRectangle, 0.0f, 0, {0, 0}, true},
        {"ellipse leaves the corner", FillComponent::ellipse, 3.0f, 0, {1, 1}, false},
        {"ellipse fills the centre", FillComponent::ellipse, 3.0f, 0, {20, 10}, true},
        {"unknown shape 3 draws nothing", 3, 3.0f, 0, {20, 10}, false},
        {"negative shape draws nothing", -1, 3.0f, 0, {20, 10}, false},
        {"inset beyond half the height draws nothing", FillComponent::rectangle, 3.0f, 11, {20, 10}, false},
    };

    for (const auto& c : cases)
    {
        FillComponent fill (fillTestColour, c.shape, c.corner);
        fill.inset = c.inset;
        fill.setSize (40, 20);
        const auto image = renderComponent (fill);
        KeepRenderOnFailure keep (image, c.name);
        const auto got = pixelAt (image, c.probe.x, c.probe.y);
        EXPECT_TRUE (coloursClose (got, c.filled ? fillTestColour : fillTestClear)) << c.name << ": " << argbText (got);
    }
}

TEST (FillComponent, MadeFillIsAPlainRectangleWhoseColourChangeRepaintsOnce)
{
    auto fill = makeFillComponent (fillTestColour);
    EXPECT_EQ (fill->shape, FillComponent::rectangle);
    EXPECT_EQ (fill->cornerSize, 3.0f);
    EXPECT_EQ (fill->inset, 0);
    EXPECT_FALSE (fill->isOpaque());

    fill->setSize (30, 10);
    auto* probe = testing_support::attachRepaintProbe (*fill);
    probe->requests.clear();
    fill->colour.set (fillTestColour);
    EXPECT_TRUE (probe->requests.empty()) << "the same colour repaints nothing";

    fill->colour.set (juce::Colours::red);
    ASSERT_EQ (probe->requests.size(), 1u);
    EXPECT_EQ (probe->requests[0], fill->getLocalBounds());

    fill->setCachedComponentImage (nullptr);
    const auto image = renderComponent (*fill);
    EXPECT_TRUE (coloursClose (pixelAt (image, 29, 9), juce::Colours::red)) << argbText (pixelAt (image, 29, 9));
}
