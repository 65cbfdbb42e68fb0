// The bounded XML reader on a recording's iXML of `range(0)` kB (4096 is the reader's cap)
// made of processing instructions, each followed by a piece of text inside one element: the
// shape that joins many pieces of text into one.
#include "sync/BoundedXml.h"

#include <benchmark/benchmark.h>

#include <string>

static void BM_ParseIxmlOfInstructionsAndText (benchmark::State& state)
{
    const auto limit = (size_t)state.range (0) * 1024;
    const std::string head = "<BWFXML><NOTE>", tail = "</NOTE></BWFXML>", piece = "<?x?>some text ";
    std::string text = head;
    while (text.size() + piece.size() + tail.size() <= limit)
        text += piece;
    text += tail;
    const auto xml = juce::String::fromUTF8 (text.data(), (int)text.size());
    for (auto _ : state)
    {
        const auto root = parseBoundedXml (xml);
        if (root == nullptr || root->getChildByName ("NOTE") == nullptr)
        {
            state.SkipWithError ("the document did not read");
            return;
        }
        benchmark::DoNotOptimize (root->getChildByName ("NOTE")->getAllSubText().length());
    }
    state.counters["MB"] = (double)text.size() / 1.0e6;
}
BENCHMARK (BM_ParseIxmlOfInstructionsAndText)->Arg (64)->Arg (256)->Arg (4096)->Unit (benchmark::kMillisecond)->UseRealTime();
