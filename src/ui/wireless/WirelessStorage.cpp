/*
 * Shows and manages a transmitter's recording storage. Changes in the device record lead to
 * update(), which may start a volume question on a detached thread and then calls show() to redraw
 * from the record and the last answer. The answer is posted back to volumeSpaceAnswered(), which
 * stores it if it still fits and calls show() again. openQuestion tracks the question that is out
 * and knownSpace the last accepted answer; both are touched on the message thread alone. Erasing
 * goes through a modal confirmation to the formatter.
 */
#include "ui/wireless/WirelessStorage.h"

#include "core/DeviceClasses.h"
#include "core/wireless/Pellan2DiskFormatter.h"
#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/common/OwnedQuestions.h"
#include "ui/common/WirelessIcons.h"

#include <cmath>
#include <sys/statvfs.h>
#include <thread>
#include <utility>

std::optional<VolumeSpace> queryVolumeSpace (const juce::String& path)
{
    struct statvfs info
    {
    };
    // This call can block for as long as the volume takes to answer, which is why the row runs it
    // away from the message thread.
    if (path.isEmpty() || ::statvfs (path.toRawUTF8(), &info) != 0)
        return std::nullopt;
    VolumeSpace space;
    // Block counts are in units of f_frsize, and both factors are widened first so the product is
    // 64-bit: 7,812,500 blocks of 4096 bytes make 32,000,000,000. f_bavail leaves out blocks
    // reserved for privileged users.
    space.totalBytes = (int64_t)info.f_blocks * (int64_t)info.f_frsize;
    space.freeBytes = (int64_t)info.f_bavail * (int64_t)info.f_frsize;
    return space;
}

StorageFigures storageFiguresFor (const VolumeSpace& space, uint32_t deviceClass, bool uncompressed)
{
    StorageFigures figures;
    const auto total = juce::jmax ((int64_t)0, space.totalBytes);
    // Negative counts become 0 and so read as full. A free count above the total is kept as it is;
    // the fraction below then falls back to its minimum.
    const auto free = juce::jlimit ((int64_t)0, juce::jmax (total, space.freeBytes), space.freeBytes);

    if (free == 0)
    {
        figures.full = true;
        figures.text = juce::translate ("No free space. Oldest recordings will be overwritten");
    }
    else
    {
        double hours = 0.0;
        bool plus = false;
        if (deviceClass == DeviceClass::varnelTx || deviceClass == DeviceClass::pellan3Tx)
        {
            // The divisor is 4 bytes x 48000 samples x 3600 seconds, the bytes in one hour.
            // 10,000,000,000 free bytes give 14.47, shown as 14.
            hours = (double)free / 691200000.0;
        }
        else
        {
            const double bytesPerSample = uncompressed ? 3.052205882352941 : 0.5227591036414566;
            hours = (double)free / (bytesPerSample * 48000.0 * 3600.0);
            // The plus marks a fraction that rounding down hides. 10,000,000,000 free bytes give
            // about 18.96 hours uncompressed, shown as "18+", and about 110.7 compressed, shown as
            // "110+".
            plus = hours != std::floor (hours);
        }
        figures.text = juce::String ((juce::int64)std::floor (hours)) + (plus ? "+ " : " ") + juce::translate ("HOURS REMAINING");
    }

    // The used share never goes below 0.09, so a nearly empty volume still shows a piece of bar: 5
    // of 100 used gives 0.09, 75 of 100 gives 0.75. The test on total avoids dividing by zero.
    figures.progress = total > 0 ? juce::jmax (0.09, (double)(total - free) / (double)total) : 0.09;
    return figures;
}

