#pragma once

// The row of a wireless page that manages a transmitter's onboard recording storage: the
// recording format choice, a bar of how full the storage is with the remaining recording
// time under it, and a button that erases every recording after a confirmation.
//
// The row reads the device's slot record and writes only the recording format, from the
// format choice; erasing is the engine's disk formatter's job. The size of a mounted volume
// comes from a query the owner may replace (tests give byte counts).
//
// Message thread only, but for the volume query: a transmitter's volume on USB may take
// seconds to answer, so each question runs on a thread of its own and its answer is posted
// back; an answer for another unit or path than the row shows by then is dropped, and the
// row never waits for a question (one it has left keeps nothing of the row).

#include "core/BaseSessionInfo.h"
#include "core/Session.h"
#include "sync/Property.h"
#include "ui/common/OnScreenProgressBar.h"
#include "ui/common/RecordBinding.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class Pellan2DiskFormatter;

/** The size of a volume and the bytes free to the caller. */
struct VolumeSpace
{
    int64_t totalBytes = 0;
    int64_t freeBytes = 0;
};

/** Asks for the space of the volume holding a path; none when the question failed. */
using VolumeSpaceQuery = std::function<std::optional<VolumeSpace> (const juce::String& path)>;

/** Returns the operating system's answer for the volume holding path (statvfs). */
std::optional<VolumeSpace> queryVolumeSpace (const juce::String& path);

/** Returns the text and fraction the storage row shows for a mounted volume. */
struct StorageFigures
{
    juce::String text;
    double progress = 0.0;
    bool full = false;
};

/** Works out the remaining recording time of a transmitter's volume: device class 11 and
    12 record four bytes a sample and never show a plus sign; others by the recording format. */
StorageFigures storageFiguresFor (const VolumeSpace& space, uint32_t deviceClass, bool uncompressed);

class WirelessStorage : public juce::Component,
                        public juce::ComboBox::Listener,
                        public juce::Button::Listener
{
public:
    using UID = BaseSessionInfo::UID;

    WirelessStorage (Session& session, Pellan2DiskFormatter& formatter);
    ~WirelessStorage() override;

    /** The device shown; the no-device key at first. */
    Property_Base<UID> deviceKey{emptySessionKey};
    /** Whether the compressed/uncompressed choice is shown (the owning page sets it). */
    Property_Base<bool> showRecordingFormat{false};
    /** True while a mounted transmitter's volume has not been located yet. */
    Property_Base<bool> isCalculating{false};

    /** Replaces the volume query (tests give byte counts). It is called on a thread of its
        own, so it must hold nothing of the caller that may go before it returns. */
    void setVolumeSpaceQuery (VolumeSpaceQuery query);

    /** Returns true while a question about the shown unit's volume is out. */
    bool isAskingVolumeSpace() const { return openQuestion.has_value() && openQuestion->key == deviceKey.get(); }

    void bindDevice (UID key);
    void unbindDevice();
    /** Selects the stored format without notification, then updates. */
    void setFormatSelection (uint8_t value);
    /** Recomputes every visible part from the record, and asks a mounted volume its space
        again (the figures follow once it has answered). */
    void update();

    void comboBoxChanged (juce::ComboBox* box) override;
    void buttonClicked (juce::Button* b) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void lookAndFeelChanged() override;

    juce::ComboBox& getFormatChoice() noexcept { return formatChoice; }
    juce::ProgressBar& getUsageBar() noexcept { return usageBar; }
    juce::Label& getRemainingLabel() noexcept { return remainingLabel; }
    juce::DrawableButton& getEraseButton() noexcept { return eraseButton; }
    juce::Drawable& getOverwriteIcon() noexcept { return *overwriteIcon; }
    double getProgress() const noexcept { return progress; }

private:
    /** The record of deviceKey when the session knows it. */
    Session::DeviceSlot* findRecord();
    void askToErase();
    /** Asks the space of the shown unit's volume at path, unless that question is out (then
        it is asked again once that one is answered). */
    void askVolumeSpace (const juce::String& path);
    /** The answer of question `id`, on the message thread. */
    void volumeSpaceAnswered (uint64_t id, UID key, const juce::String& path, std::optional<VolumeSpace> space);
    /** Recomputes every visible part from the record and the last answer. */
    void show();

    Session& session;
    Pellan2DiskFormatter& formatter;
    VolumeSpaceQuery volumeSpace;
    /** The last answer, for the unit and path it was asked about. */
    struct KnownSpace
    {
        UID key = emptySessionKey;
        juce::String path;
        std::optional<VolumeSpace> space;
    };
    std::optional<KnownSpace> knownSpace;
    /** The question out about a unit's volume. Each belongs to its unit and path: one that
        never returns holds back nothing that the row shows later. */
    struct OpenQuestion
    {
        uint64_t id = 0;
        UID key = emptySessionKey;
        juce::String path;
        bool askAgain = false;
    };
    std::optional<OpenQuestion> openQuestion;
    uint64_t questionsAsked = 0;
    double progress = 0.0;
    juce::Label titleLabel;
    juce::ComboBox formatChoice;
    OnScreenProgressBar usageBar{progress};
    juce::Label remainingLabel;
    juce::DrawableButton eraseButton{"erase", juce::DrawableButton::ImageOnButtonBackgroundOriginalSize};
    std::unique_ptr<juce::Drawable> overwriteIcon;
    RecordBinding binding;
    RecordBinding lifetime;

    JUCE_DECLARE_WEAK_REFERENCEABLE (WirelessStorage)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WirelessStorage)
};
