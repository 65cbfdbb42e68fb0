/*
 * Holds four settings sub-pages, for HDMI output, frame rate, switching mode and recording, and
 * shows the one that mode names. The pages share one pattern: the constructor hands deviceChanged
 * to a binding, and deviceChanged clears the old connections, subscribes to the selected
 * switcher's properties and shows their present values. Clicks look the selected switcher up
 * afresh and write to its model, whose changed signals then update the controls. Frame rate and
 * ISO recording limit each other: rates above 30 are refused while ISO is on, and ISO cannot be
 * turned on above 30, unless the update mode is 3.
 */
#include "ui/switcher/settings/ZantorVideoPanel.h"

#include "core/Session.h"
#include "switcher/ZantorFrameRates.h"
#include "sync/ThreadChecks.h"
#include "ui/common/AppFonts.h"
#include "ui/common/CorvaneLookAndFeel.h"
#include "ui/processing/ToggleWithHold.h"
#include "ui/switcher/ZantorConfirmationGuard.h"
#include "ui/switcher/settings/AlertWindowLookAndFeel.h"
#include "ui/switcher/settings/ZantorSettingsIcons.h"

#include <cmath>

namespace
{
using Icon = ZantorSettingsIcons::Icon;

const juce::Colour videoPageOnColour (0xff1fef81);
const juce::Colour videoPageSecondaryText (0xff5f5f5f);

/** A white text label in the app font: the sub-pages' titles and option labels. */
void styleVideoPageLabel (juce::Label& label, const juce::String& text, float points, int weight, juce::Justification justification)
{
    label.setText (juce::translate (text), juce::dontSendNotification);
    label.setFont (AppFonts::getFontWithPointHeight (points, weight));
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    label.setJustificationType (justification);
}

// The border is the ring's width: 3 for the 26-pixel HDMI toggles, 5 for the 61-pixel switching
// toggles.
std::unique_ptr<ToggleWithHold> makeVideoPageToggle (int border)
{
    auto toggle = makeToggleWithHold();
    toggle->onColour = videoPageOnColour;
    toggle->ringWidth = border;
    return toggle;
}

/** Draws a grey explanation as left-aligned lines starting at its first baseline. */
void drawVideoPageText (juce::Graphics& g, const juce::String& text, int x, int baseline, int maxWidth, juce::Justification justification = juce::Justification::left)
{
    g.setColour (videoPageSecondaryText);
    g.setFont (AppFonts::getFontWithPointHeight (15.0f, 0));
    g.drawMultiLineText (juce::translate (text), x, baseline, maxWidth, justification);
}

/** The Options column and the value each row stands for. */
constexpr ZantorInfo::HdmiOutputType hdmiRowValues[] = {ZantorInfo::hdmiPreview, ZantorInfo::hdmiProgram, ZantorInfo::hdmiMulti};
// Must stay in the same order as hdmiRowValues, since both are indexed by row: the text labels the
// toggle and the value is what a click on it writes.
constexpr const char* hdmiRowTexts[] = {"Preview", "Program", "Multiview"};
} // namespace

//==============================================================================
ZantorVideoPanel::ZantorVideoPanel (Session* session, Property_Base<UID>* selectedDevice)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    hdmiPanel = std::make_unique<HDMIPanel> (session, selectedDevice);
    frameRatePanel = std::make_unique<FrameRatePanel> (session, selectedDevice);
    switchingPanel = std::make_unique<SwitchingPanel> (session, selectedDevice);
    recordingPanel = std::make_unique<RecordingPanel> (session, selectedDevice);
    alertLookAndFeel = std::make_unique<AlertWindowLookAndFeel> (ZantorSettingsIcons::make (Icon::warningTriangle), 54, 47);
    // Child components without a look of their own take their parent's, so setting it here reaches
    // the sub-pages.
    setLookAndFeel (alertLookAndFeel.get());
    // The pages are added hidden; setMode decides which one shows.
    for (juce::Component* page : std::initializer_list<juce::Component*>{hdmiPanel.get(), frameRatePanel.get(), switchingPanel.get(), recordingPanel.get()})
        addChildComponent (*page);
    modeConnection = mode.changed.connect ([this] (Mode m)
                                           { setMode (m); });
    // The connection only covers later changes, so the present mode is applied by hand. setMode
    // uses the four page pointers, so this must come after they are made.
    setMode (mode.get());
}