WirelessStorage::WirelessStorage (Session& s, Pellan2DiskFormatter& diskFormatter)
    : session (s)
    , formatter (diskFormatter)
    , volumeSpace (&queryVolumeSpace)
    , overwriteIcon (WirelessIcons::make (WirelessIcons::Icon::overwrite))
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    titleLabel.setText (juce::translate ("RECORDING"), juce::dontSendNotification);
    titleLabel.setFont (AppFonts::getFontWithPointHeight (14.0f, 1));
    titleLabel.setJustificationType (juce::Justification (2));
    addAndMakeVisible (titleLabel);

    formatChoice.addItem (juce::translate ("RECORDING_COMPRESSED"), 1);
    formatChoice.addItem (juce::translate ("RECORDING_UNCOMPRESSED"), 2);
    formatChoice.setJustificationType (juce::Justification (1));
    formatChoice.addListener (this);
    // Added hidden; showRecordingFormat decides when it appears, and resized() lays out the rows
    // by its visibility.
    addChildComponent (formatChoice);

    usageBar.setPercentageDisplay (false);
    usageBar.setAccessible (false);
    addAndMakeVisible (usageBar);

    remainingLabel.setFont (AppFonts::getFontWithPointHeight (12.0f, 0));
    remainingLabel.setJustificationType (juce::Justification (20));
    addAndMakeVisible (remainingLabel);

    auto trash = WirelessIcons::makeRecoloured (WirelessIcons::Icon::trash, juce::Colours::black, juce::Colours::white);
    eraseButton.setImages (trash.get());
    eraseButton.setEdgeIndent (3);
    eraseButton.setColour (juce::DrawableButton::backgroundColourId, AppColours::get (26));
    eraseButton.setColour (juce::ComboBox::outlineColourId, AppColours::get (26));
    eraseButton.setDescription (juce::translate ("Format storage"));
    eraseButton.addListener (this);
    addAndMakeVisible (eraseButton);

    overwriteIcon->replaceColour (juce::Colours::black, juce::Colours::white);
    addChildComponent (*overwriteIcon);

    binding.followKeyChangesLeaving (
        deviceKey, [this]
        { unbindDevice(); },
        [this] (UID key)
        { bindDevice (key); });
    // This connection lives in its own binding because bindDevice() clears the other one for each
    // device, and the row's own property must stay connected through that.
    lifetime.connect (showRecordingFormat.changed, [this] (bool shown)
                      {
        formatChoice.setVisible (shown);
        resized(); });
    WirelessStorage::lookAndFeelChanged();
    update();
}

WirelessStorage::~WirelessStorage()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // The callbacks capture this, so they are cut before the members go. Threads still waiting on
    // a volume need no stop: their weak reference turns null and the answer is ignored.
    lifetime.clear();
    binding.stopFollowing();
}

void WirelessStorage::setVolumeSpaceQuery (VolumeSpaceQuery query)
{
    volumeSpace = std::move (query);
    // Asks with the new query at once. If a question about this volume is out, it keeps its copy
    // of the old query, and the new one is used after that answer.
    update();
}

Session::DeviceSlot* WirelessStorage::findRecord()
{
    const auto key = deviceKey.get();
    if (key == emptySessionKey)
        return nullptr;
    auto& record = session.getDeviceState (key);
    // A record carrying another uid means the session does not know this device, so callers get
    // null.
    return record.uid == key ? &record : nullptr;
}

void WirelessStorage::bindDevice (UID key)
{
    if (!DeviceClass::isTransmitter (key.deviceClass))
        return;
    auto& record = session.getDeviceState (key);
    if (record.uid != key)
        return;
    auto& w = record.wireless;
    // Clearing first keeps a repeated bind from leaving connections to an earlier record beside
    // the new ones.
    binding.clear();
    binding.follow (w.recordEnable, [this] (uint8_t v)
                    { setFormatSelection (v); });
    binding.follow (w.storageState, [this] (MassStorageState)
                    { update(); });
    binding.follow (w.storagePath, [this] (const juce::String&)
                    { update(); });
    binding.follow (w.recordingMode, [this] (WirelessTxDevice::RecordingModeType)
                    { update(); });
    // Following reports later changes; the format already in the record is selected here, and this
    // call also runs update().
    setFormatSelection (w.recordEnable.get());
}

