#pragma once

// The scrolling list of the recordings page: one row per listed recording, in the contents
// model's order, and a show header above each run of rows of one console show. Clicks turn
// into the model's selection (`selectedIndex`, the trim range, the ticked rows) and into
// the player's files; the waveform, transport and export panels follow those.
//
// Message thread only.

#include "media/CorvaneContents.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/recordings/ColourFilter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class FilePlayer;

class Recordings final : public juce::Component,
                         public juce::ComponentListener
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
        RecordingItem (Recordings& list, const RecordingEntry& entry, CorvaneContents& contents, FilePlayer& player);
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
        /** Returns a chapter line; the lines are made when the row first opens, or here. */
        Chapter& getChapter (int index);
        bool hasBadge() const noexcept { return badge != nullptr; }

        /** Runs one animation step (the timer's). */
        void timerCallback() override;

    private:
        void nameChanged (const juce::String& text);
        void selectedChanged (bool value);
        void expandedChanged (bool value);
        void tickedCountChanged (int count);
        void updateDescription();
        /** Makes the chapter lines, once. */
        void makeChapterLines();

        Recordings& list;
        CorvaneContents& contents;
        FilePlayer& player;
        std::vector<ChapterRange> chapters;
        double recordingRate = 0.0;
        juce::Label nameLabel, kindLabel, dateLabel, durationLabel;
        juce::ToggleButton tickBox;
        juce::DrawableButton expandButton{{}, juce::DrawableButton::ImageFitted};
        std::vector<std::unique_ptr<Chapter>> chapterLines;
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
    /** Deletes and recreates every row and header from the contents. */
    void rebuild();
    /** Shows the rows that pass the colour filter and whose show is open. */
    void applyFilters();
    /** Opens every closed show. */
    void expandAllShows();

    /** Rewrites the contents' ticked indices from the rows (run by a row's tick). */
    void tickedRowsChanged();
    /** Selects the whole of the player's recording, 0 to its length; while its files open,
        the end follows once they have (unless another range was chosen meanwhile). */
    void selectWholeRecording();

    int getNumRows() const noexcept { return (int)rows.size(); }
    RecordingItem& getRow (int index) { return *rows[(size_t)index]; }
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
    void deleteRows();
    /** Ticks the rows `tick` picks (every row unticked for none), then counts once. */
    void tickRows (const std::function<bool (const RecordingItem&)>& tick);
    void selectedIndexChanged (int32_t index);
    void applyColour (int32_t colour);
    void renameSelected (const juce::String& text);
    void setScrollBarColours();
    void playerOpenSettled();

    CorvaneContents& contents;
    FilePlayer& player;
    Property_Base<int32_t>& colourFilter;
    std::vector<std::unique_ptr<RecordingItem>> rows;
    std::vector<std::unique_ptr<ShowItem>> showItems;
    juce::Viewport viewport;
    juce::Component content;
    bool rebuilding = false;
    bool tickingRows = false; // inside tickRows(): the count waits for its end
    bool layingOut = false;   // inside resized(): the rows it places do not ask for another
    /** A whole selection was made while the player's files opened: its end is their length. */
    bool wholeSelectionPending = false;
    std::vector<sigslot::scoped_connection> connections;
    std::vector<sigslot::scoped_connection> showConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Recordings)
};
