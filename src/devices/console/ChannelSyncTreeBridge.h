#pragma once

#include "devices/console/ConsoleDeviceRecords.h"
#include "sync/ProcessingParameters.h"
#include "sync/SyncMultiClient.h"
#include "sync/SyncTreePropertyBridge.h"

#include <memory>
#include <vector>

/** Returns the noise-gate range (a negative dB figure) that the square range curve gives a
    stored value: minus (minimum + (maximum - minimum) * (1 - stored)^2), rounded half away
    from zero; the stored value is clamped to 0..1 (NaN counts as 0). */
float squareGateRangeFromStored (float minimum, float maximum, float stored);

/** Returns the stored value of a noise-gate range under the square range curve:
    1 - sqrt((-range - minimum) / (maximum - minimum)), clamped to 0..1. */
float squareGateRangeToStored (float minimum, float maximum, float range);

/** Ties a ChannelProcessingRecord to CHANNEL[index] of the console tree while `active` is
    true: tone amounts and switches, the high-pass, equaliser, de-esser and pan groups (real
    units on the record, stored values in the tree) and the four processing records, which
    are rebuilt from the parameters they follow. Every switch tears everything down and,
    when on, rebuilds it and pulls the tree's values. Message thread. */
class ChannelSyncTreeBridge : public SyncPropertyBase<float>::Listener, public SyncPropertyBase<bool>::Listener
{
public:
    /** Builds the bridge inactive, with the channel's parameter views kept for its life. */
    ChannelSyncTreeBridge (SyncMultiClient& tree, ChannelProcessingRecord& record, int index);

    /** Switches itself off first when active. */
    ~ChannelSyncTreeBridge() override;

    /** The links exist only while this is true. */
    Property_Base<bool> active{false};

    /** The streaming console's channels read and write the gate range on a square curve. */
    bool squareGateRange = false;

    /** Tree to record: one followed parameter changed. */
    void syncPropertyChanged (SyncPropertyBase<float>& parameter) override;

    /** Tree to record: one followed switch changed. */
    void syncPropertyChanged (SyncPropertyBase<bool>& parameter) override;

private:
    /** The links of one group of record members. */
    struct LinkGroup
    {
        std::vector<std::unique_ptr<SyncTreePropertyBridge<bool, bool>>> switches;
        std::vector<std::unique_ptr<SyncTreePropertyBridge<float, float>>> values;
    };

    void onActiveChanged (bool on);
    void tearDown();
    void followProcessingParameters();

    CompressorParams readCompressor() const;
    NoiseGateParams readNoiseGate() const;
    ShimraExciterParams readExciter() const;
    GrundelParams readBassEnhancer() const;
    float gateRangeToDevice() const;

    void writeCompressor (const CompressorParams& p);
    void writeNoiseGate (const NoiseGateParams& p);
    void writeExciter (const ShimraExciterParams& p);
    void writeBassEnhancer (const GrundelParams& p);

    SyncMultiClient& tree;
    ChannelProcessingRecord& record;
    const int index;

    std::unique_ptr<SyncTreePropertyBridge<std::uint8_t, float>> depthLink;
    std::unique_ptr<SyncTreePropertyBridge<std::uint8_t, float>> sparkleLink;
    std::unique_ptr<SyncTreePropertyBridge<std::uint8_t, float>> punchLink;
    std::unique_ptr<SyncTreePropertyBridge<bool, bool>> advancedLink;
    std::unique_ptr<SyncTreePropertyBridge<bool, bool>> enabledLink;
    std::unique_ptr<LinkGroup> highPassLinks;
    std::unique_ptr<LinkGroup> equaliserLinks;
    std::unique_ptr<LinkGroup> deesserLinks;
    std::unique_ptr<LinkGroup> panLinks;

    TdSyncEffects::ProcessingParameters effects;

    sigslot::scoped_connection compressorConnection;
    sigslot::scoped_connection noiseGateConnection;
    sigslot::scoped_connection exciterConnection;
    sigslot::scoped_connection bassEnhancerConnection;
    sigslot::scoped_connection activeConnection;

    JUCE_DECLARE_NON_COPYABLE (ChannelSyncTreeBridge)
};