void WirelessStorage::unbindDevice()
{
    // Otherwise a page that waits on this flag could stay held by a unit the row has left.
    isCalculating.set (false);
}

void WirelessStorage::setFormatSelection (uint8_t value)
{
    const bool enabled = formatChoice.isEnabled();
    // Stored 0 and 1 map to item ids 1 and 2, since a combo box uses id 0 for no selection.
    // Without notification, comboBoxChanged() does not write the value back to the record.
    formatChoice.setSelectedId ((int)value + 1, juce::dontSendNotification);
    formatChoice.setEnabled (enabled);
    update();
}

void WirelessStorage::comboBoxChanged (juce::ComboBox* box)
{
    if (box != &formatChoice)
        return;
    auto* record = findRecord();
    // With nothing selected the id is 0 and the value -1, which is refused below.
    const int value = formatChoice.getSelectedId() - 1;
    if (record == nullptr || value < 0 || value > 1)
        return;
    record->wireless.recordEnable.set ((uint8_t)value);
}

void WirelessStorage::update()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (auto* record = findRecord())
    {
        const auto& w = record->wireless;
        // The mounting state together with a non-empty path counts as mounted; without a path
        // there is nothing to ask about yet.
        if (w.storageState.get() == massStorageMounting && w.storagePath.get().isNotEmpty())
            askVolumeSpace (w.storagePath.get());
    }
    show();
}

void WirelessStorage::askVolumeSpace (const juce::String& path)
{
    const auto key = deviceKey.get();
    if (openQuestion.has_value() && openQuestion->key == key && openQuestion->path == path)
    {
        // Repeated updates while a question is out collapse into one repeat: five calls during a
        // slow answer cause a single further question, not five threads.
        openQuestion->askAgain = true;
        return;
    }
    // A question about another unit or volume may never return: this one is asked anyway.
    const auto id = ++questionsAsked;
    // Replacing the entry disowns the earlier question. If question 1 was about another volume and
    // this is 2, a late answer 1 no longer matches the id and cannot close this one.
    openQuestion = OpenQuestion{id, key, path, false};
    // Not waited for by anybody: the question holds only copies and a weak reference, so a
    // volume that never answers keeps one thread and nothing else.
    std::thread ([query = volumeSpace, id, path, key, row = juce::WeakReference<WirelessStorage> (this)]
                 {
                     auto space = query ? query (path) : std::nullopt;
                     // The weak reference is only resolved on the message thread, where the row is
                     // used, so the row cannot vanish between the check and the call.
                     juce::MessageManager::callAsync ([row, id, key, path, space]
                                                      {
                                                          if (auto* self = row.get())
                                                              self->volumeSpaceAnswered (id, key, path, space); }); })
        .detach();
}

void WirelessStorage::volumeSpaceAnswered (uint64_t id, UID key, const juce::String& path, std::optional<VolumeSpace> space)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    const bool own = openQuestion.has_value() && openQuestion->id == id;
    const bool askAgain = own && openQuestion->askAgain;
    // This must come before the repeat below; with the entry still set, askVolumeSpace() would
    // merely mark it again and start nothing.
    if (own)
        openQuestion.reset();
    auto* record = findRecord();
    const bool mounted = record != nullptr && record->wireless.storageState.get() == massStorageMounting && record->wireless.storagePath.get().isNotEmpty();
    // An answer about a unit or volume the row no longer shows is dropped.
    if (mounted && key == deviceKey.get() && path == record->wireless.storagePath.get())
        knownSpace = KnownSpace{key, path, space};
    if (askAgain && mounted)
        askVolumeSpace (record->wireless.storagePath.get());
    // Calls show() and not update(), because update() would ask the volume again and each answer
    // would set off the next question without end.
    show();
}

