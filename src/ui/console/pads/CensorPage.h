#pragma once

// The censor part of a mixer pad's page: while the pad is held the console mutes every
// channel and plays the beep tone or a custom sound. The custom sound is the pad's ordinary
// sound file, put on the console by the pad assigner; here it is chosen, cleared and
// previewed on this computer through the application's file player.
//
// Building it writes nothing; the controls follow the pad's values. The preview leaves the
// player's file alone unless it is the preview this page loaded. Message thread only.

#include "core/BaseSessionInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "sync/SyncPropertyBase.h"
#include "sync/TdSyncPads.h"
#include "ui/common/RecordBinding.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class DirectoryChooser;
class FilePlayer;
class PadAssigner;
class Session;

class CensorPage : public juce::Component,
                   public juce::Button::Listener,
                   private SyncPropertyBase<bool>::Listener,
                   private SyncPropertyBase<juce::String>::Listener
{
public:
    using UID = BaseSessionInfo::UID;

    /** "Beep Tone" (kind 0) or "Custom" (kind 1). */
    class CensorButton final : public juce::Button
    {
    public:
        explicit CensorButton (int kind);
        void setSelected (bool selected);
        bool isSelected() const noexcept { return selected; }
        juce::Label& getCaption() noexcept { return caption; }
        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
        void resized() override;

    private:
        juce::Label caption;
        juce::Colour background;
        bool selected = false;
    };

    /** Load (kind 0), play or stop (1) and clear (2). */
    class ActionButton final : public juce::Button
    {
    public:
        explicit ActionButton (int kind);
        /** Kind 1: the stop square while playing, else the play triangle. */
        void setPlaying (bool playing);
        bool isPlaying() const noexcept { return playing; }
        int getKind() const noexcept { return kind; }
        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
        void resized() override;

    private:
        const int kind;
        std::unique_ptr<juce::Drawable> icon;
        juce::Rectangle<int> iconBox;
        juce::Label caption;
        juce::Colour background;
        bool playing = false;
    };

    /** The preview's progress on a thin track; it takes no input. */
    class CensorScrubber final : public juce::Component
    {
    public:
        CensorScrubber();
        void setProgress (float progress);
        float getProgress() const noexcept { return progress; }
        juce::Rectangle<float> getTrack() const noexcept { return track; }
        void paint (juce::Graphics& g) override;
        void resized() override;

    private:
        juce::Path knob, bar;
        juce::Rectangle<float> track{0.0f, 0.0f, 355.0f, 5.0f};
        const float cornerSize = 5.5f;
        float progress = 0.0f;
    };

    /** None of the references is owned; `chooser` asks for the sound file to load. */
    CensorPage (TdSyncTypes::SoundPads& pads, Property_Base<int>& selectedPad, juce::AudioFormatManager& formats, Session& deviceSession,
                Property_Base<UID>& currentDevice, PadAssigner& assigner, Property_Base<int>& assignedPad, FilePlayer& player,
                sigslot::signal<>& stopPreview, DirectoryChooser& chooser);
    ~CensorPage() override;

    /** Follows the pad with this index; no record (-1 included) leaves the page unbound. */
    void bindPad (int padIndex);

    /** Returns the pad's sound file on the mounted storage, or an empty path when no storage
        is mounted or the pad has no file. */
    juce::String previewPath() const;

    void buttonClicked (juce::Button* button) override;
    void resized() override;

    CensorButton& getBeepToneButton() noexcept { return beepToneButton; }
    CensorButton& getCustomButton() noexcept { return customButton; }
    ActionButton& getLoadButton() noexcept { return loadButton; }
    ActionButton& getPlayButton() noexcept { return playButton; }
    ActionButton& getClearButton() noexcept { return clearButton; }
    CensorScrubber& getScrubber() noexcept { return scrubber; }
    juce::Label& getDescriptionLabel() noexcept { return description; }
    TdSyncTypes::Pad* getBoundPad() const noexcept { return pad.get(); }

private:
    void syncPropertyChanged (SyncPropertyBase<bool>& property) override;
    void syncPropertyChanged (SyncPropertyBase<juce::String>& property) override;
    void refreshControls();
    void load();
    void togglePreview();
    void onPlayingChanged (bool playing);
    void stopOwnPreview();

    std::shared_ptr<TdSyncTypes::Pad> pad;
    TdSyncTypes::SoundPads& pads;
    Property_Base<int>& selectedPad;
    juce::AudioFormatManager& formats;
    Session& deviceSession;
    Property_Base<UID>& currentDevice;
    PadAssigner& assigner;
    Property_Base<int>& assignedPad;
    FilePlayer& player;
    DirectoryChooser& chooser;

    juce::Label description;
    CensorButton beepToneButton{0}, customButton{1};
    ActionButton loadButton{0}, playButton{1}, clearButton{2};
    CensorScrubber scrubber;
    juce::File lastLocation;
    /** The file this page put in the player, empty when none. */
    juce::String previewFile;

    RecordBinding customListener;
    RecordBinding fileListener;
    sigslot::scoped_connection selection, playingConnection, positionConnection, stopConnection;
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CensorPage)
};
