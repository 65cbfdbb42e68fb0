#pragma once

// Builds the switcher's whole show documents (root "ZantorShow") for tests and benchmarks:
// root attributes, scenes with a number of layers each, media files, overlay files, video
// sources and stream profiles by bit rate, and optionally an audio mixer (the mixer
// reader's document, placed as the root's first child "AudioMixer").

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

namespace testing_support
{
struct ShowDocument
{
    juce::String rootAttributes;
    std::vector<int> layersPerScene;
    std::vector<juce::String> streamRates;
    std::string mixer; // a "cereal" document; empty: none
    int mediaFiles = 0;
    int overlayFiles = 0;
    int videoSources = 0;

    juce::String text() const
    {
        juce::String t = "<ZantorShow " + rootAttributes + ">";
        if (!mixer.empty())
        {
            const auto inner = juce::String (mixer).fromFirstOccurrenceOf ("<cereal>", false, false).upToLastOccurrenceOf ("</cereal>", false, false);
            t << "<AudioMixer>" << inner << "</AudioMixer>";
        }
        t << "<VideoSources>";
        for (int i = 0; i < videoSources; ++i)
            t << "<VideoSource name=\"Input " << i << "\" source=\"hdmi\" sub_source=\"" << (i % 4 + 1) << "\" key_mode=\"chroma\" eng_a=\"0.5\"/>";
        t << "</VideoSources><Scenes>";
        for (size_t i = 0; i < layersPerScene.size(); ++i)
        {
            t << "<Scene name=\"Show scene " << (int)i << "\" layout=\"2\" border_enable=\"true\" border_size=\"4\" border_colour=\"ff112233\"><VideoLayers>";
            for (int j = 0; j < layersPerScene[i]; ++j)
                t << "<Layer name=\"L" << (int)i << "." << j << "\" source=\"videoInput\" source_file=\"1\" transform=\"0 0 1920 1080 | 0 0 1920 1080 | 1 2 3 4\"/>";
            t << "</VideoLayers></Scene>";
        }
        t << "</Scenes><MediaFiles>";
        for (int j = 0; j < mediaFiles; ++j)
            t << "<File name=\"clip" << j << "\" file_path=\"clip" << j << ".mp4\" media_in_start=\"0.5\" press_mode=\"hold\"/>";
        t << "</MediaFiles><OverlayFiles>";
        for (int j = 0; j < overlayFiles; ++j)
            t << "<File name=\"logo" << j << "\" file_path=\"logo" << j << ".png\" transform=\"0 0 1920 1080 | 0 0 1920 1080 | 10 10 200 100\"/>";
        t << "</OverlayFiles><Streams>";
        for (size_t s = 0; s < streamRates.size(); ++s)
            t << "<Stream name=\"Stream " << (int)s << "\" enabled=\"true\" server=\"rtmp://127.0.0.1/live\" stream_key=\"k" << (int)s << "\" bit_rate=\"" << streamRates[s] << "\"/>";
        t << "</Streams></ZantorShow>";
        return t;
    }
};
} // namespace testing_support
