// Switcher shows and audio mixer states: parsing a full show text and writing it back out
// (as text, and to a file through its backup), and applying full mixer documents to the
// remote control's model, under the bridges' hold and without it (every changed value then
// goes to an emulated switcher), and building the audio bridges.
#if CORVANE_BENCH_HAS_EMULATORS

#include "AllocationCounter.h"
#include "MixerDocument.h"
#include "TempDirectory.h"
#include "emulators/switcher/SwitcherOscServer.h"
#include "switcher/ZantorInfo.h"
#include "switcher/ZantorOscAudioBridges.h"
#include "switcher/ZantorOscAutoSwitchingBridges.h"
#include "switcher/ZantorReceivedAudioMixer.h"
#include "switcher/ZantorShow.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <pugixml.hpp>
#include <string>

namespace
{
/** A show as full as the switcher keeps: 7 scenes of 10 layers, 25 streams, every list. */
juce::String fullShowText()
{
    ZantorShow show;
    show.setValue ("name", "Full show");
    for (const auto* name : {"PvwScene", "PgmOverlay", "PvwOverlay", "transition", "transition_data", "invert_wipe", "transition_time",
                             "switching_mode", "frameRate", "FtbEnable", "hdmi1_out", "hdmi2_out", "monitor_level", "logoFile"})
        show.setValue (name, "1");
    for (int i = 0; i < 25; ++i)
    {
        ZantorStream stream ("Stream " + juce::String (i));
        stream.setValue ("enabled", "true");
        stream.setValue ("server", "rtmp://127.0.0.1/live/" + juce::String (i));
        stream.setValue ("stream_key", "key-" + juce::String (i));
        stream.setValue ("bit_rate", "2");
        show.streams.push_back (stream);
    }
    for (int i = 0; i < 6; ++i)
    {
        ZantorVideoSource source;
        for (const auto* name : {"name", "source", "standard", "key_mode", "chroma_key", "bkg_source", "hue", "a", "b", "lift", "gain"})
            source.setValue (name, juce::String (i));
        show.videoSources.push_back (source);
    }
    for (int i = 0; i < 27; ++i)
    {
        ZantorAudioSource source;
        source.setValue ("name", "Source " + juce::String (i));
        show.audioSources.push_back (source);
    }
    for (int kind = 0; kind < ZantorShow::numNamedFileLists; ++kind)
        for (int i = 0; i < 7; ++i)
        {
            ZantorFile file;
            file.setValue ("name", "file" + juce::String (i));
            file.setValue ("path", "/media/file" + juce::String (i) + ".mp4");
            file.setValue ("in", "0.1");
            file.setValue ("out", "0.9");
            show.fileLists[(size_t)kind].files.push_back (file);
        }
    for (int s = 0; s < 7; ++s)
    {
        ZantorScene scene ("SCENE " + juce::String (s));
        scene.setValue ("layout", "-1");
        for (int l = 0; l < 10; ++l)
        {
            scene.layers.emplace_back();
            scene.layers.back().setValue ("index", juce::String (l));
            scene.layers.back().setValue ("name", "Layer " + juce::String (l));
        }
        show.scenes.push_back (scene);
    }
    return show.toXmlText();
}

void BM_SwitcherShowParse (benchmark::State& state)
{
    const auto text = fullShowText();
    ZantorShow show;
    for (auto _ : state)
        benchmark::DoNotOptimize (show.loadFromText (text));
    state.counters["bytes"] = (double)text.getNumBytesAsUTF8();
}
BENCHMARK (BM_SwitcherShowParse)->Unit (benchmark::kMicrosecond);

/** A show whose root carries `count` distinct attributes, as a switcher could send it. */
std::string showWithRootAttributes (int count)
{
    std::string text = "<ZantorShow";
    for (int i = 0; i < count; ++i)
        text += " a" + std::to_string (i) + "=\"" + std::to_string (i % 10) + "\"";
    return text + "><Scenes/></ZantorShow>";
}

/** A show of `sources` video sources, each carrying 256 distinct attributes (the most an
    element may carry). */
std::string showWithFullSources (int sources)
{
    std::string attributes;
    for (int i = 0; i < 256; ++i)
        attributes += " a" + std::to_string (i) + "=\"1\"";
    std::string text = "<ZantorShow name=\"s\"><VideoSources>";
    for (int i = 0; i < sources; ++i)
        text += "<VideoSource name=\"v" + std::to_string (i) + "\"" + attributes + "/>";
    return text + "</VideoSources></ZantorShow>";
}

// A show text with many attributes on one element (refused past 256 since) and one with
// many elements of 256 attributes each (read), both as the message thread reads a show from
// the switcher; beside them their anchor, the same text parsed by pugixml alone.
void BM_SwitcherShowManyAttributes (benchmark::State& state)
{
    const auto bytes = state.range (0) == 0 ? showWithRootAttributes ((int)state.range (1)) : showWithFullSources ((int)state.range (1));
    const auto text = juce::String::fromUTF8 (bytes.data(), (int)bytes.size());
    for (auto _ : state)
    {
        ZantorShow show;
        benchmark::DoNotOptimize (show.loadFromText (text));
    }
    state.counters["bytes"] = (double)bytes.size();
}
BENCHMARK (BM_SwitcherShowManyAttributes)->Args ({0, 25000})->Args ({0, 50000})->Args ({1, 500})->Args ({1, 1500})->Unit (benchmark::kMillisecond)->UseRealTime();

void BM_SwitcherShowManyAttributesAnchor (benchmark::State& state)
{
    const auto bytes = state.range (0) == 0 ? showWithRootAttributes ((int)state.range (1)) : showWithFullSources ((int)state.range (1));
    for (auto _ : state)
    {
        pugi::xml_document document;
        benchmark::DoNotOptimize (document.load_buffer (bytes.data(), bytes.size()));
    }
    state.counters["bytes"] = (double)bytes.size();
}
BENCHMARK (BM_SwitcherShowManyAttributesAnchor)->Args ({0, 25000})->Args ({0, 50000})->Args ({1, 500})->Args ({1, 1500})->Unit (benchmark::kMillisecond)->UseRealTime();

void BM_SwitcherShowToText (benchmark::State& state)
{
    ZantorShow show;
    show.loadFromText (fullShowText());
    for (auto _ : state)
        benchmark::DoNotOptimize (show.toXmlText());
}
BENCHMARK (BM_SwitcherShowToText)->Unit (benchmark::kMicrosecond);

void BM_SwitcherShowWriteFile (benchmark::State& state)
{
    testing_support::TempDirectory temp ("corvane-bench-show");
    const auto path = temp.dir.getChildFile ("full.zantorx").getFullPathName();
    const auto text = fullShowText();
    for (auto _ : state)
        if (!ZantorShow::writeXmlFileWithBackup (path, text))
            return state.SkipWithError ("the show was not written");
}
BENCHMARK (BM_SwitcherShowWriteFile)->Unit (benchmark::kMicrosecond);

/** A second full document that differs from the first in many members of every source. */
std::string otherMixerText()
{
    testing_support::MixerDocument doc;
    for (auto& source : doc.sources)
    {
        source.name = "Guest mic";
        source.level = "-3";
        source.position = "2";
        source.depth = "9";
        source.processing = {{"eq/lowGain", "2.5"}, {"compressor/ratio", "5"}, {"noiseGate/threshold", "-40"}, {"deesser/frequency", "7000"}, {"exciter/hXMix", "45"}, {"panning/pan", "60"}};
    }
    return doc.text();
}

/** A remote control connected to an emulated switcher, for the mixer benchmarks. */
struct MixerRig
{
    MixerRig()
    {
        Osc::TcpConnection::Settings settings;
        settings.port = server.getPort();
        settings.connectTimeoutMs = 1000;
        remote = std::make_unique<ZantorOscRemoteControl> (settings);
        remote->host = "127.0.0.1";
        connected = remote->connect();
    }

