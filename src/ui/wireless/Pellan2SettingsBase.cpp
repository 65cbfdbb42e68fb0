/*
 * Builds the rows and shared header tiles of a wireless settings page and keeps them in step with
 * one device's record. A new device key leads to bindCommonRows, which ties the record's battery,
 * power and clock properties to the show methods. In the other direction buttonClicked looks the
 * record up through findRecord and sets a property, leaving the redraw to whatever follows that
 * property. The output mode, coarse gain and LEDs displays are not bound here, so a subclass has
 * to connect them. resized hands the page height out from top to bottom, and lookAndFeelChanged
 * applies theme colours after construction and after a theme change.
 */
#include "ui/wireless/Pellan2SettingsBase.h"

#include "audio/formats/RecordingFileMetadata.h"
#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/common/FillComponent.h"
#include "ui/common/OwnedQuestions.h"
#include "ui/common/WirelessIcons.h"
#include "ui/wireless/WirelessStorage.h"

#include <ctime>
#include <limits>

namespace
{
// Placeholder greys looked for in the icons and exchanged for a theme colour: this one in the
// merged and split icons, the next in the level and sun icons.
const juce::Colour wirelessGrey767676 (0xff767676u);
const juce::Colour wirelessGrey848484 (0xff848484u);

void wirelessBaseLabel (juce::Label& label, const juce::String& text, juce::Justification justification)
{
    label.setText (juce::translate (text), juce::dontSendNotification);
    label.setFont (AppFonts::getFontWithPointHeight (14.0f, 0));
    label.setJustificationType (justification);
}
} // namespace

//==============================================================================
Pellan2SettingsBase::Pellan2BatteryIndicator::Pellan2BatteryIndicator()
    : outline (WirelessIcons::make (WirelessIcons::Icon::batteryOutline))
    , fill (WirelessIcons::make (WirelessIcons::Icon::batteryFill))
{
    // The scoped connection is declared after `level`, so it is destroyed first and no repaint can
    // be called on a half-destroyed indicator.
    levelConnection = level.changed.connect ([this] (uint8_t)
                                             { repaint(); });
}

void Pellan2SettingsBase::Pellan2BatteryIndicator::paint (juce::Graphics& g)
{
    // The drawing is 21 high and centred vertically: in a 41-high row y0 is 10. The fill starts 3
    // units inside the outline on the left and at the top.
    const auto h = (float)getHeight();
    const auto y0 = (h - 21.0f) / 2.0f;
    const auto value = level.get();
    if (outline != nullptr)
        outline->drawWithin (g, {5.0f, y0, 36.0f, 21.0f}, juce::RectanglePlacement::centred, 1.0f);
    // The fill is 24 wide at 100 %, so 50 % gives 12. At 0 it is skipped rather than drawn with no
    // width.
    if (value > 0 && fill != nullptr)
        // A charge above 100 % (a misreading unit) stays inside the outline.
        fill->drawWithin (g, {8.0f, y0 + 3.0f, (float)juce::jmin ((int)value, 100) * 24.0f / 100.0f, 15.0f},
                          juce::RectanglePlacement::stretchToFit, 1.0f);

    g.setFont (AppFonts::getFontWithPointHeight (14.0f, 0));
    g.setColour (AppColours::get (41));
    // The text shows the value as received, not the clamped one: 120 draws a full bar beside
    // "120%".
    g.drawText (juce::String (value) + "%", juce::Rectangle<int> (48, 0, juce::jmax (0, getWidth() - 48), getHeight()),
                juce::Justification::centredLeft, true);
}

