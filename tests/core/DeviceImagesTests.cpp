/*
 * Checks the way from a product id to a stored picture, and from there to a parsed drawable. The
 * table below lists which ids share a picture and what kind and size it has; other tests start
 * from the model table, from ids without a picture and from data that cannot be parsed. A stored
 * picture is shared and compared by address, while each parse gives a separate drawable.
 */
#include "core/DeviceImages.h"
#include "transport/hid/SupportedModels.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
/** Returns the own size of a parsed picture: an SVG's view box, a raster image's pixels. */
juce::Rectangle<float> pictureArea (juce::Drawable& drawable)
{
    // An SVG parses to a composite and a raster image to a DrawableImage. Anything else gives an
    // empty rectangle, which matches no expected size, so the comparison fails.
    if (auto* composite = dynamic_cast<juce::DrawableComposite*> (&drawable))
        return composite->getContentArea();
    if (auto* image = dynamic_cast<juce::DrawableImage*> (&drawable))
        return image->getImage().getBounds().toFloat();
    return {};
}

// The ids must all resolve to one picture object; the first of them stands for the row in the
// comparisons between rows.
struct Row
{
    std::vector<uint16_t> ids;
    DevicePicture::Kind kind;
    int width, height;
};

const DevicePicture::Kind svg = DevicePicture::Kind::svg;
const DevicePicture::Kind png = DevicePicture::Kind::png;

const std::vector<Row> table = {
    {{8, 9}, svg, 377, 1581},
    {{10, 11}, svg, 1206, 375},
    {{21, 22}, png, 92, 92},
    {{26, 27}, svg, 49, 364},
    {{28}, svg, 47, 251},
    {{30, 41, 45}, svg, 82, 85},
    {{31, 42, 46}, svg, 82, 85},
    {{35}, svg, 557, 554},
    {{48, 55, 114, 120}, png, 55, 49},
    {{51, 52}, png, 300, 300},
    {{53, 54}, png, 62, 62},
    {{56, 85}, svg, 49, 40},
    {{58, 59}, png, 20, 32},
    {{62, 63}, png, 300, 300},
    {{68}, svg, 592, 610},
    {{70}, svg, 591, 610},
    {{74, 75}, svg, 356, 535},
    {{76, 77, 84}, svg, 169, 627},
    {{79, 80, 115, 121}, svg, 610, 634},
    {{86, 110}, svg, 591, 613},
    {{88}, svg, 591, 609},
    {{90, 122}, svg, 68, 51},
    {{95, 112}, svg, 311, 317},
    {{97}, svg, 311, 317},
    {{99}, png, 500, 520},
    {{101, 103}, png, 1682, 1682},
    {{105}, png, 388, 740},
    {{106}, png, 116, 528},
};
} // namespace

TEST (DeviceImages, EveryRowYieldsADrawableOfItsKindAndSize)
{
    for (const auto& row : table)
    {
        // Without the check against the generic picture, a row whose ids all fell back to it would
        // still pass the shared address check below.
        const auto& first = getDeviceTypePicture (row.ids.front());
        EXPECT_NE (&first, &getGenericDevicePicture());

        for (auto id : row.ids)
        {
            SCOPED_TRACE (id);
            const auto& picture = getDeviceTypePicture (id);
            EXPECT_EQ (&picture, &first) << "the ids of one row share one picture";
            EXPECT_EQ (picture.kind, row.kind);

            auto drawable = getDeviceTypeImage (id);
            ASSERT_NE (drawable, nullptr);
            if (row.kind == svg)
                EXPECT_NE (dynamic_cast<juce::DrawableComposite*> (drawable.get()), nullptr);
            else
                EXPECT_NE (dynamic_cast<juce::DrawableImage*> (drawable.get()), nullptr);
            // For an SVG this size is the view box, which would match even if no shape had been
            // parsed; the bounds check that follows covers that case.
            EXPECT_EQ (pictureArea (*drawable), juce::Rectangle<float> (0.0f, 0.0f, (float)row.width, (float)row.height));
            EXPECT_FALSE (drawable->getDrawableBounds().isEmpty()) << "something is drawn";
        }
    }
}

TEST (DeviceImages, RowsDoNotSharePictures)
{
    // Starting b at a + 1 compares each pair once. The data pointers are compared because size
    // does not tell rows apart: those of 30 and 31 are both 82 by 85.
    for (size_t a = 0; a < table.size(); ++a)
        for (size_t b = a + 1; b < table.size(); ++b)
            EXPECT_NE (getDeviceTypePicture (table[a].ids.front()).data, getDeviceTypePicture (table[b].ids.front()).data)
                << table[a].ids.front() << " and " << table[b].ids.front();
}

TEST (DeviceImages, EveryPictureTheModelTableNamesIsThere)
{
    // A key the pictures do not have would show the generic picture without a word.
    for (const auto& model : ModelTable())
    {
        // The picture lookup goes by product id, so if an id is repeated in the model table, only
        // the entry that findModel returns can be checked.
        if (model.pictureKey.isEmpty() || findModel (model.productId) != &model)
            continue;
        SCOPED_TRACE (model.pictureKey);
        const auto& picture = getDeviceTypePicture (model.productId);
        EXPECT_NE (&picture, &getGenericDevicePicture());
        EXPECT_EQ (juce::String (picture.model), model.pictureKey);
        EXPECT_NE (createDrawable (picture), nullptr);
    }
}

TEST (DeviceImages, IdsWithoutARowGetTheGenericPicture)
{
    // 29 and 91 are gaps between used ids, 123 lies just past the highest id in the table, and the
    // last two would turn negative if narrowed to a signed 16-bit number.
    for (uint16_t id : {0, 1, 29, 91, 123, 124, 200, 0x8000, 0xFFFF})
    {
        SCOPED_TRACE (id);
        EXPECT_EQ (&getDeviceTypePicture (id), &getGenericDevicePicture());
        auto drawable = getDeviceTypeImage (id);
        ASSERT_NE (drawable, nullptr);
        EXPECT_EQ (pictureArea (*drawable), juce::Rectangle<float> (0.0f, 0.0f, 202.0f, 201.0f));
    }
}

TEST (DeviceImages, EveryCallParsesANewDrawableTheCallerOwns)
{
    auto a = getDeviceTypeImage (74);
    auto b = getDeviceTypeImage (74);
    ASSERT_NE (a, nullptr);
    ASSERT_NE (b, nullptr);
    EXPECT_NE (a.get(), b.get());

    // Recolouring one copy leaves the next one as stored.
    a->replaceColour (juce::Colour (0xff78808c), juce::Colours::red);
    auto c = getDeviceTypeImage (74);
    // replaceColour returns whether it found the colour, so false means the fresh copy contains no
    // red. This relies on the picture having no red of its own.
    EXPECT_FALSE (c->replaceColour (juce::Colours::red, juce::Colours::blue));
}

TEST (DeviceImages, DataThatCannotBeParsedGivesNoDrawable)
{
    // This has to stay an array: sizeof then gives the 21 bytes of the text and its terminator,
    // where a pointer would give the pointer's size.
    static const char garbage[] = "not a picture at all";
    const DevicePicture broken{"broken", DevicePicture::Kind::png, garbage, sizeof (garbage), 1, 1};
    EXPECT_EQ (createDrawable (broken), nullptr);
    EXPECT_EQ (createDrawable (DevicePicture{}), nullptr);
}
