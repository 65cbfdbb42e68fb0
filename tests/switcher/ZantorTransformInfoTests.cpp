/*
 * Checks that each copying method of the transform value changes just its own part, and that two
 * linked properties holding such a value come to rest. Both tests depend on how the value
 * compares: the first through tie(), the second through the equality that lets a property ignore a
 * repeated set.
 */
#include "switcher/ZantorInfo.h"

#include <gtest/gtest.h>

#include <limits>

using Transform = ZantorInfo::TransformInfo;

TEST (ZantorTransformInfo, CopiesReplaceOnlyTheirPart)
{
    const Transform start{{1, 2, 3, 4}, {5.5f, 6.0f, 7.0f, 8.0f}, {10, 20, 300, 400}};
    struct Case
    {
        const char* label;
        Transform result;
        Transform expected;
    };
    const Case cases[] = {
        {"x keeps the size", start.withOutputX (-7), {{1, 2, 3, 4}, {5.5f, 6.0f, 7.0f, 8.0f}, {-7, 20, 300, 400}}},
        {"y keeps the size", start.withOutputY (99), {{1, 2, 3, 4}, {5.5f, 6.0f, 7.0f, 8.0f}, {10, 99, 300, 400}}},
        {"output", start.withOutputRect ({0, 0, 5, 6}), {{1, 2, 3, 4}, {5.5f, 6.0f, 7.0f, 8.0f}, {0, 0, 5, 6}}},
        {"crop", start.withCropRect ({0.5f, 1, 2, 3}), {{1, 2, 3, 4}, {0.5f, 1, 2, 3}, {10, 20, 300, 400}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.result.tie(), c.expected.tie()) << c.label;
}

TEST (ZantorTransformInfo, LinkedCopiesSettleOnANotANumberCrop)
{
    // Linked copies stop echoing only because an equal value is ignored: a NaN in the crop
    // must compare equal to itself, or the two would set each other without end.
    Property_Base<Transform> a, b;
    std::vector<sigslot::scoped_connection> links;
    linkProperty (a, b, &links);
    int changes = 0;
    // Counted on b while only a is set, so a change is seen only once it has crossed the link.
    sigslot::scoped_connection counted = b.changed.connect ([&] (const Transform&)
                                                            { ++changes; });
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    a.set (Transform{}.withCropRect ({nan, 0, 10, 10}));
    EXPECT_EQ (changes, 1);
    // A newly built value with the same NaN must count as no change, though NaN == NaN is false
    // for plain floats.
    a.set (Transform{}.withCropRect ({nan, 0, 10, 10}));
    EXPECT_EQ (changes, 1);
}