ZantorVideoPanel::~ZantorVideoPanel()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Cut first, because setMode would otherwise use pages that are being destroyed.
    modeConnection.disconnect();
    // The component must let go of the look before the look is deleted.
    setLookAndFeel (nullptr);
    // Closes an alert still open: it names a sub-page and draws with this look.
    alertLookAndFeel.reset();
    recordingPanel.reset();
    switchingPanel.reset();
    frameRatePanel.reset();
    hdmiPanel.reset();
}

// Sets visibility on the four pages together, so at most one shows, and a mode that names none of
// them hides them all.
void ZantorVideoPanel::setMode (Mode m)
{
    hdmiPanel->setVisible (m == Mode::hdmiOutputPage);
    frameRatePanel->setVisible (m == Mode::frameRatePage);
    switchingPanel->setVisible (m == Mode::switchingPage);
    recordingPanel->setVisible (m == Mode::recordingPage);
}

void ZantorVideoPanel::resized()
{
    // Hidden pages are sized as well, so a change of mode needs no new layout.
    for (juce::Component* page : std::initializer_list<juce::Component*>{hdmiPanel.get(), frameRatePanel.get(), switchingPanel.get(), recordingPanel.get()})
        page->setBounds (getLocalBounds());
}

//==============================================================================
ZantorVideoPanel::HDMIPanel::HDMIPanel (Session* s, Property_Base<UID>* selected)
    : session (*s)
    , selectedDevice (*selected)
{
    styleVideoPageLabel (title, "HDMI Output", 17.0f, 0, juce::Justification::centred);
    addAndMakeVisible (title);
    icon = ZantorSettingsIcons::make (Icon::hdmiConnector);
    // Toggles and labels are stored column by column, three rows each: index 4 is column 1, row 1,
    // the "Program" row of the second column.
    for (size_t i = 0; i < toggles.size(); ++i)
    {
        toggles[i] = makeVideoPageToggle (3);
        toggles[i]->addListener (this);
        addAndMakeVisible (*toggles[i]);
        labels[i] = std::make_unique<juce::Label>();
        styleVideoPageLabel (*labels[i], hdmiRowTexts[i % 3], 17.0f, 0, juce::Justification::centredLeft);
        addAndMakeVisible (*labels[i]);
    }
    // Passing true also delivers the mouse events of child components, which is how a click on a
    // label reaches mouseDown.
    addMouseListener (this, true);
    model.followKeyChanges (selectedDevice, [this] (UID uid)
                            { deviceChanged (uid); });
}

ZantorVideoPanel::HDMIPanel::~HDMIPanel()
{
    // Updates stop before the toggles and labels they change are destroyed.
    model.stopFollowing();
    removeMouseListener (this);
}

// Connects first and then applies the present values by hand, as the signals only report later
// changes. The empty key leaves the page unbound.
void ZantorVideoPanel::HDMIPanel::deviceChanged (UID uid)
{
    model.clear();
    if (uid == emptySessionKey)
        return;
    auto& info = session.getZantorInfo (uid);
    model.connect (info.hdmiOut1.changed, [this] (ZantorInfo::HdmiOutputType v)
                   { hdmiOut1Changed (v); });
    model.connect (info.hdmiOut2.changed, [this] (ZantorInfo::HdmiOutputType v)
                   { hdmiOut2Changed (v); });
    model.connect (info.switchingMode.changed, [this] (ZantorInfo::SwitchingModeType m)
                   { switchingModeChanged (m); });
    hdmiOut1Changed (info.hdmiOut1.get());
    hdmiOut2Changed (info.hdmiOut2.get());
    switchingModeChanged (info.switchingMode.get());
}

// Makes a column act as one choice: the three rows are rewritten from the value, so a change from
// Program to Multiview turns one off and the other on. No notification is sent, so showing a value
// does not write it back.
void ZantorVideoPanel::HDMIPanel::showColumn (int column, ZantorInfo::HdmiOutputType v)
{
    // A value the page does not offer (the first input, or one it does not know) turns all off.
    for (int row = 0; row < 3; ++row)
        getToggle (column, row).setToggleState (v == hdmiRowValues[row], juce::dontSendNotification);
}