//==============================================================================
Pellan2SettingsBase::Pellan2SettingsBase (Session& s, sigslot::signal<>& startDiagnostics, Property_Base<UID>& powerTarget,
                                          int header, bool clockShown, Property_Base<bool>& hidden)
    : session (s)
    , powerTargetKey (powerTarget)
    , pageHidden (hidden)
    , headerFill (std::make_unique<FillComponent> (AppColours::get (14), FillComponent::rectangle, 3.0f))
    , ledsButton (std::make_unique<SettingsButton>())
    , coarseGainButton (std::make_unique<SettingsButton>())
    , modeButton (std::make_unique<SettingsButton>())
    , mergedIcon (WirelessIcons::make (WirelessIcons::Icon::merged))
    , splitIcon (WirelessIcons::make (WirelessIcons::Icon::split))
    , batteryIndicator (std::make_unique<Pellan2BatteryIndicator>())
    , batteryRowFill (std::make_unique<FillComponent> (AppColours::get (14), FillComponent::rectangle, 3.0f))
    , powerButton (std::make_unique<ColouredDrawableButton> (ColouredDrawableButton::roundedShape))
    , diagnosticsRowFill (std::make_unique<FillComponent> (AppColours::get (14), FillComponent::rectangle, 3.0f))
    , headerHeight (header)
    , clockButton (std::make_unique<ColouredDrawableButton> (ColouredDrawableButton::roundedShape))
    , clockRowFill (std::make_unique<FillComponent> (AppColours::get (14), FillComponent::rectangle, 3.0f))
    , showClock (clockShown)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    addAndMakeVisible (*headerFill);
    addAndMakeVisible (*clockRowFill);
    // Has to come after addAndMakeVisible, which would otherwise leave the fill showing on pages
    // without a clock.
    clockRowFill->setVisible (showClock);
    addAndMakeVisible (*batteryRowFill);
    addAndMakeVisible (*diagnosticsRowFill);

    wirelessBaseLabel (batteryLabel, "Battery", juce::Justification::centredRight);
    addAndMakeVisible (batteryLabel);
    addAndMakeVisible (*batteryIndicator);

    // Only the children are conditional. The clock button itself is built on every page, so the
    // comparison in buttonClicked and the getter stay valid.
    if (showClock)
    {
        wirelessBaseLabel (clockLabel, "CLOCK", juce::Justification::centredRight);
        wirelessBaseLabel (deviceTimeLabel, "DEVICE_TIME", juce::Justification::centredLeft);
        wirelessBaseLabel (deviceTimeValue, {}, juce::Justification::centredLeft);
        addAndMakeVisible (clockLabel);
        addAndMakeVisible (deviceTimeLabel);
        addAndMakeVisible (deviceTimeValue);
        clockButton->imageIndent.set (0.28f);
        clockButton->addListener (this);
        clockButton->setDescription (juce::translate ("Synchronize Clock"));
        addAndMakeVisible (*clockButton);
    }

    wirelessBaseLabel (powerLabel, "Power Toggle", juce::Justification::centredRight);
    powerLabel.setAccessible (false);
    addAndMakeVisible (powerLabel);
    powerButton->imageIndent.set (0.28f);
    powerButton->addListener (this);
    addAndMakeVisible (*powerButton);

    wirelessBaseLabel (diagnosticsLabel, "Diagnostics", juce::Justification::centredRight);
    wirelessBaseLabel (diagnosticsText, "Run a series of diagnostic tests", juce::Justification::centredLeft);
    addAndMakeVisible (diagnosticsLabel);
    addAndMakeVisible (diagnosticsText);
    diagnosticsButton.setButtonText (juce::translate ("Start Diagnostics"));
    diagnosticsButton.setComponentID ("regularFontStyle");
    // Captures the caller's signal by reference, so that signal must outlive the page. This button
    // bypasses buttonClicked and therefore works even when no device is shown.
    diagnosticsButton.onClick = [&startDiagnostics]
    { startDiagnostics(); };
    addAndMakeVisible (diagnosticsButton);

    ledsTitle.setText (juce::translate ("LEDS"), true);
    ledsTitle.setAccessible (false);
    // The LEDs, coarse gain and Mode tiles start hidden, and the base's resized gives them no
    // bounds. A page that uses one has to show it and place it.
    addChildComponent (ledsTitle);
    ledsButton->addListener (this);
    ledsButton->setDescription (ledsTitle.getText());
    addChildComponent (*ledsButton);
    addChildComponent (coarseGainTitle);
    coarseGainButton->imageIndent.set (0.2125f);
    coarseGainButton->addListener (this);
    addChildComponent (*coarseGainButton);
    modeTitle.setText (juce::translate ("Mode"), false);
    modeTitle.setAccessible (false);
    addChildComponent (modeTitle);
    modeButton->imageIndent.set (0.19f);
    modeButton->addListener (this);
    addChildComponent (*modeButton);

    // Nothing needs doing when a key is left, hence the empty first callback. The second one binds
    // the rows to the record of the new key.
    commonBinding.followKeyChangesLeaving (
        deviceKey, [] {},
        [this] (UID key)
        { bindCommonRows (key); });
    // Named with its class because virtual dispatch does not reach a subclass during construction.
    // headerTiles is still empty here, so titles added later get their text colour only from a
    // later call.
    Pellan2SettingsBase::lookAndFeelChanged();
}

