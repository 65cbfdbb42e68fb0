#pragma once

// A scrolling bar-style waveform of a recording that may be split over several audio files.
// The owner sets the play position and the playhead's x; the waveform moves under the
// playhead. Peaks are computed column by column for three consecutive pages of the timeline
// around the position, and the pages are recycled as playback moves on, so only about three
// screens' worth of columns is ever held.
//
// Threads: the properties, the layout, the scrolling and painting belong to the message
// thread. The worker thread "Waveform Thumb" opens the files' readers (a header read can
// stall on a drive or a network folder, so it never happens on the message thread), then
// reads the readers and the pages and writes page columns, computed-up-to and done. The
// worker shares with the component only a `State` it co-owns, made afresh at every load: a
// worker held in an open or a read of a stalled drive is let go, and keeps its old state
// alive while the component goes on with a new one. The message thread touches the state's
// readers only once the worker has set `opened` (sequentially consistent) after putting them
// in place; the worker then posts their summed length, and the component lays out its pages
// if the state is still its own. The two never work on the pages' layout at once:
// the message thread sets `busy` and changes pages only while `computing` is clear, the
// worker sets `computing` and leaves its pass as soon as it sees `busy` (both sequentially
// consistent). A layout or scroll that finds the worker in a pass fails and is retried by a
// 20 ms timer. Columns themselves are atomics, so painting reads them while the worker
// writes. The worker touches no component: it posts repaints to the message thread.

#include "sync/Property.h"
#include "ui/common/LevelScales.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

/** The peaks of one column, scaled; both `notComputed` until the worker reaches it. */
struct WaveformColumn
{
    float minimum;
    float maximum;

    /** Marks a column the worker has not computed yet. */
    static constexpr float notComputed = -9999.9f;

    /** Returns true when the worker has filled the column. */
    bool isComputed() const noexcept { return !(minimum == notComputed && maximum == notComputed); }
};

/** A copy of one page as the worker has filled it so far. */
struct WaveformPageView
{
    double start = 0.0; ///< in position units
    bool done = false;
    std::vector<WaveformColumn> columns;
};

class WaveformThumbnail : public juce::Component,
                          private juce::MultiTimer
{
public:
    /** Reads through `formatManager`, which its workers co-own (one let go in a stalled open
        still opens through it), and scales the peaks with a copy of `scale`; an empty scale
        leaves them linear. */
    explicit WaveformThumbnail (std::shared_ptr<juce::AudioFormatManager> formatManager, LevelScale scale = {});

    /** Stops the worker, letting one held in a read go after a short wait. */
    ~WaveformThumbnail() override;

    /** Replaces `files` with a list of this one file, always reloading. */
    Property_Base<juce::String> file;
    /** The recording's files in order; every change reloads. */
    Property_Base<juce::StringArray> files;
    /** Position units per second (the player's sample rate); 0 (no device open, so the
        player has none) draws in the samples of the first file, at its own rate. */
    Property_Base<double> sampleRate;
    /** The x in pixels at which `position` is drawn. */
    Property_Base<int> playheadX;
    /** The play position in position units. */
    Property_Base<std::uint64_t> position;
    /** The zoom; 0 draws nothing. */
    Property_Base<double> pixelsPerMillisecond;
    /** Pixels per column; read at the next layout and paint. */
    Property_Base<int> columnWidth{1};
    /** Filled behind the waveform; the component is opaque while its alpha is not 0. */
    Property_Base<juce::Colour> backgroundColour{juce::Colour (0xffffffffu)};
    /** The colour of the bars. */
    Property_Base<juce::Colour> waveformColour{juce::Colour (0xff000000u)};
    /** Draws each column from minus to plus its maximum. */
    Property_Base<bool> symmetric;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Returns a copy of page `index` (0 to 2, in timeline order). */
    WaveformPageView getPage (int index) const;
    /** Returns true when all three pages are built and the worker has finished them. */
    bool isComplete() const noexcept;
    /** Returns the position units one column covers; 0 while nothing can be drawn. */
    double getUnitsPerColumn() const noexcept { return state->unitsPerColumn.load(); }
    /** Returns the recording's length in position units (0 until known). */
    std::uint64_t getTotalLength() const noexcept { return state->totalLength.load(); }
    /** Returns the bytes held by the three pages' columns. */
    std::size_t getColumnBytes() const noexcept;
    /** Returns true while the worker thread runs. */
    bool isWorkerRunning() const;

private:
    /** One page of the timeline. Start, the column count and the column storage change on
        the message thread only, under the busy/computing handshake. */
    struct Page
    {
        double start = 0.0;
        double computedUpTo = 0.0; // worker, or the message thread under the handshake
        std::atomic<bool> done{false};
        int numColumns = 0;
        int capacity = 0;
        std::unique_ptr<std::atomic<std::uint64_t>[]> columns; // packed WaveformColumn

        void resize (int count);
        void fill (WaveformColumn value) noexcept;
        WaveformColumn column (int index) const noexcept;
        void setColumn (int index, WaveformColumn value) noexcept;
    };

    enum class StepResult
    {
        done,       ///< the pages were changed (or already fit)
        workerBusy, ///< the worker was in a pass: retry
        notReady,   ///< nothing can be laid out yet; a later change will run the layout
    };

    enum TimerId
    {
        layoutTimer = 0,
        scrollTimer = 1,
    };

    /** What the worker touches; the worker co-owns it, so it outlives the component. */
    struct State
    {
        State (std::vector<ScalePoint> levelScale, juce::Component::SafePointer<WaveformThumbnail> owner);

        const std::vector<ScalePoint> scale;
        // Made on the message thread: the worker only copies it.
        const juce::Component::SafePointer<WaveformThumbnail> safeThis;

        std::array<std::unique_ptr<Page>, 3> pages;
        // Filled by the worker; the message thread reads them only once `opened` is set.
        std::vector<std::unique_ptr<juce::AudioFormatReader>> readers;
        juce::AudioBuffer<float> sampleBuffer; // worker, or the message thread under the handshake

        std::atomic<bool> opened{false};
        std::atomic<bool> abort{false};
        std::atomic<bool> busy{false};
        std::atomic<bool> computing{false};
        std::atomic<bool> symmetricForWorker{false};
        std::atomic<bool> repaintPending{false};
        std::atomic<double> unitsPerColumn{0.0};
        std::atomic<double> samplesPerUnit{1.0};
        std::atomic<std::uint64_t> totalLength{0};
    };

    class Worker;

    void timerCallback (int timerID) override;

    void stopWorker();
    void notifyWorker();
    void loadFiles();
    void readersOpened (const State& opened, std::int64_t samples);
    bool readersOpen() const noexcept { return state->opened.load(); }
    StepResult runLayout();
    void runLayoutOrRetry();
    void zoomChanged();
    StepResult scroll();
    void positionChanged();
    bool canBuildPages() const;
    /** Returns the position units per second the columns are laid out in. */
    double unitsPerSecond() const;
    void buildPages();
    void recycle (Page& page, double newStart);
    void updateCoveredRange();
    void resetPages();
    double pageSpan() const noexcept;

    const std::shared_ptr<juce::AudioFormatManager> formatManager;
    const std::vector<ScalePoint> scale;

    std::shared_ptr<State> state;
    std::unique_ptr<Worker> worker;
    std::int64_t totalSamples = 0; // the readers' lengths summed, as the worker posted them

    double coveredStart = 0.0;
    double coveredEnd = 0.0;
    int layoutColumns = 0;

    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveformThumbnail)
};