void WirelessStorage::show()
{
    juce::String text;
    auto barColour = AppColours::get (25);
    float barAlpha = 1.0f;
    // Every shown value starts from a default here, so a row without a known device ends up with
    // empty text, an empty bar and erasing disabled.
    progress = 0.0;
    bool eraseEnabled = false, overwriteShown = false;
    // Only a volume not located yet holds the page; one whose size is still being asked
    // shows the same bar and text, and the page stays usable.
    bool locating = false;

    WirelessTxDevice::RecordingModeType recordingMode = WirelessTxDevice::recordingOff;
    if (auto* record = findRecord())
    {
        auto& w = record->wireless;
        recordingMode = w.recordingMode.get();
        const auto state = w.storageState.get();
        if (state == massStorageEnded)
        {
            text = juce::translate ("MOUNTING_MASS_STORAGE_ERROR");
        }
        else if (state == massStorageMounting && w.storagePath.get().isEmpty())
        {
            locating = true;
            // A value below 0 makes a JUCE progress bar show activity instead of a fraction.
            progress = -1.0;
            barAlpha = 0.25f;
            barColour = juce::Colour (0xff545454u);
            text = juce::translate ("CALCULATING");
        }
        else if (state == massStorageMounting)
        {
            eraseEnabled = true;
            // Both unit and path must match, or one volume's figures could appear under another.
            // While the same volume is asked again, the earlier answer still matches and stays on
            // show.
            const bool answered = knownSpace.has_value() && knownSpace->key == record->uid && knownSpace->path == w.storagePath.get();
            const auto space = answered ? knownSpace->space : std::nullopt;
            if (!answered)
            {
                // Until the volume has answered the row works its figures out.
                progress = -1.0;
                barAlpha = 0.25f;
                barColour = juce::Colour (0xff545454u);
                text = juce::translate ("CALCULATING");
            }
            else if (!space.has_value())
            {
                // An unanswered question is not an empty volume.
                text = juce::translate ("Storage size unknown");
            }
            else
            {
                const auto figures = storageFiguresFor (*space, record->uid.deviceClass, w.recordEnable.get() == 1);
                text = figures.text;
                progress = figures.progress;
                if (figures.full)
                {
                    barColour = AppColours::get (24);
                    overwriteShown = true;
                }
            }
        }
    }

    remainingLabel.setText (text, juce::dontSendNotification);
    eraseButton.setEnabled (eraseEnabled);
    overwriteIcon->setVisible (overwriteShown);
    usageBar.setAlpha (barAlpha);
    usageBar.setColour (juce::ProgressBar::foregroundColourId, barColour);
    isCalculating.set (locating);
    // The format can be chosen only once the volume is located and the recording mode is neither
    // of these two.
    formatChoice.setEnabled (!locating && recordingMode != WirelessTxDevice::recordingAlways && recordingMode != WirelessTxDevice::recordingButton);
    // The remaining-time label is sized to its text, which may just have changed.
    resized();
    repaint();
}

void WirelessStorage::buttonClicked (juce::Button* b)
{
    if (b == &eraseButton)
        askToErase();
}

void WirelessStorage::askToErase()
{
    // The key is kept because the row may move to another device while the window is open.
    const auto askedKey = deviceKey.get();
    if (findRecord() == nullptr)
        return;

    // The answers are given their results here, so Cancel can never mean Delete whatever
    // look-and-feel builds the window.
    auto* parent = getParentComponent();
    auto* window = new juce::AlertWindow (juce::translate ("DELETE_RECORDINGS_TITLE"), juce::translate ("DELETE_RECORDINGS_MESSAGE"),
                                          juce::MessageBoxIconType::NoIcon, parent);
    if (parent != nullptr)
        window->setLookAndFeel (&parent->getLookAndFeel());
    window->addButton (juce::translate ("CANCEL"), 0, juce::KeyPress (juce::KeyPress::escapeKey));
    window->addButton (juce::translate ("DELETE"), 1, juce::KeyPress (juce::KeyPress::returnKey));

    // The row may be deleted while the question is open; this pointer then reads as null in the
    // callback.
    juce::Component::SafePointer<WirelessStorage> row (this);
    markQuestionOwner (*window, *this);
    // The last argument makes the window delete itself once dismissed, so the raw pointer needs no
    // other owner.
    window->enterModalState (true, juce::ModalCallbackFunction::create ([row, askedKey] (int result)
                                                                        {
        // Erase only the unit the user was asked about, and only while the row shows it.
        if (result != 1 || row == nullptr || row->deviceKey.get() != askedKey || row->findRecord() == nullptr)
            return;
        // start() takes no argument, so the unit has to be set before it.
        row->formatter.deviceId.set (askedKey.id);
        row->formatter.start(); }),
                             true);
}