Pellan2SettingsBase::~Pellan2SettingsBase()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // The key is cleared while the binding still follows it; once stopFollowing has run, the
    // change would go unheard. Both happen in the destructor body, where the controls that the
    // display callbacks touch still exist.
    deviceKey.set (emptySessionKey);
    commonBinding.stopFollowing();
}

Session::DeviceSlot* Pellan2SettingsBase::findRecord()
{
    // Looked up anew on each call rather than kept, so a click always acts on the key shown at
    // that moment. Callers must test the result for null before writing.
    const auto key = deviceKey.get();
    if (key == emptySessionKey)
        return nullptr;
    auto& record = session.getDeviceState (key);
    // An unknown key yields the record every caller shares: never write into it.
    return record.uid == key ? &record : nullptr;
}

juce::AlertWindow* Pellan2SettingsBase::openApplyNotice (std::function<void()> onApplied)
{
    // Shown as written, in every language.
    auto* window = getLookAndFeel().createAlertWindow ({}, "Changing the recording mode will interfere with ongoing recordings on paired transmitters.",
                                                       "Continue", {}, {}, juce::MessageBoxIconType::NoIcon, 1, this);
    // The notice is answered later, when the page may be gone, so the callback holds a pointer
    // that turns null with the page. The key is remembered as well, because the page can move to
    // another device in the meantime.
    juce::Component::SafePointer<Pellan2SettingsBase> page (this);
    const auto askedKey = deviceKey.get();
    markQuestionOwner (*window, *this);
    // Returns at once without waiting for the answer. The final `true` makes the window delete
    // itself when dismissed, so the returned pointer is not the caller's to delete and is valid
    // only while the notice is open.
    window->enterModalState (true, juce::ModalCallbackFunction::create ([page, askedKey, onApplied] (int result)
                                                                        {
                                                                            // The null test has to come first, since the other
                                                                            // conditions go through the page. If the notice was
                                                                            // opened for device A and the page now shows B, the
                                                                            // keys differ and nothing runs.
                                                                            if (result == 1 && page != nullptr && page->deviceKey.get() == askedKey && page->findRecord() != nullptr)
                                                                                onApplied(); }),
                             true);
    return window;
}

void Pellan2SettingsBase::bindCommonRows (UID key)
{
    auto& record = session.getDeviceState (key);
    // The same test as in findRecord: the shared default record must not be followed either. For
    // an unknown key this method leaves the rows as they were.
    if (key == emptySessionKey || record.uid != key)
        return;
    auto& w = record.wireless;
    commonBinding.followAndShow (w.batteryLevel, [this] (uint8_t v)
                                 { showBatteryLevel (v); });
    commonBinding.followAndShow (w.powerToggle, [this] (bool on)
                                 { showPowerToggle (on); });
    if (showClock)
        commonBinding.followAndShow (w.deviceTime, [this] (uint32_t v)
                                     { showDeviceClock (v); });
}

