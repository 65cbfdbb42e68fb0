#pragma once

// The list column of the recordings page: the selection strip (New, All, None, the sort box
// and the colour filter) over the recordings list. The column hands the page's folder and
// device to the contents model and owns the page's colour filter.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "media/CorvaneContents.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/RecordBinding.h"
#include "ui/recordings/ColourFilter.h"
#include "ui/recordings/Recordings.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class FilePlayer;

/** The strip above the list: bulk selection, sort order and colour filter. */
class RecordingSelectionPanel final : public juce::Component,
                                      public juce::Button::Listener,
                                      public juce::ComboBox::Listener
{
public:
    RecordingSelectionPanel (CorvaneContents& contents, Recordings& list, Property_Base<int32_t>& colourFilter,
                             sigslot::signal<>& expandAllShows, sigslot::signal<>& clearSelection);
    ~RecordingSelectionPanel() override;

    /** Clears the selection and unticks every row. */
    void selectNone();

    void lookAndFeelChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* box) override;

    juce::TextButton& getNewButton() noexcept { return newButton; }
    juce::TextButton& getAllButton() noexcept { return allButton; }
    juce::TextButton& getNoneButton() noexcept { return noneButton; }
    juce::ComboBox& getSortBox() noexcept { return sortBox; }
    ColourFilter& getColourFilter() noexcept { return *colourFilterButton; }

private:
    void newCountChanged (int32_t count);
    void sortTypeChanged (CorvaneContents::SortType type);
    void selectedIndexChanged (int32_t index);

    CorvaneContents& contents;
    Recordings& list;
    Property_Base<int32_t>& colourFilter;
    sigslot::signal<>& expandAllShows;
    juce::TextButton newButton{"New"}, allButton{"All"}, noneButton{"None"};
    juce::ComboBox sortBox;
    std::unique_ptr<ColourFilter> colourFilterButton;
    RecordBinding lifetime;
};

class RecordingListPanel final : public juce::Component
{
public:
    /** `clearSelection` and `deviceKey` are the page's; none is owned. */
    RecordingListPanel (CorvaneContents& contents, FilePlayer& player, sigslot::signal<>& clearSelection,
                        Property_Base<BaseSessionInfo::UID>& deviceKey);
    ~RecordingListPanel() override;

    /** The folder whose recordings are listed. */
    Property_Base<juce::String> location;
    /** -1 all colours, else the one colour index shown. */
    Property_Base<int32_t> colourFilter{-1};
    /** Opens every show header. */
    sigslot::signal<> expandAllShows;

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;

    Recordings& getList() noexcept { return *list; }
    RecordingSelectionPanel& getSelectionPanel() noexcept { return *selectionPanel; }

private:
    void contentsChanged();
    void locationChanged (const juce::String& path);

    CorvaneContents& contents;
    Property_Base<BaseSessionInfo::UID>& deviceKey;
    std::unique_ptr<Recordings> list;
    std::unique_ptr<RecordingSelectionPanel> selectionPanel;
    RecordBinding lifetime;
};

/** Returns the contents' device tag of a key: the id in decimal, then "type" and the class. */
juce::String recordingsDeviceTag (BaseSessionInfo::UID key);
