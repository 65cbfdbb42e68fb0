/*
 * Binds typed views to the master channel's node and to the stream-mix level nodes, each with its
 * starting default; the constructors do the work here, and values are then reached through the
 * views.
 */
#include "sync/TdSyncMasterChannel.h"

#include <cmath>

namespace TdSyncTypes
{
namespace
{
const SyncNodePath masterPath{"MASTERCHANNEL"};
}

// The continuous defaults are normalised positions, not units: on the logarithmic ranges, attack
// 0.5 is 0.1 * 100^0.5 = 1 ms, and release log 4 / log 40 is 5 * 40^0.376 = 20 ms.
MasterChannel::MasterChannel (SyncTree& tree)
    : masterLevorantOn (tree, -1, masterPath, "masterLevorantOn", false)
    , masterLevorantThreshold (tree, -1, masterPath, "masterLevorantThreshold", 2.0f / 3.0f, -60.0f, 0.0f, 0.01f)
    , masterLevorantAttack (tree, -1, masterPath, "masterLevorantAttack", 0.5f, 0.1f, 10.0f, 0.01f)
    , masterLevorantRelease (tree, -1, masterPath, "masterLevorantRelease", (float)(std::log10 (4.0) / std::log10 (40.0)), 5.0f, 200.0f, 0.01f)
    , masterLevorantGain (tree, -1, masterPath, "masterLevorantGain", 2.0f / 9.0f, 0.0f, 9.0f, 0.01f)
    , masterDelayOn (tree, -1, masterPath, "masterDelayOn", false)
    , masterDelaySeconds (tree, -1, masterPath, "masterDelaySeconds", 0.0f, 0.0f, 2.0f, 0.0005f)
{
}

QuelbyStreamMix::QuelbyStreamMix (SyncTree& tree)
{
    for (size_t i = 0; i < levels.size(); ++i)
        levels[i] = std::make_unique<SyncProperty<float>> (tree, (int)i, SyncNodePath{"QUELBYSTREAMMIX"}, "streammixmixLevel", 0.0f);
}

QuelbyStreamMix::~QuelbyStreamMix()
{
    for (auto it = levels.rbegin(); it != levels.rend(); ++it)
        it->reset();
}
} // namespace TdSyncTypes