void Pellan2SettingsBase::buttonClicked (juce::Button* b)
{
    // Without a known record every click ends here, before any property is touched.
    auto* record = findRecord();
    if (record == nullptr)
        return;
    auto& w = record->wireless;

    if (b == clockButton.get())
    {
        // Writes local time, not UTC: deviceClockText takes the offset off again before
        // formatting.
        w.deviceTime.set (Session::localTimeSeconds());
    }
    else if (b == powerButton.get())
    {
        // Set before the toggle changes, so that anything reacting to the toggle already finds
        // this device as the power target.
        powerTargetKey.set (deviceKey.get());
        w.powerToggle.set (!w.powerToggle.get());
    }
    else if (b == ledsButton.get())
    {
        // Bright goes to mid, and every other value, including an unknown one, goes to bright. A
        // tile left blank by showLedsBrightness therefore recovers with one click.
        w.ledBrightness.set (w.ledBrightness.get() == WirelessDevice::ledsBright ? WirelessDevice::ledsMid : WirelessDevice::ledsBright);
    }
    else if (b == modeButton.get())
    {
        // While the mode is not selectable the click is dropped. Otherwise 0 becomes 1 and any
        // other value becomes 0, matching showOutputMode, which shows every non-zero value as
        // merged.
        if (w.modeSelectable.get())
            w.mergedMode.set (w.mergedMode.get() == 0 ? 1 : 0);
    }
    else if (b == coarseGainButton.get())
    {
        const int v = (int)w.coarseGain.get();
        // Steps 0, 1, 2 and back to 0, as (2 + 1) % 3 is 0. A value outside that range is left
        // alone instead of being forced to a level.
        if (v >= 0 && v <= 2)
            w.coarseGain.set (WirelessDevice::CoarseGain ((v + 1) % 3));
    }
}

int64_t Pellan2SettingsBase::localOffsetSeconds()
{
    // Breaks the present moment into UTC fields and has mktime read those fields as local time;
    // the difference is the offset. At two hours ahead of UTC, 12:00 UTC is read as 12:00 local,
    // which is 10:00 UTC, and the result is 7200.
    const auto t = std::time (nullptr);
    std::tm utc{};
    if (gmtime_r (&t, &utc) == nullptr)
        return 0;
    // gmtime_r sets this to 0, meaning standard time. With -1 mktime decides for itself whether
    // daylight saving applies, without which the summer offset would be an hour out.
    utc.tm_isdst = -1;
    const auto asLocal = std::mktime (&utc);
    // As with a failed gmtime_r, the offset falls back to 0 and the clock is then treated as UTC.
    if (asLocal == (std::time_t)-1)
        return 0;
    return (int64_t)(t - asLocal);
}

juce::String Pellan2SettingsBase::deviceClockText (uint32_t localSeconds, int64_t offset)
{
    // A clock below the local offset (a unit that never had its time set) has no date.
    const auto utcSeconds = (int64_t)localSeconds - offset;
    // The subtraction is done in 64 bits so that it can go below zero: 3600 with an offset of 7200
    // gives -3600 and no text. The upper bound matters for negative offsets, which can push a
    // clock near the 32-bit limit past it.
    if (utcSeconds < 0 || utcSeconds > (int64_t)std::numeric_limits<uint32_t>::max())
        return {};

    // The formatter takes UTC milliseconds and applies the local zone itself, which is why the
    // offset had to come off first. The cast comes before the multiplication, so the product is
    // formed in 64 bits.
    auto text = formatLocalDateTime ((juce::int64)utcSeconds * 1000, true, 1);
    juce::String ascii;
    // Each non-ASCII character becomes one ordinary space, for example a narrow no-break space in
    // front of "pm".
    for (auto p = text.getCharPointer(); !p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        ascii += (c < 128) ? juce::String::charToString (c) : juce::String (" ");
    }
    // Capitalises one kind of marker at most. Text with neither "am" nor "pm" comes back
    // unchanged.
    if (ascii.contains ("am"))
        return ascii.replace ("am", "AM");
    return ascii.replace ("pm", "PM");
}

void Pellan2SettingsBase::showDeviceClock (uint32_t v)
{
    // The offset is read at each display, so a change of daylight saving counts from the next
    // update on.
    deviceTimeValue.setText (deviceClockText (v, localOffsetSeconds()), juce::dontSendNotification);
}

void Pellan2SettingsBase::showBatteryLevel (uint8_t n)
{
    // Setting the level triggers the repaint through the indicator's own connection, so no
    // explicit repaint is needed here.
    batteryIndicator->level.set (n);
    batteryIndicator->setDescription (batteryLabel.getText() + " " + juce::String (n) + "%");
}

