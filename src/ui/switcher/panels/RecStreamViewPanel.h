#pragma once

// Starts and stops the followed switcher's recording and live stream, and shows how long
// each has run as the switcher reports it ("00:00:00"): a REC button above the stream
// button, each with a dark time box at its right whose text is red while that one runs.
// The buttons only flip the switcher's state; their own state follows the switcher.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/RecordBinding.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>
#include <vector>

class Session;

class RecStreamViewPanel : public juce::Component,
                           private juce::Button::Listener
{
public:
    /** A drawable button on a grey rounded frame, its inner fill red while on. */
    class RecStreamButton : public juce::DrawableButton
    {
    public:
        RecStreamButton (const juce::String& name, const char* svg);

        void paintButton (juce::Graphics& g, bool isHighlighted, bool isDown) override;

    private:
        std::unique_ptr<juce::Drawable> icon;
    };

    RecStreamViewPanel (Session& session, Property_Base<BaseSessionInfo::UID>& deviceUID);
    ~RecStreamViewPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    RecStreamButton& getRecButton() { return recButton; }
    RecStreamButton& getStreamButton() { return streamButton; }
    const juce::String& getRecordTime() const { return recordTime; }
    const juce::String& getLiveTime() const { return liveTime; }

    /** The two time boxes, in this panel. */
    juce::Rectangle<int> getRecordTimeBox() const;
    juce::Rectangle<int> getLiveTimeBox() const;

private:
    void buttonClicked (juce::Button* button) override;
    void deviceChanged (BaseSessionInfo::UID key);
    void updateTimes (const std::pair<juce::String, juce::String>& times);
    int firstRowHeight() const;
    int gap() const;
    int secondRowHeight() const;

    Session& session;
    Property_Base<BaseSessionInfo::UID>& deviceUID;
    RecStreamButton recButton;
    RecStreamButton streamButton;
    juce::String recordTime;
    juce::String liveTime;
    RecordBinding deviceBinding;
};