// The outputs are crossed against the columns: hdmiOut1 is column 1, captioned "HDMI B", and
// hdmiOut2 is column 0, captioned "HDMI A". buttonClicked uses the same pairing, and the two must
// be changed together.
void ZantorVideoPanel::HDMIPanel::hdmiOut1Changed (ZantorInfo::HdmiOutputType v)
{
    showColumn (1, v);
}

void ZantorVideoPanel::HDMIPanel::hdmiOut2Changed (ZantorInfo::HdmiOutputType v)
{
    showColumn (0, v);
}

// Instant switching takes the "Preview" row away in both columns. Only the page changes; the
// outputs' stored values are left as they are.
void ZantorVideoPanel::HDMIPanel::switchingModeChanged (ZantorInfo::SwitchingModeType m)
{
    const bool preview = m != ZantorInfo::switchInstant;
    for (int column = 0; column < 2; ++column)
    {
        getToggle (column, 0).setVisible (preview);
        getLabel (column, 0).setVisible (preview);
    }
    // A change of visibility does not lay the page out again, and the remaining rows have to move
    // up or down.
    resized();
}

// Finds the toggle's index and derives output and value from it: index 4 is not below 3, so it
// writes hdmiOut1, and 4 % 3 = 1 makes the value hdmiProgram. mouseDown also calls this for a
// clicked label.
void ZantorVideoPanel::HDMIPanel::buttonClicked (juce::Button* button)
{
    for (size_t i = 0; i < toggles.size(); ++i)
    {
        if (toggles[i].get() != button)
            continue;
        auto& info = session.getZantorInfo (selectedDevice.get());
        const auto value = hdmiRowValues[i % 3];
        (i < 3 ? info.hdmiOut2 : info.hdmiOut1).set (value);
    }
}

void ZantorVideoPanel::HDMIPanel::mouseDown (const juce::MouseEvent& e)
{
    // Clicks on the toggles arrive here too, but their original component is no label, so they are
    // not handled a second time.
    for (size_t i = 0; i < labels.size(); ++i)
        if (e.originalComponent == labels[i].get())
            buttonClicked (toggles[i].get());
}