void Pellan2SettingsBase::showPowerToggle (bool on)
{
    setRecolouredButtonImages (*powerButton, WirelessIcons::make (WirelessIcons::Icon::power), WirelessIcons::make (WirelessIcons::Icon::power),
                               juce::Colours::transparentBlack, juce::Colours::transparentBlack, juce::Colours::transparentBlack);
    // On and off share one icon and differ only in this colour, so both have to be applied on each
    // change.
    const auto face = AppColours::get (on ? 24 : 38);
    powerButton->setColours (face, face, face, AppColours::get (14));
    powerButton->setDescription (powerLabel.getText() + " " + (on ? "On" : "Off"));
}

void Pellan2SettingsBase::showOutputMode (uint8_t v)
{
    auto* icon = v != 0 ? mergedIcon.get() : splitIcon.get();
    modeButton->setImages (icon);
    modeButton->setButtonText (juce::translate (v != 0 ? "MERGED" : "SPLIT"));
    // Reads the button text back, so it must follow setButtonText or it would describe the
    // previous mode.
    modeButton->setDescription (juce::translate ("Mode") + " " + modeButton->getButtonText());
}

void Pellan2SettingsBase::showCoarseGain (int v)
{
    // Both tables are indexed by the gain value. A further level needs an entry in each, a wider
    // range check here, and a matching range and modulus in buttonClicked.
    static const char* const texts[] = {"Low", "Mid", "High"};
    static const WirelessIcons::Icon icons[] = {WirelessIcons::Icon::levelLow, WirelessIcons::Icon::levelMid, WirelessIcons::Icon::levelHigh};
    // Guards the table lookups below; an unknown gain shows as an empty tile rather than as a
    // wrong level.
    if (v < 0 || v > 2)
    {
        coarseGainButton->setImages (nullptr);
        coarseGainButton->setButtonText ({});
        return;
    }
    const auto c24 = AppColours::get (24);
    setRecolouredButtonImages (*coarseGainButton, WirelessIcons::makeRecoloured (icons[v], wirelessGrey848484, c24),
                               WirelessIcons::makeRecoloured (icons[v], wirelessGrey848484, c24), juce::Colours::transparentBlack,
                               juce::Colours::transparentBlack, juce::Colours::transparentBlack);
    coarseGainButton->setButtonText (juce::translate (texts[v]));
}

void Pellan2SettingsBase::showLedsBrightness (uint8_t v)
{
    if (v != WirelessDevice::ledsBright && v != WirelessDevice::ledsMid)
    {
        ledsButton->imageIndent.set (0.0f);
        ledsButton->setImages (nullptr);
        ledsButton->setButtonText ({});
        return;
    }
    // Set again every time, because an unknown value may have put the indent to 0 earlier.
    ledsButton->imageIndent.set (0.19f);
    // Mid uses the same colour at alpha 0x80, that is 128 of 255 or about half strength, so the
    // two levels differ by opacity alone.
    const auto colour = v == WirelessDevice::ledsBright ? AppColours::get (24) : AppColours::get (24).withAlpha ((juce::uint8)0x80);
    setRecolouredButtonImages (*ledsButton, WirelessIcons::makeRecoloured (WirelessIcons::Icon::sun, wirelessGrey848484, colour),
                               WirelessIcons::makeRecoloured (WirelessIcons::Icon::sun, wirelessGrey848484, colour),
                               juce::Colours::transparentBlack, juce::Colours::transparentBlack, juce::Colours::transparentBlack);
    ledsButton->setButtonText (juce::translate (v == WirelessDevice::ledsBright ? "LEDS_BRIGHT" : "LEDS_MID"));
}

