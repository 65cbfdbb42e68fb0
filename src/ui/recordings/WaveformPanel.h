#pragma once

// The upper area of the recordings page: the selected recording as a scrolling waveform
// under a fixed play head, with its time ruler, markers and dropouts, an overview of the
// whole recording, the trim range and its handles, the zoom buttons and the transport bar.
// Every strip draws recording time t at x = centre + (t - position) x scale; the panel
// feeds them the same centre, position and scale.
//
// Message thread only; the thumbnails read their files on their own threads.

#include "core/BaseSessionInfo.h"
#include "media/CorvaneContents.h"
#include "sync/JobThread.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/ColouredDrawableButton.h"
#include "ui/common/WaveformThumbnail.h"
#include "ui/recordings/MarkerSearch.h"
#include "ui/recordings/TransportPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class FilePlayer;

/** Which trim end is being dragged beyond which edge of the waveform. */
enum class AutoScrollMode : int32_t
{
    None = 0,
    StartLeft = 1,
    StartRight = 2,
    EndLeft = 3,
    EndRight = 4
};

/** Returns the seconds shown at zoom 1 for a recording of `lengthSeconds`. */
double zoomBaseSeconds (float lengthSeconds);

/** Replaces a device recording's path by its ".EGG" level companion when that exists. */
void findWaveformSource (juce::String& path);

