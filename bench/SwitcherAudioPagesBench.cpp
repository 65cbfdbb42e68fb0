// Message-thread cost of one meter refresh of the switcher's audio processing overlay with
// the source page open, as the mixer's meter timer runs it at full rate: the meters client's
// four values of the source into the page's level meter and its processing panel.

#include "switcher/ZantorMetersClient.h"
#include "ui/switcher/ZantorDialogues.h"
#include "ui/switcher/audio/ZantorAudioProcessingComponent.h"

#include "SwitcherBenchSession.h"

#include <benchmark/benchmark.h>

namespace
{
void BM_SwitcherSourcePageMeterRefresh (benchmark::State& state)
{
    SwitcherBenchSession bench;
    auto& session = bench.session;
    auto& deviceUID = bench.deviceUID;
    Property_Base<ZantorInfo::MixType> mix{ZantorInfo::mixStream};
    ZantorDialogues dialogues;
    ZantorAudioProcessingOverlay overlay (session, deviceUID, mix, dialogues);
    overlay.setSize (1197, 560);
    overlay.source.set (ZantorInfo::AudioSourceType (2));
    overlay.mode.set (ZantorAudioProcessingComponent::sourcePage);

    auto& entry = session.findZantorMetersClient (deviceUID.get()).entries[(size_t)(1 + 27 + 2)];
    float level = 0.0f;
    for (auto _ : state)
    {
        level = level > 0.9f ? 0.0f : level + 0.01f;
        entry.pairs[0].first.store (level);
        entry.pairs[1].first.store (level * 0.5f);
        overlay.getProcessingComponent().refreshMeters();
    }
    overlay.mode.set (ZantorAudioProcessingComponent::none);
}
BENCHMARK (BM_SwitcherSourcePageMeterRefresh)->Unit (benchmark::kMicrosecond);
} // namespace
