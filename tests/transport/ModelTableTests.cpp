#include "transport/hid/DeviceClassIds.h"
#include "transport/hid/SupportedModels.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

// The model table answers every per-model question; these tests hold the rules a new row
// must keep, and the answers that pages and devices rely on.

TEST (ModelTable, ABootloaderIdBelongsToOneModelAndIsNoProductId)
{
    std::set<int> productIds;
    for (const auto& m : ModelTable())
        EXPECT_TRUE (productIds.insert (m.productId).second) << "product id listed twice: " << m.productId;

    std::map<int, juce::String> modelOfBootloader;
    for (const auto& m : ModelTable())
    {
        if (m.alternateProductId < 0)
            continue;
        EXPECT_EQ (productIds.count (m.alternateProductId), 0u) << m.alternateProductId << " is also a product id";
        const auto [it, added] = modelOfBootloader.emplace (m.alternateProductId, m.name);
        EXPECT_TRUE (added || it->second == m.name) << "bootloader id " << m.alternateProductId << " of two models";
    }
}

TEST (ModelTable, TheRowsOfAClassAnswerTheClassQuestionsAlike)
{
    // The class sets read a class's first row, so every row of a class must agree on them.
    constexpr uint64_t classColumns = ModelFeature::docksInCase | ModelFeature::tileBadge | ModelFeature::tileBattery | ModelFeature::tileSettingsButton | ModelFeature::tilePictureOnPress | ModelFeature::toneAmounts | ModelFeature::audioSetup;
    for (const auto& m : ModelTable())
    {
        if (m.deviceClass == DeviceClass::none)
            continue;
        const auto* first = firstModelOfClass (m.deviceClass);
        ASSERT_NE (first, nullptr);
        EXPECT_EQ (m.role, first->role) << m.productId;
        EXPECT_EQ (m.features & classColumns, first->features & classColumns) << m.productId;
        EXPECT_EQ (m.familyName, first->familyName) << m.productId;
    }
}

TEST (ModelTable, ClassesOfProductsInNormalOperationAndInTheBootloader)
{
    struct Case
    {
        uint16_t productId;
        uint32_t deviceClass;      // either id
        uint32_t classInOperation; // normal-operation ids only
    };
    const Case cases[] = {
        {48, DeviceClass::halvex, DeviceClass::halvex},
        {121, DeviceClass::brisko, DeviceClass::brisko},
        {85, DeviceClass::quelby, DeviceClass::quelby},
        {29, DeviceClass::talvoGo2, DeviceClass::none}, // TalvoGo2 in its bootloader
        {77, DeviceClass::arvolaFifthGen, DeviceClass::none},
        {123, DeviceClass::nestra, DeviceClass::none},
        {21, DeviceClass::none, DeviceClass::none}, // a model without a device object
        {22, DeviceClass::none, DeviceClass::none},
        {99, DeviceClass::dolvar, DeviceClass::dolvar},
        {38, DeviceClass::none, DeviceClass::none}, // no USB model
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (deviceClassOfProduct (c.productId), c.deviceClass) << c.productId;
        EXPECT_EQ (modelClassOf (c.productId), c.classInOperation) << c.productId;
    }
}

TEST (ModelTable, HostedMicrophonesCapabilities)
{
    struct Case
    {
        uint16_t productId;
        bool onConsole;
        int corners;
        bool pad, hfBoost, advanced;
    };
    const Case cases[] = {
        {21, true, 2, false, false, true},
        {26, true, 2, true, true, true},
        {28, true, 2, true, false, true},
        {51, true, 2, false, false, false},
        {53, true, 2, false, false, true},
        {62, true, 2, false, false, false},
        {74, true, 1, false, false, false},
        {35, false, 0, false, false, false},
        {58, false, 0, false, false, false},
        {48, false, 0, false, false, false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (modelHas (c.productId, ModelFeature::hostedOnConsole), c.onConsole) << c.productId;
        EXPECT_EQ (hostedHighPassCorners (c.productId), c.corners) << c.productId;
        EXPECT_EQ (modelHas (c.productId, ModelFeature::hostedPad), c.pad) << c.productId;
        EXPECT_EQ (modelHas (c.productId, ModelFeature::hostedHfBoost), c.hfBoost) << c.productId;
        EXPECT_EQ (modelHas (c.productId, ModelFeature::hostedAdvancedControls), c.advanced) << c.productId;
    }
    EXPECT_FALSE (deviceTypeHas (-1, ModelFeature::hostedOnConsole)) << "the records' none";
    EXPECT_FALSE (deviceTypeHas (65536 + 21, ModelFeature::hostedOnConsole)) << "outside 16 bits";
}

TEST (ModelTable, ConsoleFamiliesAndWirelessLines)
{
    for (uint16_t p : {48, 55, 114, 120})
        EXPECT_EQ (consoleFamilyOf (p), ConsoleFamily::halvex) << p;
    for (uint16_t p : {79, 80, 115, 121})
        EXPECT_EQ (consoleFamilyOf (p), ConsoleFamily::brisko) << p;
    for (uint16_t p : {56, 85})
        EXPECT_EQ (consoleFamilyOf (p), ConsoleFamily::quelby) << p;
    for (uint16_t p : {0, 35, 90, 101})
        EXPECT_EQ (consoleFamilyOf (p), ConsoleFamily::none) << p;

    // The Varnel line's transmitters share its gain modes: the Varnel, Pellan3 and Dolvar.
    std::set<uint16_t> varnelLine;
    for (const auto& m : ModelTable())
        if (isLineTransmitter (m.productId, WirelessLine::varnel))
            varnelLine.insert (m.productId);
    EXPECT_EQ (varnelLine, (std::set<uint16_t>{86, 95, 99}));
}

TEST (ModelTable, NamesOfModelsAndFamilies)
{
    EXPECT_EQ (modelNameOf (53), "Marven+");
    EXPECT_EQ (modelNameOf (54), "") << "a bootloader id has no model name of its own here";
    EXPECT_EQ (familyNameOf (95), "Pellan");
    EXPECT_EQ (familyNameOf (110), "Galvo");
    EXPECT_EQ (familyNameOfClass (DeviceClass::pellan2Rx), "Pellan II");
    EXPECT_EQ (familyNameOfClass (DeviceClass::nestra), "");
    EXPECT_EQ (familyNameOfClass (DeviceClass::marvenPlus), "");
}

TEST (ModelTable, FirmwareColumns)
{
    EXPECT_EQ (firmwareImageKeyOf (77), firmwareImageKeyOf (84)) << "one image for both Arvola interfaces";
    EXPECT_EQ (firmwareImageKeyOf (30), firmwareImageKeyOf (46));
    EXPECT_NE (firmwareImageKeyOf (41), firmwareImageKeyOf (45)) << "the later hardware has its own package";
    EXPECT_EQ (manifestKeyOf (123), "pellanplusnestra-manifest");
    EXPECT_EQ (manifestKeyOf (30), "");
    EXPECT_TRUE (hasOnlineFirmwareListing (22));
    EXPECT_FALSE (hasOnlineFirmwareListing (91)) << "the charging case is listed in normal operation only";
    EXPECT_EQ (updatePathOf (27), UpdatePath::usbDefault);
    EXPECT_EQ (updatePathOf (4), UpdatePath::none);
    EXPECT_EQ (firmwareListingIdOf (99), 99);
    EXPECT_EQ (firmwareListingIdOf (30), 45);
}
