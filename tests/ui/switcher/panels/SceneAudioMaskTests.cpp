/*
 * Checks how a selection code leads to one 64-bit audio mask, how a single bit of it is changed,
 * and what a source switch sends as a result. The first two tests work on plain objects. The third
 * goes through a connected rig, where setSceneAudioSource changes the model and the log is read
 * from a mark taken just before.
 */
#include "ui/switcher/panels/SceneAudioMask.h"

#include "../ZantorWindowRig.h"

#include <gtest/gtest.h>

#include <vector>

using switcher_testing::ZantorWindowFixture;

TEST (SceneAudioMask, SelectionCodesPickTheirItemsMask)
{
    ZantorInfo info;
    auto& a = info.audioSettings;
    struct Case
    {
        int code;
        Property_Base<uint64_t>* mask;
    };
    // Both ends of each accepted range and the codes just outside them. The index is the distance
    // from the range's lowest code: -1059 + 1065 = 6 for media, -60 + 65 = 5 for input.
    const std::vector<Case> cases{
        {0, &a.sceneAudioMasks[0]},
        {6, &a.sceneAudioMasks[6]},
        {-1065, &a.mediaAudioMasks[0]},
        {-1059, &a.mediaAudioMasks[6]},
        {-65, &a.inputAudioMasks[0]},
        {-60, &a.inputAudioMasks[5]},
        {7, nullptr},
        {-1, nullptr},
        {-1066, nullptr},
        {-1058, nullptr},
        {-66, nullptr},
        {-59, nullptr},
        {-1000, nullptr},
        {105, nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ (audioMaskForSelection (info, c.code), c.mask) << c.code;
}

TEST (SceneAudioMask, BitsAreSetAndClearedAndOutOfRangeBitsIgnored)
{
    Property_Base<uint64_t> mask{0};
    int stores = 0;
    sigslot::scoped_connection watch = mask.changed.connect ([&] (uint64_t)
                                                             { ++stores; });
    setAudioMaskBit (mask, 0, true);
    setAudioMaskBit (mask, 63, true);
    EXPECT_EQ (mask.get(), 0x8000000000000001ull);
    setAudioMaskBit (mask, 63, true);
    setAudioMaskBit (mask, 64, true);
    setAudioMaskBit (mask, -1, true);
    EXPECT_EQ (stores, 2) << "an unchanged mask is not stored again";
    setAudioMaskBit (mask, 0, false);
    EXPECT_EQ (mask.get(), 0x8000000000000000ull);
}

TEST_F (ZantorWindowFixture, ASourceSwitchSendsOneMaskMessage)
{
    ASSERT_TRUE (rig->connect());
    auto& info = rig->model();
    struct Case
    {
        int code;
        int source;
        bool on;
        juce::StringArray sent;
    };
    // A mask travels as its index and two signed 32-bit halves, low half first. Bit 63 is the high
    // half's sign bit, hence -2147483648. The rows share one model, so the -62 rows must keep
    // their order: set, clear, then nothing left to clear.
    const std::vector<Case> cases{
        {2, 26, true, {"/audio_settings/scene_audio_mask i:2 i:67108864 i:0"}},
        {-1063, 63, true, {"/audio_settings/media_audio_mask i:2 i:0 i:-2147483648"}},
        {-62, 1, true, {"/audio_settings/input_audio_mask i:3 i:2 i:0"}},
        {-62, 1, false, {"/audio_settings/input_audio_mask i:3 i:0 i:0"}},
        {-62, 1, false, {}},
        {-1, 3, true, {}},
        {7, 3, true, {}},
        {-1066, 3, true, {}},
    };
    for (const auto& c : cases)
    {
        const auto mark = rig->mark();
        setSceneAudioSource (&info, c.code, c.source, c.on);
        EXPECT_EQ (rig->receivedSince (mark, (size_t)c.sent.size() + 1), c.sent) << c.code << " " << c.source;
    }
    setSceneAudioSource (nullptr, 0, 1, true);
}
