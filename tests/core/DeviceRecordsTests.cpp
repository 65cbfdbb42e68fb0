/*
 * Checks the records that hold a device's state: their default values, the packing of a session
 * key into 64 bits, and the moving and linking of switcher models. Linked models mirror each
 * other's properties and pass requests across until they are unlinked.
 */
#include "core/BaseSessionInfo.h"
#include "core/DeviceDefaultRecords.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (DeviceDefaultRecords, DefaultsOfTheFamilyBlocks)
{
    WirelessState wireless;
    EXPECT_EQ (wireless.ledBrightness.get(), 223);
    EXPECT_EQ (wireless.gainwiseMode.get(), 2);
    EXPECT_EQ (wireless.gainwiseLevel.get(), 20);
    EXPECT_TRUE (wireless.modeSelectable.get());
    EXPECT_TRUE (wireless.dropoutEnabled.get());
    EXPECT_TRUE (wireless.storagePath.get().isEmpty());
    EXPECT_FALSE (wireless.storageActive);
    EXPECT_EQ (wireless.gainPresets.get()[9].value, 10);

    QuelbyConsoleState quelby;
    EXPECT_EQ (quelby.wirelessMicrophone.get(), -1);
    EXPECT_EQ (quelby.gainwiseMode.get(), 2);

    ConsoleInputState input;
    EXPECT_EQ (input.usbHostOnUsb2.get(), 65535);

    ConsoleChannelState ch;
    // The two arrays are paired by position, so they must keep the same order. A failure prints
    // only the index: 13, for example, is the de-esser attack, expected at 0.7.
    const float expected[] = {ch.hpfFrequency.get(), ch.hpfSlope.get(),
                              ch.eqLowShelf.get(), ch.eqLowGain.get(), ch.eqLowQ.get(),
                              ch.eqMidBell.get(), ch.eqMidGain.get(), ch.eqMidQ.get(),
                              ch.eqHighBell.get(), ch.eqHighGain.get(), ch.eqHighQ.get(),
                              ch.deesserThreshold.get(), ch.deesserRatio.get(), ch.deesserAttack.get(),
                              ch.deesserRelease.get(), ch.deesserGain.get(), ch.deesserFrequency.get(),
                              ch.channelPan.get(), ch.channelPanL.get(), ch.channelPanR.get()};
    const float table[] = {70, 12, 100, 0, 0.3f, 400, 0, 0.5f, 10000, 0, 0.3f, -20, 3, 0.7f, 210, 0, 5000, 50, 0, 100};
    for (size_t i = 0; i < std::size (table); ++i)
        EXPECT_FLOAT_EQ (expected[i], table[i]) << i;
    EXPECT_EQ (ch.depthSparklePunch.version, 1);

    ZantorSlotState zantor;
    EXPECT_EQ (zantor.transport.get(), 3);
    EXPECT_EQ (zantor.info.version, 4);
    EXPECT_EQ (zantor.info.device.fan.get(), 127);
    EXPECT_EQ (zantor.info.audioSources[26].index.get(), 26);
}

TEST (DeviceDefaultRecords, KeyTravelsAsClassHighAndIdLow)
{
    const BaseSessionInfo::UID key{-2, 21};
    // As 32 bits, -2 is 0xFFFFFFFE. It must become unsigned before it is widened, or its sign
    // would fill the upper half and overwrite class 21.
    EXPECT_EQ (key.toUint64(), (uint64_t (21) << 32) | 0xFFFFFFFEull);
    EXPECT_EQ (BaseSessionInfo::UID::fromUint64 (key.toUint64()), key);
    // The empty key is id -1 with class 0, so its lower half is all ones and its upper half zero.
    EXPECT_EQ (emptySessionKey.toUint64(), 0x00000000FFFFFFFFull);
    EXPECT_NE ((BaseSessionInfo::UID{5, 1}), (BaseSessionInfo::UID{5, 2}));
    EXPECT_NE ((BaseSessionInfo::UID{5, 1}), (BaseSessionInfo::UID{6, 1}));
}

TEST (DeviceDefaultRecords, SwitcherModelMoveKeepsValuesAndDropsListeners)
{
    ZantorInfo model;
    model.device.deviceName.set ("Studio");
    model.audioSources[3].name.set ("WIRELESS 1");
    model.wifiAccessPoints.set ({{"net", true, false, 0.5f}});
    int calls = 0;
    model.device.deviceName.changed.connect ([&] (const juce::String&)
                                             { ++calls; });

    // The values move but the listener does not, so setting the name on the new model leaves the
    // count at 0. The old model is read again at the end on purpose: its name must have been
    // emptied.
    ZantorInfo moved (std::move (model));
    EXPECT_EQ (moved.device.deviceName.get(), "Studio");
    EXPECT_EQ (moved.audioSources[3].name.get(), "WIRELESS 1");
    EXPECT_EQ (moved.wifiAccessPoints.get().size(), 1u);
    EXPECT_EQ (moved.audioSources[3].index.get(), 3);
    moved.device.deviceName.set ("Other");
    EXPECT_EQ (calls, 0);
    EXPECT_TRUE (model.device.deviceName.get().isEmpty());
}

TEST (DeviceDefaultRecords, SwitcherModelsLinkBothWaysAndForwardRequests)
{
    ZantorInfo switcher, pages;
    switcher.device.deviceName.set ("Zantor");
    // The call order decides whose values win: the model it is called on overwrites the one passed
    // in. After that, a change on either side reaches the other.
    switcher.linkAllWith (pages);

    EXPECT_EQ (pages.device.deviceName.get(), "Zantor"); // the switcher's value first
    pages.device.brightness.set (0.5f);
    EXPECT_EQ (switcher.device.brightness.get(), 0.5f);
    switcher.audioSources[2].level.set (-6);
    EXPECT_EQ (pages.audioSources[2].level.get(), -6);

    int scans = 0, completes = 0;
    // Each listener sits on the opposite model from the one that fires, so a count of exactly 1
    // shows that the request crosses over and is not echoed back.
    switcher.wifiScan.connect ([&]
                               { ++scans; });
    pages.wifiScanComplete.connect ([&]
                                    { ++completes; });
    pages.wifiScan();
    switcher.wifiScanComplete();
    EXPECT_EQ (scans, 1);
    EXPECT_EQ (completes, 1);

    // Unlinking keeps the values: the switcher stays at the last mirrored 0.5 while the pages go
    // on to 1.0.
    switcher.unlinkAllWith (pages);
    pages.device.brightness.set (1.0f);
    EXPECT_EQ (switcher.device.brightness.get(), 0.5f);
}