void ZantorVideoPanel::HDMIPanel::paint (juce::Graphics& g)
{
    const char* captions[] = {"HDMI A", "HDMI B"};
    const int boxX[] = {157, 359};
    for (int column = 0; column < 2; ++column)
    {
        const juce::Rectangle<int> box (boxX[column], 117, 121, 121);
        g.setColour (juce::Colour (0xff353535));
        g.fillRoundedRectangle (box.toFloat(), 4.0f);
        // In the first box the icon starts at x = 157 + 27 = 184 and covers y = 149 to 174; the
        // caption follows 10 pixels lower, at 184.
        const juce::Rectangle<int> iconArea (box.getX() + (121 - 67) / 2, box.getY() + 32, 67, 25);
        icon->drawWithin (g, iconArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
        g.setColour (juce::Colours::white);
        g.setFont (AppFonts::getFontWithPointHeight (17.0f, 0));
        g.drawText (juce::translate (captions[column]), juce::Rectangle<int> (box.getX(), iconArea.getBottom() + 10, 121, 22), juce::Justification::centred, true);
    }
}

void ZantorVideoPanel::HDMIPanel::resized()
{
    const auto bounds = getLocalBounds();
    title.setBounds (juce::Rectangle<int> (0, 65, getWidth(), 26).getIntersection (bounds));
    // isVisible gives the toggle's own flag, not whether it is on screen, so the layout is right
    // even while the page is hidden. switchingModeChanged sets both columns alike, so one toggle
    // answers for both.
    const bool preview = getToggle (0, 0).isVisible();
    const int toggleX[] = {157, 359};
    for (int column = 0; column < 2; ++column)
    {
        int y = 263;
        // The first row shown takes y = 263. With "Preview" the rows stand at 263, 307 and 351;
        // without it, "Program" and "Multiview" stand at 263 and 307.
        for (int row = preview ? 0 : 1; row < 3; ++row, y += 44)
        {
            getToggle (column, row).setBounds (juce::Rectangle<int> (toggleX[column], y, 26, 26).getIntersection (bounds));
            getLabel (column, row).setBounds (juce::Rectangle<int> (toggleX[column] + 37, y, 115, 26).getIntersection (bounds));
        }
    }
}

//==============================================================================
ZantorVideoPanel::FrameRatePanel::FrameRatePanel (Session* s, Property_Base<UID>* selected)
    : session (*s)
    , selectedDevice (*selected)
{
    styleVideoPageLabel (title, "Frame Rate", 17.0f, 0, juce::Justification::centred);
    addAndMakeVisible (title);
    for (const auto& [key, rate] : getSupportedFrameRates())
    {
        // A whole rate is written without decimals: 30 gives "30fps", 29.97 gives "29.97fps". The
        // finite test keeps infinity and NaN away from the conversion to int, where the result
        // would be undefined.
        const bool whole = std::isfinite (rate) && rate == std::floor (rate);
        const auto text = whole ? juce::String::formatted ("%dfps", (int)rate) : juce::String::formatted ("%.2ffps", (double)rate);
        auto button = std::make_unique<juce::TextButton> (text);
        // The key travels with the button, so findRateButton and frameRateChanged can match on it
        // without a second list.
        button->getProperties().set (keyID, key);
        button->getProperties().set (CorvaneLookAndFeelMarkers::fontSizeKey, 17.0);
        // The key is copied into the lambda because it must outlive this loop.
        button->onClick = [this, k = key]
        { rateClicked (k); };
        addAndMakeVisible (*button);
        rateButtons.push_back (std::move (button));
    }
    icon = ZantorSettingsIcons::make (Icon::frameRateWarning);
    model.followKeyChanges (selectedDevice, [this] (UID uid)
                            { deviceChanged (uid); });
}

ZantorVideoPanel::FrameRatePanel::~FrameRatePanel()
{
    // Following stops before the buttons go, since the callbacks walk over them.
    model.stopFollowing();
    rateButtons.clear();
}

// Returns nullptr when no button carries the key. The list keeps ownership of the button.
juce::TextButton* ZantorVideoPanel::FrameRatePanel::findRateButton (int key)
{
    for (auto& button : rateButtons)
        if ((int)button->getProperties().getWithDefault (keyID, 0) == key)
            return button.get();
    return nullptr;
}

// Recording and live streaming share one handler that ignores the signal's value, because the
// buttons depend on both properties and either signal reports only its own.
void ZantorVideoPanel::FrameRatePanel::deviceChanged (UID uid)
{
    model.clear();
    if (uid == emptySessionKey)
        return;
    auto& info = session.getZantorInfo (uid);
    model.connect (info.frameRate.changed, [this] (int key)
                   { frameRateChanged (key); });
    model.connect (info.record.changed, [this] (bool)
                   { updateEnablement(); });
    model.connect (info.live.changed, [this] (bool)
                   { updateEnablement(); });
    frameRateChanged (info.frameRate.get());
    updateEnablement();
}

// Repaints the whole set, so the previous choice loses its highlight. A key that no button carries
// leaves none highlighted.
void ZantorVideoPanel::FrameRatePanel::frameRateChanged (int key)
{
    for (auto& button : rateButtons)
    {
        const bool current = (int)button->getProperties().getWithDefault (keyID, 0) == key;
        const juce::Colour fill (current ? 0xffffffff : 0xff333333);
        const juce::Colour text (current ? 0xff000000 : 0x4cffffff);
        button->setColour (juce::TextButton::buttonColourId, fill);
        // The on and off colours are the same, so a button's toggle state does not alter its look;
        // only the current rate does.
        button->setColour (juce::TextButton::buttonOnColourId, fill);
        button->setColour (juce::TextButton::textColourOffId, text);
        button->setColour (juce::TextButton::textColourOnId, text);
    }
}

void ZantorVideoPanel::FrameRatePanel::updateEnablement()
{
    const auto& info = session.getZantorInfo (selectedDevice.get());
    // Either activity locks the rates; when one ends, the other may still hold them locked.
    const bool enabled = !info.record.get() && !info.live.get();
    for (auto& button : rateButtons)
        button->setEnabled (enabled);
}

// With ISO on and no exemption, key 30 passes and key 60 does not; with ISO off, or with the
// exemption, both pass. The limit applies to the key, not to the rate shown on the button.
// RecordingPanel::buttonClicked holds the matching test for turning ISO on.
bool ZantorVideoPanel::FrameRatePanel::rateAllowed (int key, bool isoOn, bool exempt)
{
    return !isoOn || key <= 30 || exempt;
}

void ZantorVideoPanel::FrameRatePanel::showIsoNotice()
{
    // The only answer is "Dismiss", so the callback has nothing to do.
    showZantorAlert (*this, "Not available with ISO recording.", {"Dismiss"}, [] (int) {});
}

// Checks the rate, then asks before changing it. Nothing is written until the user continues, and
// the button colours follow from the model's frameRate signal, not from the click.
void ZantorVideoPanel::FrameRatePanel::rateClicked (int key)
{
    auto& info = session.getZantorInfo (selectedDevice.get());
    // Choosing the rate already in use would interrupt the switcher for nothing, so it ends here
    // without an alert.
    if (key == info.frameRate.get())
        return;
    // Read once at the click and copied into the answer's callback, unlike ISO recording, which is
    // read again there.
    const bool exempt = (int)info.device.updateMode.get() == 3;
    if (!rateAllowed (key, info.videoInRec.get(), exempt))
    {
        showIsoNotice();
        return;
    }
    // The lambda reads the selection whenever it is called, so the guard can see a switcher chosen
    // after the alert opened.
    const ZantorConfirmationGuard guard (*this, session, [this]
                                         { return selectedDevice.get(); });
    // The answer looks at ISO recording again: the switcher may have turned it on meanwhile.
    showZantorAlert (*this, "All functions will be interrupted\n while the frame rate is changed.", {"Cancel", "Continue"},
                     guard.onContinue ([this, key, exempt] (ZantorInfo& m)
                                       {
                                           if (rateAllowed (key, m.videoInRec.get(), exempt))
                                               m.frameRate.set (key);
                                           else
                                               showIsoNotice(); }));
}

void ZantorVideoPanel::FrameRatePanel::paint (juce::Graphics& g)
{
    // The icon is centred in the panel and ends at y = 367, which puts the text's baseline at 367
    // + 35 = 402.
    const juce::Rectangle<int> iconArea ((getWidth() - 57) / 2, 317, 57, 50);
    icon->drawWithin (g, iconArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    drawVideoPageText (g, "Changing this will reset all audio and video inputs and outputs", 84, iconArea.getBottom() + 20 + 15, 500,
                       juce::Justification::horizontallyCentred);
}

void ZantorVideoPanel::FrameRatePanel::resized()
{
    const auto bounds = getLocalBounds();
    title.setBounds (juce::Rectangle<int> (0, 65, getWidth(), 26).getIntersection (bounds));
    for (size_t i = 0; i < rateButtons.size(); ++i)
    {
        // Four buttons to a row: index 5 is row 1, column 1, at x = 46 + 139 = 185 and y = 124 +
        // 57 = 181. The steps of 139 and 57 leave gaps of 10 and 17 pixels.
        const int row = (int)i / 4, column = (int)i % 4;
        rateButtons[i]->setBounds (juce::Rectangle<int> (46 + column * 139, 124 + row * 57, 129, 40).getIntersection (bounds));
    }
}

//==============================================================================
ZantorVideoPanel::SwitchingPanel::SwitchingPanel (Session* s, Property_Base<UID>* selected)
    : session (*s)
    , selectedDevice (*selected)
{
    styleVideoPageLabel (title, "Switching Mode", 17.0f, 0, juce::Justification::centred);
    instantToggle = makeVideoPageToggle (5);
    styleVideoPageLabel (instantLabel, "Instant", 18.0f, 1, juce::Justification::centred);
    instantIcon = ZantorSettingsIcons::make (Icon::lightning);
    studioToggle = makeVideoPageToggle (5);
    styleVideoPageLabel (studioLabel, "Studio", 18.0f, 1, juce::Justification::centred);
    studioIcon = ZantorSettingsIcons::make (Icon::switching);
    for (juce::Component* c : std::initializer_list<juce::Component*>{&title, instantToggle.get(), &instantLabel, studioToggle.get(), &studioLabel})
        addAndMakeVisible (*c);
    instantToggle->addListener (this);
    studioToggle->addListener (this);
    model.followKeyChanges (selectedDevice, [this] (UID uid)
                            { deviceChanged (uid); });
}

ZantorVideoPanel::SwitchingPanel::~SwitchingPanel()
{
    // The callbacks use the toggles, so they are stopped before the toggles are destroyed.
    model.stopFollowing();
}

// The switching mode is the only property this page follows; its present value is applied by hand
// after connecting.
void ZantorVideoPanel::SwitchingPanel::deviceChanged (UID uid)
{
    model.clear();
    if (uid == emptySessionKey)
        return;
    auto& info = session.getZantorInfo (uid);
    model.connect (info.switchingMode.changed, [this] (ZantorInfo::SwitchingModeType m)
                   { switchingModeChanged (m); });
    switchingModeChanged (info.switchingMode.get());
}

void ZantorVideoPanel::SwitchingPanel::switchingModeChanged (ZantorInfo::SwitchingModeType m)
{
    instantToggle->setToggleState (m == ZantorInfo::switchInstant, juce::dontSendNotification);
    // Both studio values light the one Studio toggle. A mode that is neither instant nor studio
    // leaves both toggles off.
    studioToggle->setToggleState (m == ZantorInfo::switchStudioLeft || m == ZantorInfo::switchStudioRight, juce::dontSendNotification);
}

void ZantorVideoPanel::SwitchingPanel::buttonClicked (juce::Button* button)
{
    if (button != instantToggle.get() && button != studioToggle.get())
        return;
    // A click on Studio writes switchStudioLeft, whichever studio value was set before.
    session.getZantorInfo (selectedDevice.get()).switchingMode.set (button == instantToggle.get() ? ZantorInfo::switchInstant : ZantorInfo::switchStudioLeft);
}

void ZantorVideoPanel::SwitchingPanel::paint (juce::Graphics& g)
{
    // Stops the headings' width from going negative when the panel is narrower than their left
    // edge at 103.
    const int rest = juce::jmax (0, getWidth() - 103);
    instantIcon->drawWithin (g, juce::Rectangle<float> (49.0f, 282.0f, 24.0f, 32.0f), juce::RectanglePlacement::centred, 1.0f);
    studioIcon->drawWithin (g, juce::Rectangle<float> (43.0f, 420.0f, 35.0f, 30.0f), juce::RectanglePlacement::centred, 1.0f);
    g.setColour (juce::Colours::white);
    g.setFont (AppFonts::getFontWithPointHeight (16.0f, 1));
    g.drawText (juce::translate ("Instant Mode"), juce::Rectangle<int> (103, 275, rest, 46), juce::Justification::centredLeft, true);
    g.drawText (juce::translate ("Studio Mode"), juce::Rectangle<int> (103, 412, rest, 46), juce::Justification::centredLeft, true);
    drawVideoPageText (g, "You can instantly switch between video sources with a single tap or click.This mode prioritises speed, allowing you to capture spontaneous actions without missing a beat.",
                       103, 341, 506);
    drawVideoPageText (g, "Provides you precise control over transitions, ensuring perfectly timed switches. Preview video sources before going live, make informed decisions, eliminating the risk of unintended content broadcast.",
                       103, 478, 506);
}

void ZantorVideoPanel::SwitchingPanel::resized()
{
    const auto bounds = getLocalBounds();
    const int w = getWidth();
    title.setBounds (juce::Rectangle<int> (0, 65, w, 26).getIntersection (bounds));
    instantToggle->setBounds (juce::Rectangle<int> (209, 133, 61, 61).getIntersection (bounds));
    studioToggle->setBounds (juce::Rectangle<int> (364, 133, 61, 61).getIntersection (bounds));
    // The label is as wide as the panel but centred on the toggle's middle, x = 209 + 30 = 239, so
    // its text sits under the toggle. At a width of 600 it starts at -61; it is not clipped as the
    // toggles are, because that would move its centre.
    instantLabel.setBounds (juce::Rectangle<int> (w, 29).withCentre ({209 + 30, 209 + 14}).withY (209));
    studioLabel.setBounds (juce::Rectangle<int> (w, 29).withCentre ({364 + 30, 209 + 14}).withY (209));
}

//==============================================================================
ZantorVideoPanel::RecordingPanel::RecordingPanel (Session* s, Property_Base<UID>* selected)
    : session (*s)
    , selectedDevice (*selected)
{
    styleVideoPageLabel (title, "Recording Mode", 17.0f, 0, juce::Justification::centred);
    styleVideoPageLabel (isoLabel, "ISO", 18.0f, 1, juce::Justification::centredLeft);
    // A Label insets its text by default; without the border, "ISO" starts at x = 103, in line
    // with the explanation below it.
    isoLabel.setBorderSize (juce::BorderSize<int> (0));
    isoSwitch.setComponentID (CorvaneLookAndFeelMarkers::iosStyle);
    // A click does not move the switch. It moves when videoInRec changes, so a refused click
    // leaves it showing the true state.
    isoSwitch.setClickingTogglesState (false);
    for (juce::Component* c : std::initializer_list<juce::Component*>{&title, &isoLabel, &isoSwitch})
        addAndMakeVisible (*c);
    isoSwitch.addListener (this);
    model.followKeyChanges (selectedDevice, [this] (UID uid)
                            { deviceChanged (uid); });
}

ZantorVideoPanel::RecordingPanel::~RecordingPanel()
{
    // Following stops first, as its callbacks change the switch and the label.
    model.stopFollowing();
    isoSwitch.removeListener (this);
}

// Applies the present ISO and recording states after connecting, so the switch is right, and
// locked if need be, before the first change arrives.
void ZantorVideoPanel::RecordingPanel::deviceChanged (UID uid)
{
    model.clear();
    if (uid == emptySessionKey)
        return;
    auto& info = session.getZantorInfo (uid);
    model.connect (info.videoInRec.changed, [this] (bool v)
                   { videoInRecChanged (v); });
    model.connect (info.record.changed, [this] (bool r)
                   { recordChanged (r); });
    isoSwitch.setToggleState (info.videoInRec.get(), juce::dontSendNotification);
    recordChanged (info.record.get());
}

void ZantorVideoPanel::RecordingPanel::videoInRecChanged (bool v)
{
    isoSwitch.setToggleState (v, juce::dontSendNotification);
}

// ISO cannot be changed while a recording runs. The switch is also drawn at half strength to show
// that it is locked.
void ZantorVideoPanel::RecordingPanel::recordChanged (bool r)
{
    isoLabel.setEnabled (!r);
    isoSwitch.setEnabled (!r);
    isoSwitch.setAlpha (r ? 0.5f : 1.0f);
}

// With ISO off, a rate of 60 brings the alert, while 30 or update mode 3 lets it turn on. With ISO
// on, the first test passes at once and it turns off at any rate. The limit of "< 31" is the same
// as "<= 30" in FrameRatePanel::rateAllowed; keep them in step, or one page will allow a pair the
// other refuses.
void ZantorVideoPanel::RecordingPanel::buttonClicked (juce::Button* button)
{
    if (button != &isoSwitch)
        return;
    auto& info = session.getZantorInfo (selectedDevice.get());
    // Switching off is always possible; on only at 30 frames per second or less, or in update mode 3.
    if (info.videoInRec.get() || info.frameRate.get() < 31 || (int)info.device.updateMode.get() == 3)
        info.videoInRec.set (!info.videoInRec.get());
    else
        showZantorAlert (*this, "ISO not available above 30FPS", {"Dismiss"}, [] (int) {});
}

void ZantorVideoPanel::RecordingPanel::paint (juce::Graphics& g)
{
    drawVideoPageText (g, "Isolated Recording will record individual video and audio sources used in your live production separately as isolated tracks.\n\nBy default, the final mixed output from your program feed is recorded.",
                       103, 210, 468);
}

void ZantorVideoPanel::RecordingPanel::resized()
{
    const auto bounds = getLocalBounds();
    const int w = getWidth();
    title.setBounds (juce::Rectangle<int> (0, 65, w, 26).getIntersection (bounds));
    auto row = juce::Rectangle<int> (103, 130, juce::jmax (0, w - 103 - 67), 26);
    // The switch takes up to 46 pixels from the right and the label keeps what is left. A width of
    // 636 gives a row of 466, split into 420 and 46; a width of 200 gives a row of 30, which goes
    // to the switch alone.
    isoSwitch.setBounds (row.removeFromRight (juce::jmin (46, row.getWidth())));
    isoLabel.setBounds (row);
}