void Pellan2SettingsBase::styleTileTitle (juce::TextEditor& title)
{
    title.setReadOnly (true);
    title.setMultiLine (true, true);
    title.setScrollbarsShown (false);
    title.setCaretVisible (false);
    title.setJustification (juce::Justification::centredTop);
    auto font = AppFonts::getFont (1.0f, 0);
    font.setHeight (11.0f);
    // This call covers text already in the editor, and setFont covers text put in afterwards, so
    // titles may be styled before or after they are filled.
    title.applyFontToAllText (font);
    title.setFont (font);
    const auto c2 = AppColours::get (2);
    // One colour for background, highlight, outlines, shadow and caret makes the editor look like
    // plain text. The text colour is not set here: lookAndFeelChanged gives it to the titles
    // listed in headerTiles.
    title.setColour (juce::TextEditor::backgroundColourId, c2);
    title.setColour (juce::TextEditor::highlightColourId, c2);
    title.setColour (juce::TextEditor::outlineColourId, c2);
    title.setColour (juce::TextEditor::shadowColourId, c2);
    title.setColour (juce::CaretComponent::caretColourId, c2);
    title.setColour (juce::TextEditor::focusedOutlineColourId, c2);
}

void Pellan2SettingsBase::styleRowCaption (juce::TextEditor& caption, const juce::String& text)
{
    caption.setFont (AppFonts::getFontWithPointHeight (11.0f, 0));
    caption.setScrollbarsShown (false);
    caption.setReadOnly (true);
    caption.setMultiLine (true, true);
    caption.setCaretVisible (false);
    // A text editor would otherwise show the text cursor over what is meant to look like a plain
    // caption.
    caption.setMouseCursor (juce::MouseCursor::NormalCursor);
    caption.setJustification (juce::Justification::centredTop);
    for (auto id : {juce::TextEditor::backgroundColourId, juce::TextEditor::highlightColourId, juce::TextEditor::outlineColourId,
                    juce::TextEditor::shadowColourId, juce::TextEditor::focusedOutlineColourId})
        caption.setColour (id, juce::Colours::transparentBlack);
    caption.setColour (juce::CaretComponent::caretColourId, juce::Colours::transparentBlack);
    caption.setAccessible (false);
    caption.setText (text, false);
    // setText keeps a text equal to the one there, and with it that text's font (the LEDs
    // caption comes with the base's own "LEDS", translated alike).
    caption.applyFontToAllText (caption.getFont());
}

void Pellan2SettingsBase::resized()
{
    const int w = getWidth();
    int left = getHeight();
    // Hands out up to n of the height still left and 0 once it is used up, so rows on a short page
    // shrink from the bottom instead of getting negative sizes. With 50 left, a gap takes 7, a
    // 41-high row fits in full, and the next gap gets 2.
    auto take = [&left] (int n)
    {
        const int t = juce::jmin (n, juce::jmax (0, left));
        left -= t;
        return t;
    };

    // The order of the take calls is the order of the rows on the page. Below the header, the
    // gaps, battery and diagnostics rows need 100 in all; a storage row adds 115 or 144, and a
    // clock row 71. Page heights have to allow for these sums.
    headerArea = {0, 0, w, take (headerHeight)};
    headerFill->setBounds (headerArea);
    int y = headerArea.getBottom();

    y += take (7);
    const int f = take (41);
    batteryRowFill->setBounds (0, y, w, f);
    // Three columns: a caption of up to 192, a gap of up to 13, then content of up to 325 with the
    // button right after it. At width 600, x0 is 205, c is 325 and the button starts at 530.
    const int labelWidth = juce::jmin (w, 192);
    batteryLabel.setBounds (0, y, labelWidth, f);
    const int gap = juce::jmin (13, w - labelWidth);
    const int x0 = labelWidth + gap;
    const int c = juce::jmin (325, juce::jmax (0, w - x0));
    batteryIndicator->setBounds (x0, y, c, f);
    // The power caption sits at the right end of the content column, 13 short of the button. With
    // c at 325 it is 95 wide and runs from 422 to 517; in a narrow column its width falls to 0 but
    // never below.
    const int powerWidth = juce::jmin (c - juce::jmin (c, 13), 95);
    powerLabel.setBounds (x0 + c - 13 - powerWidth, y, powerWidth, f);
    powerButton->setBounds (x0 + c, y + (f - 28) / 2, 28, 28);
    y += f;

    // A missing or hidden storage row takes neither height nor gap. Its visibility and its format
    // setting both feed into the layout, so a change to either needs another resized.
    if (storage != nullptr && storage->isVisible())
    {
        y += take (7);
        const int s = take (storage->showRecordingFormat.get() ? 137 : 108);
        storage->setBounds (0, y, w, s);
        y += s;
    }

    if (showClock)
    {
        y += take (7);
        const int ch = take (64);
        layoutClockRow ({0, y, w, ch});
        y += ch;
    }

    y += take (7);
    // Placed last, this row is the first to lose height when the page is too short.
    const int t = take (45);
    diagnosticsRowFill->setBounds (0, y, w, t);
    diagnosticsLabel.setBounds (0, y, labelWidth, t);
    diagnosticsText.setBounds (x0, y, c, t);
    diagnosticsButton.setBounds (x0 + c, y + (t - 28) / 2, 135, 28);
}

