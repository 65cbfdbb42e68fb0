#pragma once

// The playback bar under the waveform: play and pause, 15 s back and 30 s forwards, and the
// jumps to the previous or next marker (or dropout, in the search mode of the recording
// transmitters). The jump positions come from the markers strip.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "media/CorvaneContents.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/RecordBinding.h"
#include "ui/recordings/MarkerSearch.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class FilePlayer;

class TransportPanel final : public juce::Component,
                             public juce::Button::Listener
{
public:
    /** The round play and pause button; toggled on while the player plays. */
    class PlayPauseButton final : public juce::Button
    {
    public:
        PlayPauseButton();
        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
    };

    TransportPanel (FilePlayer& player, CorvaneContents& contents, Property_Base<BaseSessionInfo::UID>& deviceKey,
                    Property_Base<uint64_t>& nextTarget, Property_Base<uint64_t>& previousTarget, Property_Base<MarkerSearch>& markerSearch);
    ~TransportPanel() override;

    /** Selects ten seconds around a target (and the whole dropout stretch it starts). */
    void selectAroundTarget (uint64_t target);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    /** What a Play that could not start says, beside the buttons; hidden otherwise. */
    juce::Label& getNoticeLabel() noexcept { return noticeLabel; }
    static constexpr const char* noOutputText = "No sound output device: connect one, or choose one in the settings.";

    PlayPauseButton& getPlayPauseButton() noexcept { return *playPauseButton; }
    juce::DrawableButton& getNextMarkerButton() noexcept { return nextMarkerButton; }
    juce::DrawableButton& getPreviousMarkerButton() noexcept { return previousMarkerButton; }
    juce::DrawableButton& getMarkerSearchButton() noexcept { return markerSearchButton; }
    juce::DrawableButton& getBackButton() noexcept { return backButton; }
    juce::DrawableButton& getForwardButton() noexcept { return forwardButton; }

private:
    void onSelectedIndexChanged (int32_t index);
    void onFilesChanged (const juce::StringArray& files);
    void onPlayingChanged (bool playing);
    void onNextTargetChanged (uint64_t value);
    void onPreviousTargetChanged (uint64_t value);
    void onMarkerSearchChanged (MarkerSearch mode);
    void onDeviceChanged (BaseSessionInfo::UID key);

    FilePlayer& player;
    CorvaneContents& contents;
    Property_Base<uint64_t>& nextTarget;
    Property_Base<uint64_t>& previousTarget;
    Property_Base<MarkerSearch>& markerSearch;
    MarkerList markerSet;
    std::unique_ptr<PlayPauseButton> playPauseButton;
    juce::DrawableButton nextMarkerButton{"next", juce::DrawableButton::ImageStretched};
    juce::DrawableButton previousMarkerButton{"previous", juce::DrawableButton::ImageStretched};
    juce::DrawableButton markerSearchButton{"search", juce::DrawableButton::ImageOnButtonBackground};
    juce::DrawableButton backButton{"back", juce::DrawableButton::ImageFitted};
    juce::DrawableButton forwardButton{"forward", juce::DrawableButton::ImageFitted};
    juce::Label noticeLabel;
    void setNotice (const juce::String& text);

    std::vector<sigslot::scoped_connection> connections;
    RecordBinding deviceBinding; // follows the device key
};