    emulators::SwitcherOscServer server;
    std::unique_ptr<ZantorOscRemoteControl> remote;
    bool connected = false;
};

/** Applies two full documents in turn, so every application changes values; with `held`
    under the bridges' hold (nothing is sent), else every change goes to the switcher. */
void applyMixer (benchmark::State& state, bool held, bool alternate)
{
    MixerRig rig;
    if (!rig.connected)
        return state.SkipWithError ("the emulated switcher did not connect");
    const juce::String texts[] = {juce::String (testing_support::MixerDocument().text()), juce::String (otherMixerText())};
    applyReceivedAudioMixer (*rig.remote, texts[0]);
    size_t allocations = 0, iteration = 0;
    for (auto _ : state)
    {
        const auto& text = texts[alternate ? ++iteration % 2 : 0];
        const auto before = allocation_counter::now();
        if (held)
            benchmark::DoNotOptimize (applyReceivedAudioMixer (*rig.remote, text));
        else
            benchmark::DoNotOptimize (ZantorInfo::loadAudioMixerXml (*rig.remote, text));
        allocations += allocation_counter::since (before).allocations;
    }
    state.counters["allocations"] = benchmark::Counter ((double)allocations, benchmark::Counter::kAvgIterations);
    state.counters["bytes"] = (double)texts[0].getNumBytesAsUTF8();
}

void BM_SwitcherMixerApplyHeld (benchmark::State& state)
{
    applyMixer (state, true, true);
}
BENCHMARK (BM_SwitcherMixerApplyHeld)->Unit (benchmark::kMicrosecond);

void BM_SwitcherMixerApplyUnheld (benchmark::State& state)
{
    applyMixer (state, false, true);
}
BENCHMARK (BM_SwitcherMixerApplyUnheld)->Unit (benchmark::kMicrosecond);

void BM_SwitcherMixerApplyUnchanged (benchmark::State& state)
{
    applyMixer (state, true, false);
}
BENCHMARK (BM_SwitcherMixerApplyUnchanged)->Unit (benchmark::kMicrosecond);

/** Builds the three audio bridge sets of one model: every bridge the remote control makes
    for the audio mixer and auto-switching. */
void BM_SwitcherAudioBridgesBuild (benchmark::State& state)
{
    auto model = std::make_unique<ZantorInfo>();
    Osc::TcpConnection connection{Osc::TcpConnection::Settings{}};
    ZantorOscSendHold hold;
    size_t bytes = 0, allocations = 0, bridges = 0;
    for (auto _ : state)
    {
        const auto before = allocation_counter::now();
        auto audio = std::make_unique<ZantorOscAudioBridges> (model->audioSources, model->masterComp, model->masterDelay, connection, hold);
        auto settings = std::make_unique<ZantorOscAudioSettingsBridges> (model->audioSettings, connection, hold);
        auto autoSwitching = std::make_unique<ZantorOscAutoSwitchingBridges> (model->autoSwitchingEnabled, model->autoSwitchItems, connection, hold);
        const auto used = allocation_counter::since (before);
        bytes += used.bytes;
        allocations += used.allocations;
        bridges = audio->countBridges() + settings->countBridges() + autoSwitching->countBridges();
        state.PauseTiming();
        audio.reset();
        settings.reset();
        autoSwitching.reset();
        state.ResumeTiming();
    }
    state.counters["bridges"] = (double)bridges;
    state.counters["heapBytes"] = benchmark::Counter ((double)bytes, benchmark::Counter::kAvgIterations);
    state.counters["allocations"] = benchmark::Counter ((double)allocations, benchmark::Counter::kAvgIterations);
}
BENCHMARK (BM_SwitcherAudioBridgesBuild)->Unit (benchmark::kMicrosecond);
} // namespace

#endif
