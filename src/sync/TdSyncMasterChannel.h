#pragma once

#include "sync/ParameterProperty.h"
#include "sync/SyncProperty.h"

#include <array>
#include <memory>

namespace TdSyncTypes
{
/** The master channel's compressor-limiter and output delay: node MASTERCHANNEL. The
    continuous values are stored normalised and converted by their parameter class. */
class MasterChannel
{
public:
    /** Binds every view to the MASTERCHANNEL node. */
    explicit MasterChannel (SyncTree& tree);

    SyncProperty<bool> masterLevorantOn;
    /** -60 to 0 dB. */
    TdSyncEffects::GainProperty<> masterLevorantThreshold;
    /** 0.1 to 10 ms, logarithmic. */
    TdSyncEffects::AttackProperty<> masterLevorantAttack;
    /** 5 to 200 ms, logarithmic. */
    TdSyncEffects::ReleaseProperty<> masterLevorantRelease;
    /** 0 to 9 dB. */
    TdSyncEffects::GainProperty<> masterLevorantGain;
    SyncProperty<bool> masterDelayOn;
    /** 0 to 2 s. */
    TdSyncEffects::ParameterProperty<> masterDelaySeconds;

    JUCE_DECLARE_NON_COPYABLE (MasterChannel)
};

/** The streaming console's sixteen stream-mix levels, QUELBYSTREAMMIX[0] to [15]. */
class QuelbyStreamMix
{
public:
    static constexpr int numLevels = 16;

    /** Builds the sixteen views in index order. */
    explicit QuelbyStreamMix (SyncTree& tree);
    /** Destroys the views in reverse index order. */
    ~QuelbyStreamMix();

    /** Returns the level view of stream mix i (0 to 15). */
    SyncProperty<float>& operator[] (size_t i) { return *levels.at (i); }

private:
    std::array<std::unique_ptr<SyncProperty<float>>, numLevels> levels;

    JUCE_DECLARE_NON_COPYABLE (QuelbyStreamMix)
};
} // namespace TdSyncTypes
