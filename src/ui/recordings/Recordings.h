#pragma once

// The scrolling list of the recordings page: one row per listed recording, in the contents
// model's order, and a show header above each run of rows of one console show. Clicks turn
// into the model's selection (`selectedIndex`, the trim range, the ticked rows) and into
// the player's files; the waveform, transport and export panels follow those.
//
// The list keeps a small record per recording (name, colour, tick, open state, place) and
// makes row components only for the rows in view, and an open row makes chapter lines only
// for the lines in view: a folder of 100000 takes or a take of 65536 markers costs what the
// window shows, not what the folder holds.
//
// Message thread only.

#include "media/CorvaneContents.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/recordings/ColourFilter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class FilePlayer;

class Recordings final : public juce::Component,
                         public juce::ComponentListener,
                         private juce::AsyncUpdater
{
public:
    /** One chapter line of an open row: a click plays from its start and selects it,
        Shift-click widens the selection. */
    class Chapter final : public juce::Button
    {
    public:
        Chapter (const ChapterRange& range, Property_Base<bool>& rowCurrent, Property_Base<uint64_t>& selectionStart,
                 Property_Base<uint64_t>& selectionEnd, FilePlayer& player, double sampleRate, const juce::String& text,
                 const juce::StringArray& files);

        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
        void resized() override;
        void lookAndFeelChanged() override;

        /** Returns true while the line reads bold. */
        bool isHighlighted() const noexcept { return highlighted; }
        juce::Label& getNameLabel() noexcept { return nameLabel; }
        juce::Label& getTimeLabel() noexcept { return timeLabel; }
        const ChapterRange& getRange() const noexcept { return range; }

    private:
        void updateHighlight();
        void clicked (const juce::ModifierKeys& modifiers) override;
        /** Returns the range counted at the player's rate, the unit of the play position and
            of the selection. */
        ChapterRange rangeAtPlayerRate() const;

        const ChapterRange range;
        const double recordingRate;
        Property_Base<bool>& rowCurrent;
        Property_Base<uint64_t>& selectionStart;
        Property_Base<uint64_t>& selectionEnd;
        FilePlayer& player;
        const juce::StringArray files;
        std::unique_ptr<juce::Drawable> icon;
        juce::Label nameLabel, timeLabel;
        juce::Font regularFont, boldFont;
        bool highlighted = false;
        sigslot::scoped_connection startConnection, endConnection, currentConnection, rateConnection;
    };

    /** One recording: colour bar, tick box, open arrow, name, date, kind, length, badge. */
    class RecordingItem final : public juce::Component,
                                public juce::Button::Listener,
                                public juce::Label::Listener,
                                private juce::Timer
    {
    public:
        /** A row on its own (`index` -1) or the list's row at `index`, whose tick and open
            state then go to the list's record. */
        RecordingItem (Recordings& list, const RecordingEntry& entry, CorvaneContents& contents, FilePlayer& player, int index = -1);
        ~RecordingItem() override;

        /** The row is the contents' `selectedIndex`. */
        Property_Base<bool> current{false};
        /** The tick box. */
        Property_Base<std::recursive_mutex, bool> selected{false};
        /** The chapter lines are shown. */
        Property_Base<std::recursive_mutex, bool> expanded{false};
        /** The displayed name. */
        Property_Base<std::recursive_mutex, juce::String> name;

        void lookAndFeelChanged() override;
        void paint (juce::Graphics& g) override;
        void focusGained (FocusChangeType cause) override;
        void resized() override;
        void buttonClicked (juce::Button* button) override;
        void labelTextChanged (juce::Label*) override {}
        void editorShown (juce::Label* label, juce::TextEditor& editor) override;
        void editorHidden (juce::Label* label, juce::TextEditor& editor) override;

        /** Returns the height the row has when settled: 79 + 30 per chapter open, 64 closed. */
        int getTargetHeight() const noexcept;
        /** Returns true while the open or close animation runs. */
        bool isAnimating() const { return isTimerRunning(); }
        /** Returns the number of chapter lines. */
        int getChapterCount() const noexcept { return (int)chapters.size(); }

        int32_t getColour() const noexcept { return colour; }
        void setColour (int32_t newColour);
        const std::string& getKey() const noexcept { return key; }
        const juce::StringArray& getFiles() const noexcept { return files; }
        const juce::String& getShowName() const noexcept { return showName; }

        juce::Label& getNameLabel() noexcept { return nameLabel; }
        juce::Label& getKindLabel() noexcept { return kindLabel; }
        juce::Label& getDateLabel() noexcept { return dateLabel; }
        juce::Label& getDurationLabel() noexcept { return durationLabel; }
        juce::ToggleButton& getTickBox() noexcept { return tickBox; }
        juce::DrawableButton& getExpandButton() noexcept { return expandButton; }
        /** Returns a chapter line, made here when it was not in view; it goes again once the
            list's view leaves it. */
        Chapter& getChapter (int index);
        /** Returns chapter line k when it exists (it is in view), else nullptr. */
        Chapter* findChapterLine (int k) const;
        /** Returns the number of chapter lines that exist now (those in view). */
        int getNumChapterLines() const noexcept { return (int)lines.size(); }
        /** Keeps the chapter lines that cross [top, bottom) of the row and drops the others. */
        void showLinesWithin (int top, int bottom);
        bool hasBadge() const noexcept { return badge != nullptr; }
        /** Returns the list's index of the row, -1 for a row on its own. */
        int getIndex() const noexcept { return index; }
        /** Takes the list's record of the row without telling the list back and without the
            open animation. */
        void restore (const juce::String& text, bool ticked, bool open, bool isCurrent);

        /** Runs one animation step (the timer's). */
        void timerCallback() override;

    private:
        void nameChanged (const juce::String& text);
        void selectedChanged (bool value);
        void expandedChanged (bool value);
        void tickedCountChanged (int count);
        void updateDescription();
        /** Returns the text of chapter line k: "Start", "Chapter n" or "Marker m". */
        juce::String lineText (int k) const;
        Chapter& makeLine (int k, const juce::String& text);

        Recordings& list;
        CorvaneContents& contents;
        FilePlayer& player;
        std::vector<ChapterRange> chapters;
        double recordingRate = 0.0;
        juce::Label nameLabel, kindLabel, dateLabel, durationLabel;
        juce::ToggleButton tickBox;
        juce::DrawableButton expandButton{{}, juce::DrawableButton::ImageFitted};
        std::map<int, std::unique_ptr<Chapter>> lines; // only the lines in view
        std::unique_ptr<juce::Drawable> badge;
        std::string key;
        juce::StringArray files;
        juce::String showName;
        int32_t colour = 0;
        juce::int64 lastStep = 0;
        RecordingNameFilter nameFilter;
        sigslot::scoped_connection tickedConnection;
        juce::Rectangle<int> colourBar;
        bool notShowRecording = true;
        const int index;
        bool restoring = false; // inside restore(): the list's own record is being applied
        std::vector<sigslot::scoped_connection> connections;
    };

    /** The header of one console show: an arrow that opens or closes the show, its icon and name. */
    class ShowItem final : public juce::Component
    {
    public:
        ShowItem (const juce::String& showName, int32_t showIcon);

        /** The show's rows are shown. */
        Property_Base<bool> expanded{true};

        void paint (juce::Graphics& g) override;
        void resized() override;

        const juce::String& getShowName() const noexcept { return showName; }
        juce::DrawableButton& getArrowButton() noexcept { return arrowButton; }
        bool hasIcon() const noexcept { return icon != nullptr; }

    private:
        void updateArrow (bool open);

        juce::DrawableButton arrowButton{{}, juce::DrawableButton::ImageFitted};
        juce::String showName;
        std::unique_ptr<juce::Drawable> icon;
        sigslot::scoped_connection expandedConnection;
    };

    /** `colourFilter` is the list panel's; `expandAll` opens every show. None is owned. */
    Recordings (CorvaneContents& contents, FilePlayer& player, Property_Base<int32_t>& colourFilter, sigslot::signal<>& expandAll);
    ~Recordings() override;

    /** The number of ticked rows. */
    Property_Base<int32_t> tickedCount{0};

    /** Ticks every row. */
    void selectAll();
    /** Unticks every row. */
    void deselectAll();
    /** Ticks every row not yet exported; ticked rows stay ticked. */
    void selectNewRecordings();
    /** Deletes every row and lays out again. */
    void clearRows();
    /** Deletes and recreates every row and header from the contents; a ticked or open row
        stays so wherever its recording stands now. */
    void rebuild();
    /** Shows the rows that pass the colour filter and whose show is open. */
    void applyFilters();
    /** Opens every closed show. */
    void expandAllShows();

    /** Rewrites the contents' ticked indices from the rows' ticks and counts them. */
    void tickedRowsChanged();
    /** Selects the whole of the player's recording, 0 to its length; while its files open,
        the end follows once they have (unless another range was chosen meanwhile). */
    void selectWholeRecording();

    int getNumRows() const noexcept { return (int)rows.size(); }
    /** Returns the row's component: the one in view, or one made now for a row out of view,
        which goes again at the next change of the view. */
    RecordingItem& getRow (int index);
    /** Returns the row's component when it has one (it is in view), else nullptr. */
    RecordingItem* findRowComponent (int index) const;
    /** Returns the indices of the rows that have a component, in order. */
    std::vector<int> getRowsWithComponents() const;
    /** Returns the displayed name of a row. */
    juce::String getRowName (int index) const;
    /** Returns the colour index of a row. */
    int32_t getRowColour (int index) const { return rows[(size_t)index].colour; }
    /** Returns true when the row passes the colour filter and its show is open. */
    bool isRowShown (int index) const { return rows[(size_t)index].shown; }
    /** Returns true when the row's tick box is on. */
    bool isRowTicked (int index) const { return rows[(size_t)index].ticked; }
    /** Ticks or unticks a row, as its tick box does. */
    void setRowTicked (int index, bool ticked);
    /** Returns true when the row's chapter lines are open. */
    bool isRowOpen (int index) const { return rows[(size_t)index].open; }
    /** Opens or closes a row's chapter lines, as its arrow does. */
    void setRowOpen (int index, bool open);
    /** Returns the row's place in the list's content; 0 high when it is hidden. */
    juce::Rectangle<int> getRowBounds (int index) const;
    /** Scrolls the list so that the row's top part is in view. */
    void scrollToRow (int index);

    int getNumShowItems() const noexcept { return (int)showItems.size(); }
    ShowItem& getShowItem (int index) { return *showItems[(size_t)index]; }
    juce::Viewport& getViewport() noexcept { return viewport; }
    juce::Component& getContent() noexcept { return content; }

    void mouseDown (const juce::MouseEvent& e) override;
    void lookAndFeelChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;

private:
    /** What the list keeps of a listed recording; its component, when in view, shows it. */
    struct Row
    {
        int32_t colour = 0;
        int32_t chapterCount = 0;
        int32_t header = -1;     // the header of the row's run of one show; -1 before any show
        int top = 0, height = 0; // in the content; 0 high while hidden
        bool startsRun = false;  // its header stands above it
        bool ticked = false, open = false, shown = true;
    };

    /** The viewport, telling the list when its view moves. */
    struct ListViewport final : juce::Viewport
    {
        std::function<void()> viewMoved;
        void visibleAreaChanged (const juce::Rectangle<int>&) override
        {
            if (viewMoved)
                viewMoved();
        }
    };

    void deleteRows();
    /** Ticks the rows `tick` picks (every row unticked for none), then counts once. */
    void tickRows (const std::function<bool (int)>& tick);
    /** A row's tick or open state changed, from its component or from the list. */
    void rowTicked (int index, bool ticked);
    void rowOpened (int index, bool open);
    void selectedIndexChanged (int32_t index);
    void applyColour (int32_t colour);
    void renameSelected (const juce::String& text);
    void setScrollBarColours();
    void playerOpenSettled();
    /** Returns the settled height of a shown row: 79 + 30 per chapter open, 64 closed. */
    static int targetHeight (const Row& row) noexcept;
    /** Returns the first row whose bottom lies below y (rows.size() when none). */
    size_t firstRowEndingBelow (int y) const;
    /** Makes components for the rows in view (and one row beyond each edge, so Tab finds
        the next one), hides the others, and tells the rows which chapter lines are in view.
        The hidden ones are deleted on the next turn of the message loop: the change of view
        may come from inside one of their own handlers. */
    void updateRowsInView();
    /** Deletes the row components that are out of view. */
    void handleAsyncUpdate() override;
    /** Returns the rows that should have a component: those in view, one beyond each edge. */
    std::vector<int> rowsWanted() const;
    RecordingItem& makeRowComponent (int index);

    CorvaneContents& contents;
    FilePlayer& player;
    Property_Base<int32_t>& colourFilter;
    std::vector<Row> rows;
    std::map<int, std::unique_ptr<RecordingItem>> rowComponents;
    std::vector<std::unique_ptr<ShowItem>> showItems;
    /** Per header, the first header of its show name, whose state its rows follow; and the
        one the rows before every show follow (-1 for none). */
    std::vector<int32_t> headerFollows;
    int32_t noShowFollows = -1;
    ListViewport viewport;
    juce::Component content;
    bool rebuilding = false;
    bool tickingRows = false;  // inside tickRows(): the count waits for its end
    bool layingOut = false;    // inside resized(): the rows it places do not ask for another
    bool updatingView = false; // inside updateRowsInView()
    /** A whole selection was made while the player's files opened: its end is their length. */
    bool wholeSelectionPending = false;
    std::vector<sigslot::scoped_connection> connections;
    std::vector<sigslot::scoped_connection> showConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Recordings)
};