void Pellan2SettingsBase::layoutClockRow (juce::Rectangle<int> r)
{
    clockRowFill->setBounds (r);
    // Leaves 13 free above and below: a full row of 64 gives 38, exactly two lines of 19 for the
    // caption and the time. A lower row shortens the time line first; at height 40, d is 14 and
    // the time gets nothing.
    const int d = juce::jmax (r.getHeight() - 26, 0);
    const int y1 = r.getY() + 13;
    // Repeats the column arithmetic of resized so that the clock row lines up with the battery
    // row; change the two together.
    const int labelWidth = juce::jmin (r.getWidth(), 192);
    clockLabel.setBounds (r.getX(), y1, labelWidth, juce::jmin (d, 19));
    const int rest = r.getWidth() - labelWidth;
    const int x0 = r.getX() + labelWidth + juce::jmin (rest, 13);
    const int c = juce::jmin (juce::jmax (0, rest - juce::jmin (rest, 13)), 325);
    const int g = juce::jmin (d, 19);
    deviceTimeLabel.setBounds (x0, y1, c, g);
    deviceTimeValue.setBounds (x0, y1 + g, c, juce::jmin (d - g, 19));
    clockButton->setBounds (x0 + c, y1 + (d - 28) / 2, 28, 28);
}

void Pellan2SettingsBase::lookAndFeelChanged()
{
    const auto c14 = AppColours::get (14), c22 = AppColours::get (22), c41 = AppColours::get (41);
    for (auto& tile : headerTiles)
    {
        // A tile may have a button and no title.
        if (tile.title == nullptr)
            continue;
        tile.title->setColour (juce::TextEditor::textColourId, c41);
        tile.title->setColour (juce::TextEditor::highlightedTextColourId, c41);
        // setColour acts on text entered later, so text already in the title has to be recoloured
        // separately.
        tile.title->applyColourToAllText (c41, true);
    }
    headerFill->colour.set (c14);
    batteryRowFill->colour.set (c14);
    batteryLabel.setColour (juce::Label::textColourId, c41);

    if (showClock)
    {
        for (auto* label : {&clockLabel, &deviceTimeLabel, &deviceTimeValue})
            label->setColour (juce::Label::textColourId, c41);
        // Builds a new drawable on each call, so the two images passed below are separate objects.
        auto white = []
        { return WirelessIcons::makeRecoloured (WirelessIcons::Icon::clock, juce::Colours::black, juce::Colours::white); };
        setRecolouredButtonImages (*clockButton, white(), white(), juce::Colours::transparentBlack, juce::Colours::transparentBlack,
                                   juce::Colours::transparentBlack);
        const auto c38 = AppColours::get (38);
        clockButton->setColours (c38, c38, c38, c14);
        clockRowFill->colour.set (c14);
    }

    for (auto* button : {ledsButton.get(), coarseGainButton.get(), modeButton.get()})
        button->setColours (c14, c14, c22, c14);

    mergedIcon->replaceColour (wirelessGrey767676, AppColours::get (24));
    splitIcon->replaceColour (wirelessGrey767676, AppColours::get (24));
}

void Pellan2SettingsBase::visibilityChanged()
{
    // Follows the page's own visible flag. Hiding only a parent component does not change that
    // flag, so it does not mark the page as hidden.
    pageHidden.set (!isVisible());
}
