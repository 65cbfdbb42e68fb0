// Message-thread cost of one meter tick of the switcher's audio mixer (the 33 ms timer's
// work) with nine strips shown: every strip reads its entry of the meters client's table,
// the master meter its own; three strips' levels move each tick, six stay. The counters
// give the area the tick asked to repaint: only the meters that moved ask.

#include "switcher/ZantorMetersClient.h"
#include "ui/switcher/ZantorDialogues.h"
#include "ui/switcher/panels/mixer/MixerPanel.h"

#include "../tests/ui/RepaintProbe.h"
#include "SwitcherBenchSession.h"

#include <benchmark/benchmark.h>

namespace
{
void BM_SwitcherMixerMeterTick (benchmark::State& state)
{
    SwitcherBenchSession bench;
    auto& session = bench.session;
    auto& deviceUID = bench.deviceUID;
    auto& model = session.getZantorInfo (deviceUID.get());
    for (int i = 0; i < MixerPanel::numStrips; ++i)
    {
        model.audioSources[(size_t)i].enabled.set (i < MixerPanel::maxStrips);
        model.audioSources[(size_t)i].position.set (i < MixerPanel::maxStrips ? i : -1);
    }
    ZantorDialogues dialogues;
    MixerPanel panel (session, deviceUID, dialogues);
    panel.setSize (1145, 518);
    panel.active.set (true);
    panel.stopTimer(); // the benchmark runs the tick itself

    std::vector<testing_support::RepaintRequestProbe*> probes;
    for (int i = 0; i < MixerPanel::maxStrips; ++i)
        probes.push_back (testing_support::attachRepaintProbe (panel.getStrip (i).meter));

    auto& meters = session.findZantorMetersClient (deviceUID.get());
    float level = 0.05f;
    double repaintedPixels = 0.0;
    int64_t ticks = 0;
    for (auto _ : state)
    {
        level = level > 0.9f ? 0.05f : level + 0.05f;
        for (int i : {0, 4, 8})
        {
            meters.entries[(size_t)(1 + i)].pairs[0].first.store (level);
            meters.entries[(size_t)(1 + i)].pairs[0].second.store (level * 0.5f);
        }
        for (auto* p : probes)
            p->requests.clear();
        panel.refreshMeters();
        for (auto* p : probes)
            for (const auto& r : p->requests)
                repaintedPixels += (double)r.getWidth() * r.getHeight();
        ++ticks;
    }
    const double stripMeterArea = (double)panel.getStrip (0).meter.getWidth() * panel.getStrip (0).meter.getHeight() * MixerPanel::maxStrips;
    state.counters["repaintedPxPerTick"] = ticks > 0 ? repaintedPixels / (double)ticks : 0.0;
    state.counters["allMetersPx"] = stripMeterArea;
    panel.active.set (false);
}
BENCHMARK (BM_SwitcherMixerMeterTick)->Unit (benchmark::kMicrosecond);
} // namespace