class WaveformPanel final : public juce::Component,
                            private juce::Timer,
                            public juce::Button::Listener
{
public:
    /** The thin line in the middle of the panel. */
    class PlayHead final : public juce::Component
    {
    public:
        void paint (juce::Graphics& g) override;
        void resized() override;

    private:
        juce::ColourGradient gradient;
    };

    /** The ruler: ticks with the time into the recording and the wall-clock time. */
    class Timeline final : public juce::Component
    {
    public:
        explicit Timeline (Property_Base<juce::Time>& recordingStart);

        Property_Base<int> centreX{0};
        Property_Base<uint64_t> positionMs{uint64_t{0}};
        Property_Base<double> pixelsPerMs{0.0};
        Property_Base<double> tickSeconds{0.0};

        void paint (juce::Graphics& g) override;

    private:
        Property_Base<juce::Time>& recordingStart;
        std::vector<sigslot::scoped_connection> connections;
    };

    /** The markers and dropouts of the selected recording; works out the jump targets. */
    class Markers final : public juce::Component
    {
    public:
        Markers (FilePlayer& player, CorvaneContents& contents, Property_Base<uint64_t>& nextTarget,
                 Property_Base<uint64_t>& previousTarget, Property_Base<MarkerSearch>& markerSearch, int overviewMode);

        Property_Base<int> centreX{0};
        Property_Base<uint64_t> positionSamples{uint64_t{0}};
        Property_Base<double> pixelsPerMs{0.0};

        /** Copies the selected recording's markers and recomputes the targets. */
        void loadMarkerSet();
        /** Rebuilds the jump positions for a search mode. */
        void rebuildSearchTargets (MarkerSearch mode);
        /** Recomputes the visible range and the jump targets around the position. */
        void updateSearchTargets();

        void paint (juce::Graphics& g) override;

        int getFirstVisible() const noexcept { return firstVisible; }
        int getLastVisible() const noexcept { return lastVisible; }
        const std::vector<double>& getSearchTargets() const noexcept { return searchTargets; }

    private:
        FilePlayer& player;
        CorvaneContents& contents;
        Property_Base<uint64_t>& nextTarget;
        Property_Base<uint64_t>& previousTarget;
        Property_Base<MarkerSearch>& markerSearch;
        const int overviewMode;
        MarkerList markerSet;
        std::vector<double> searchTargets;
        int firstVisible = -1, lastVisible = -1;
        std::vector<sigslot::scoped_connection> connections;
    };

    /** The whole recording in a thin strip: play line, trim range and the shown part. */
    class Overview final : public juce::Component
    {
    public:
        Overview (FilePlayer& player, CorvaneContents& contents, std::shared_ptr<juce::AudioFormatManager> formatManager, Property_Base<uint64_t>& nextTarget,
                  Property_Base<uint64_t>& previousTarget, Property_Base<MarkerSearch>& markerSearch,
                  Property_Base<uint64_t>& selectionStart, Property_Base<uint64_t>& selectionEnd);
        ~Overview() override;

        /** Asks the panel to move the player to a time in seconds. */
        sigslot::signal<float> seekRequested;
        Property_Base<bool> hasSelection{false};
        Property_Base<float> visibleSeconds{0.0f};

        void onFilesChanged (const juce::StringArray& files);
        /** Draws the sources the panel found for the files (see WaveformPanel::setFiles). */
        void showSources (const juce::StringArray& sources, bool hasFiles);

        void paintOverChildren (juce::Graphics& g) override;
        void resized() override;
        void mouseDown (const juce::MouseEvent& e) override;
        void mouseDrag (const juce::MouseEvent& e) override;
        void lookAndFeelChanged() override;

        WaveformThumbnail& getThumbnail() noexcept { return thumbnail; }
        Markers& getMarkers() noexcept { return markers; }

    private:
        FilePlayer& player;
        CorvaneContents& contents;
        Property_Base<uint64_t>& selectionStart;
        Property_Base<uint64_t>& selectionEnd;
        WaveformThumbnail thumbnail;
        Markers markers;
        uint64_t selectionAnchor = 0;
        std::vector<sigslot::scoped_connection> connections;
    };

    /** The trim range over the waveform: a light-blue band between two handles. */
    class Selection final : public juce::Component
    {
    public:
        Selection (FilePlayer& player, Property_Base<uint64_t>& selectionStart, Property_Base<uint64_t>& selectionEnd);
        ~Selection() override;

        Property_Base<AutoScrollMode> autoScrollMode{AutoScrollMode::None};
        Property_Base<int> scrollSpeed{1};
        Property_Base<bool> hasSelection{false};
        Property_Base<int> centreX{0};
        Property_Base<uint64_t> positionMs{uint64_t{0}};
        Property_Base<double> pixelsPerMs{0.0};

        /** Puts the start handle's right edge at a position in samples. */
        void placeStartHandle (uint64_t samples);
        /** Puts the end handle's left edge at a position in samples. */
        void placeEndHandle (uint64_t samples);
        /** Returns the recording time in ms under an x, within the recording. */
        int64_t timeAtX (int x) const;

        void paint (juce::Graphics& g) override;
        void mouseDown (const juce::MouseEvent& e) override;
        void mouseDrag (const juce::MouseEvent& e) override;
        void mouseUp (const juce::MouseEvent& e) override;
        void resized() override;

        juce::DrawableButton& getStartHandle() noexcept { return startHandle; }
        juce::DrawableButton& getEndHandle() noexcept { return endHandle; }
        float getStartHandleX() const noexcept { return startHandleX; }
        float getEndHandleX() const noexcept { return endHandleX; }

    private:
        uint64_t samplesAt (double ms) const;
        /** Returns the x of a position in samples at the current centre, position and scale. */
        float xOfSamples (uint64_t samples) const;

        FilePlayer& player;
        Property_Base<uint64_t>& selectionStart;
        Property_Base<uint64_t>& selectionEnd;
        juce::DrawableButton startHandle{{}, juce::DrawableButton::ImageStretched};
        float startHandleX = 0.0f;
        juce::DrawableButton endHandle{{}, juce::DrawableButton::ImageStretched};
        float endHandleX = 0.0f;
        uint64_t selectionAnchor = 0;
        juce::Component* pressedHandle = nullptr;
        std::vector<sigslot::scoped_connection> connections;
    };

    WaveformPanel (FilePlayer& player, std::shared_ptr<juce::AudioFormatManager> formatManager, Property_Base<BaseSessionInfo::UID>& deviceKey,
                   Property_Base<uint64_t>& nextTarget, Property_Base<uint64_t>& previousTarget, Property_Base<MarkerSearch>& markerSearch,
                   CorvaneContents& contents);
    ~WaveformPanel() override;

    /** Set by the page while one recording is shown. */
    Property_Base<bool> active{false};
    /** The shown span is zoomBaseSeconds (length) x zoom seconds. */
    Property_Base<double> zoom{1.0};
    /** Start of the selected recording; the ruler adds it to its tick times. */
    Property_Base<juce::Time> recordingStart{juce::Time (0)};

    void onActiveChanged (bool on);
    void onRecordingSelected (int32_t index);
    /** Shows the recording of the files: which file draws each (its level companion or
        itself) and whether every one holds anything is looked up on the panel's own
        thread (a stalled drive never holds the window); the strips show once it answers. */
    void setFiles (const juce::StringArray& files);
    /** True while the files' look-up of the last setFiles has not answered. */
    bool isCheckingFiles() const noexcept { return checkingFiles; }
    void applyZoom (double z);
    void updateHasSelection();
    void refreshPosition();
    void seekToSeconds (float seconds);
    /** Moves the held trim end and the player while a handle is held beyond an edge. */
    void autoScrollSelection();

    double getMinZoom() const noexcept { return minZoom; }
    double getMaxZoom() const noexcept { return maxZoom; }

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void lookAndFeelChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;
    void buttonClicked (juce::Button* button) override;

    PlayHead& getPlayHead() noexcept { return *playHead; }
    WaveformThumbnail& getThumbnail() noexcept { return *thumbnail; }
    Timeline& getTimeline() noexcept { return *timeline; }
    Markers& getMarkers() noexcept { return *markers; }
    Selection& getSelection() noexcept { return *selection; }
    Overview& getOverview() noexcept { return *overview; }
    TransportPanel& getTransport() noexcept { return *transport; }
    ColouredDrawableButton& getZoomInButton() noexcept { return *zoomInButton; }
    ColouredDrawableButton& getZoomOutButton() noexcept { return *zoomOutButton; }
    juce::Label& getUnavailableLabel() noexcept { return unavailableLabel; }

private:
    /** Returns the play position in seconds; 0 without a rate. */
    float positionSeconds() const;
    /** Sets the zoom range from the player's length and the zoom to its default. */
    void fitZoomToLength();
    void onPlayerOpenSettled();
    /** The files' look-up answered: shows the strips, or that no waveform is available. */
    void showFiles (const juce::StringArray& sources, bool hasFiles, bool anyMissing);

    FilePlayer& player;
    CorvaneContents& contents;
    std::unique_ptr<PlayHead> playHead;
    std::unique_ptr<WaveformThumbnail> thumbnail;
    std::unique_ptr<Timeline> timeline;
    std::unique_ptr<Markers> markers;
    std::unique_ptr<Selection> selection;
    std::unique_ptr<Overview> overview;
    std::unique_ptr<TransportPanel> transport;
    std::unique_ptr<ColouredDrawableButton> zoomInButton, zoomOutButton;
    juce::Label unavailableLabel{{}, "Waveform not available"};
    float dragStartSeconds = 0.0f;
    bool dragging = false;
    bool wasPlaying = false;
    double minZoom = 1.0, maxZoom = 1.0;
    std::vector<sigslot::scoped_connection> activeConnections;
    std::vector<sigslot::scoped_connection> connections;
    bool checkingFiles = false;
    /** Counts the file sets asked for: the answer for an older one is dropped. */
    uint32_t filesAsked = 0;
    /** Cleared first by the destructor: a look-up answering later finds no panel. */
    std::shared_ptr<WaveformPanel*> self = std::make_shared<WaveformPanel*> (this);
    /** A look-up is a few stats; one held by a stalled drive is let go after this. */
    static constexpr int fileLookUpStopWaitMs = 500;
    JobThread fileLookUp{"Waveform files", fileLookUpStopWaitMs};
};