void WirelessStorage::paint (juce::Graphics& g)
{
    g.fillAll (AppColours::get (14));
    g.setColour (AppColours::get (22));
    // Drawn behind the bar and one pixel larger on each side, this shows as its outline.
    g.fillRoundedRectangle (usageBar.getBounds().expanded (1).toFloat(), 14.0f);
}

void WirelessStorage::resized()
{
    const int w = getWidth(), h = getHeight();
    // Cuts a height to what is left below y: with h = 50, a 29-pixel row at 31 gets 19, and one
    // starting below the bottom gets 0.
    auto clampH = [h] (int y, int height)
    { return juce::jmax (0, juce::jmin (height, h - y)); };

    const int row1 = juce::jmin (31, h);
    titleLabel.setBounds (0, row1, juce::jmin (187, w), clampH (row1, 29));
    int barRowY = row1;
    int barRowH = clampH (row1, 29);
    if (formatChoice.isVisible())
    {
        formatChoice.setBounds (juce::jmin (w, 187 + 13), row1, juce::jmax (0, juce::jmin (358, w - 200)), barRowH);
        // With the format choice visible the bar moves to its own row at 31 + 29 + 19 = 79;
        // otherwise it shares the title's row at 31.
        barRowY = juce::jmin (h, row1 + 29 + 19);
        barRowH = clampH (barRowY, 28);
    }
    const int barX = juce::jmin (204, w);
    const int barW = juce::jmax (0, juce::jmin (320, w - barX));
    usageBar.setBounds (barX, barRowY, barW, barRowH);
    overwriteIcon->setBounds (juce::Rectangle<int> (16, 16).withCentre (usageBar.getBounds().getCentre()));
    eraseButton.setBounds (barX + barW + 5, barRowY, 28, barRowH);

    const auto font = remainingLabel.getFont();
    const int textWidth = (int)std::ceil (font.getStringWidthFloat (remainingLabel.getText())) + 20;
    const int span = juce::jmin (325, juce::jmax (0, w - barX));
    const int labelY = barRowY + barRowH;
    // Centres the text under the bar area: from barX 204 with a span of 325, a width of 165 starts
    // at 284. Text wider than the span sticks out equally on both sides.
    remainingLabel.setBounds (barX + (span - textWidth) / 2, labelY, textWidth, clampH (labelY, 21));
}

void WirelessStorage::lookAndFeelChanged()
{
    titleLabel.setColour (juce::Label::textColourId, AppColours::get (64));
    formatChoice.setColour (juce::ComboBox::outlineColourId, AppColours::get (2));
    formatChoice.setColour (juce::ComboBox::backgroundColourId, AppColours::get (29));
    formatChoice.setColour (juce::ComboBox::buttonColourId, AppColours::get (43));
    formatChoice.setColour (juce::ComboBox::arrowColourId, AppColours::get (29));
    // The bar's foreground is not set here, since show() picks it by storage state.
    usageBar.setColour (juce::ProgressBar::backgroundColourId, AppColours::get (23));
    remainingLabel.setColour (juce::Label::textColourId, AppColours::get (27));
}
