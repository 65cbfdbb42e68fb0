/*
 * Implements the two master pages, the compressor page and the delay page, each of which attaches
 * to the switcher named by the shared device key when its `active` property changes. The
 * compressor page edits the parameters of its embedded panel and links them with the switcher's
 * `masterComp`. The delay page writes straight to the switcher's `masterDelay`, and the change
 * signals it subscribes to bring the new value back into the editor and buttons. The delay is held
 * in milliseconds whichever unit is displayed, so frames are converted on the way in and out.
 */
#include "ui/switcher/audio/ZantorMasterPages.h"

#include "core/Session.h"
#include "switcher/ZantorFrameRates.h"
#include "switcher/ZantorInfo.h"
#include "ui/switcher/ZantorLookAndFeel.h"
#include "ui/switcher/audio/ZantorAudioIcons.h"

#include <cmath>

namespace zantor_audio
{
namespace
{

constexpr const char* wordmarkSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"61\" height=\"8\" viewBox=\"0 0 61 8\">"
                                    "<path fill=\"#bdff00\" d=\"M0 0h2v6h4v2H0z M8 0h6v2h-4v1h3v2h-3v1h4v2H8z M16 0h2l2 5 2-5h2l-3 8h-2z "
                                    "M26 0h6v8h-6z M28 2v4h2V2z M34 0h6v5h-2l2 3h-2l-2-3v3h-2z M36 2v1h2V2z M42 0h6v8h-2V5h-2v3h-2z "
                                    "M44 2v1h2V2z M50 0h2l3 4V0h2v8h-2l-3-4v4h-2z M58 0h3v2h-0.5v6h-2V2H58z\"/></svg>";
constexpr const char* delayIconSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"22\" height=\"22\" viewBox=\"0 0 22 22\">"
                                     "<circle cx=\"11\" cy=\"11\" r=\"9.5\" stroke=\"#ffffff\" stroke-width=\"2\" fill=\"none\"/>"
                                     "<path d=\"M11 5v6.5l4 2.5\" stroke=\"#ffffff\" stroke-width=\"2\" fill=\"none\"/></svg>";

// Upper limit of the stored value in milliseconds, applied to steps and typed entries in both
// units.
constexpr int maximumDelayMs = 500;
} // namespace

LevorantPanel::LevorantPanel (Session& s, Property_Base<BaseSessionInfo::UID>& key)
    : session (s)
    , deviceUID (key)
    , wordmark (makeSvgDrawable (wordmarkSvg))
    , defaultButton (juce::translate ("SET TO DEFAULT").toUpperCase())
    , onToggle (makeToggleWithHold())
    , compressorPanel (std::make_unique<SonvarLevorantPanel> (getZantorFontWithPointHeight (14.0f)))
{
    defaultButton.setName (defaultButton.getButtonText());

    titleLabel.setText (juce::translate ("MASTER LEVORANT"), juce::dontSendNotification);
    titleLabel.setFont (getZantorFontWithPointHeight (16.0f));
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setColour (juce::Label::textColourId, audioPageAccent);
    addAndMakeVisible (titleLabel);

    onToggle->onColour = audioPageAccent;
    // The click changes only the parameter; the toggle's state follows from the `on.changed`
    // connection below, so a change from elsewhere shows in the same way.
    onToggle->onClick = [this]
    { parameters().on.set (!parameters().on.get()); };
    addAndMakeVisible (*onToggle);

    activeLabel.setText (juce::translate ("ACTIVE"), juce::dontSendNotification);
    activeLabel.setFont (getZantorFontWithPointHeight (16.0f));
    activeLabel.setJustificationType (juce::Justification::centredRight);
    addAndMakeVisible (activeLabel);

    addAndMakeVisible (*compressorPanel);

    defaultButton.setComponentID (zantorOutlinedStyle);
    defaultButton.setColour (juce::TextButton::textColourOffId, juce::Colour (0xFFB7B7B7));
    defaultButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0xFFB7B7B7));
    defaultButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0x00000000));
    defaultButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0x00000000));
    defaultButton.onClick = [this]
    { setToDefault(); };
    addAndMakeVisible (defaultButton);

    lifetime.connect (active.changed, [this] (bool a)
                      { activeChanged (a); });
    // No notification is sent, because in JUCE a notifying state change also counts as a click and
    // would run onClick, flipping the parameter again.
    lifetime.connect (parameters().on.changed, [this] (bool on)
                      { onToggle->setToggleState (on, juce::dontSendNotification); });
}

LevorantPanel::~LevorantPanel()
{
    // The connections hold lambdas that capture this panel, so they are dropped before the members
    // those lambdas use are destroyed.
    binding.stopFollowing();
    lifetime.clear();
}

void LevorantPanel::link (BaseSessionInfo::UID key)
{
    // With the empty key there is no switcher to look up, so nothing is linked.
    if (key != emptySessionKey)
        binding.linkWith ([&] (auto* connections)
                          { linkPropertyGroup (session.getZantorInfo (key).masterComp, parameters(), connections); });
}

void LevorantPanel::activeChanged (bool nowActive)
{
    compressorPanel->active.set (nowActive);

    // Following is stopped in both directions of the change, so becoming active starts from a
    // clean state and an inactive page no longer follows the key.
    binding.stopFollowing();
    if (nowActive)
        // Left while the old key is still stored, so the old switcher is released first.
        binding.followKeyLeaving (
            deviceUID, [] {},
            [this] (BaseSessionInfo::UID key)
            { link (key); });
}

// Writes the page's own parameters rather than the session's. The reset also switches the
// compressor off, and does so before the other values change.
void LevorantPanel::setToDefault()
{
    // Property_Base::set stores only a differing value, which is the rule here as well.
    auto& p = parameters();
    p.on.set (false);
    p.threshold.set (-20.0f);
    p.ratio.set (2.0f);
    p.attack.set (1.0f);
    p.release.set (20.0f);
    p.gain.set (2.0f);
}

void LevorantPanel::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xFF000000));
    g.fillRoundedRectangle (titleLabel.getBounds().toFloat(), 10.0f);

    auto area = getLocalBounds().reduced (12, 10);
    // Skips 130 pixels inside the 12-pixel border, so the badge starts at x 142 and takes up to
    // 164 x 34; jmin shrinks it on a small page.
    area.removeFromLeft (juce::jmin (130, area.getWidth()));
    area = area.withSize (juce::jmin (164, area.getWidth()), juce::jmin (34, area.getHeight()));
    g.setColour (juce::Colour (0xFF262813));
    g.fillRoundedRectangle (area.toFloat(), 21.0f);

    if (wordmark != nullptr)
    {
        // An 8-pixel margin leaves 148 x 18 of a full-size badge. The 61 x 8 wordmark keeps its
        // proportions there, so the height decides: scaled by 2.25 it is about 137 x 18.
        const juce::Rectangle<int> inner (area.getX() + 8, area.getY() + 8, juce::jmax (0, area.getWidth() - 16), juce::jmax (0, area.getHeight() - 16));
        wordmark->drawWithin (g, inner.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    }
}

void LevorantPanel::resized()
{
    const auto w = getWidth(), h = getHeight();
    compressorPanel->setBounds ((w - 609) / 2, (h - 342) / 2, 609, 342);

    const auto x = juce::jmin (w, 370), y = juce::jmin (h, 12);
    // The position is capped to the page first and the size to what remains, so the title never
    // gets a negative size on a narrow or low page.
    titleLabel.setBounds (x, y, juce::jmin (w - x, 356), juce::jmin (h - y, 29));

    const auto rowY = h - 46;
    // Laid out from the right edge: at width 859 the toggle starts at 818 and its label spans 740
    // to 813, a gap of 5. The default button is 34 high against 28, so starting 3 higher gives it
    // the same centre line.
    onToggle->setBounds (w - 41, rowY, 28, 28);
    activeLabel.setBounds (w - 41 - 5 - 73, rowY, 73, 28);
    defaultButton.setBounds (180, rowY - 3, 115, 34);
}

//==============================================================================
DelayPanel::DelayPanel (Session& s, Property_Base<BaseSessionInfo::UID>& key, Property_Base<bool>& keepOpenFlag)
    : session (s)
    , deviceUID (key)
    , keepOpen (keepOpenFlag)
    , icon (makeRecolouredSvg (delayIconSvg, juce::Colour (0xFFFFFFFF), audioPageAccent))
    , framesToggle (makeToggleWithHold())
    , millisecondsToggle (makeToggleWithHold())
{
    titleLabel.setText (juce::translate ("AUDIO DELAY"), juce::dontSendNotification);
    titleLabel.setFont (getZantorFontWithPointHeight (16.0f));
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setColour (juce::Label::textColourId, audioPageAccent);
    addAndMakeVisible (titleLabel);

    for (auto [button, plus] : {std::pair<ColouredDrawableButton*, bool> (&minusButton, false), {&plusButton, true}})
    {
        if (auto image = makeStepIcon (plus))
            button->setImages (image.get());
        button->setColours (juce::Colour (0xFF404245), juce::Colour (0xFF404245), juce::Colours::transparentBlack, juce::Colour (0xFF171717));
        button->autoRepeat.set (true);
        button->imageIndent.set (0.2f);
        button->addListener (this);
    }
    addAndMakeVisible (minusButton);

    valueEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    valueEditor.setJustification (juce::Justification::centred);
    valueEditor.setMultiLine (false, false);
    // Three digits allow up to 999, which is above the limit, so the range is enforced in
    // commitTypedValue and not here.
    valueEditor.setInputRestrictions (3, "0123456789");
    valueEditor.setFont (getZantorFontWithPointHeight (24.0f));
    valueEditor.addListener (this);
    addAndMakeVisible (valueEditor);

    addAndMakeVisible (plusButton);

    for (auto [toggle, label, text] : {std::tuple<ToggleWithHold*, juce::Label*, const char*> (framesToggle.get(), &framesLabel, "Frames"),
                                       {millisecondsToggle.get(), &millisecondsLabel, "Milliseconds"}})
    {
        toggle->onColour = audioPageAccent;
        toggle->addListener (this);
        addAndMakeVisible (*toggle);
        label->setText (juce::translate (text).toUpperCase(), juce::dontSendNotification);
        label->setFont (getZantorFontWithPointHeight (15.0f));
        label->setJustificationType (juce::Justification::centredLeft);
        addAndMakeVisible (*label);
    }

    lifetime.connect (active.changed, [this] (bool a)
                      { activeChanged (a); });
}

DelayPanel::~DelayPanel()
{
    binding.stopFollowing();
    lifetime.clear();
    valueEditor.removeListener (this);
    for (juce::Button* b : {(juce::Button*)&minusButton, (juce::Button*)&plusButton, (juce::Button*)framesToggle.get(), (juce::Button*)millisecondsToggle.get()})
        b->removeListener (this);
}

// Looks up the switcher by the key taken at the last subscribe, not by the current device key, so
// edits go to the switcher whose values are on show. Returns null for the empty key, which callers
// must check.
ZantorInfo* DelayPanel::followed()
{
    return followedKey == emptySessionKey ? nullptr : &session.getZantorInfo (followedKey);
}

void DelayPanel::activeChanged (bool nowActive)
{
    if (nowActive)
    {
        binding.followKey (deviceUID, [this] (BaseSessionInfo::UID)
                           { subscribe(); });
        return;
    }
    // An inactive page stays with the switcher it shows, without following the key.
    binding.stopFollowing();
    subscribe();
}

// Takes over the current key, connects to the three properties the display depends on, then fills
// the display once, since the signals report only later changes. With the empty key it stops early
// and the controls keep what they showed.
void DelayPanel::subscribe()
{
    followedKey = deviceUID.get();
    auto* info = followed();
    if (info == nullptr)
        return;

    binding.connect (info->masterDelay.displayUnit.changed, [this] (ZantorInfo::AudioDelayUnit)
                     {
                         setToggles();
                         refresh(); });
    binding.connect (info->masterDelay.valueMs.changed, [this] (int)
                     { refresh(); });
    // The stored milliseconds stay the same when the frame rate changes, but the number of frames
    // they amount to does not.
    binding.connect (info->frameRate.changed, [this] (int)
                     { refresh(); });
    setToggles();
    refresh();
}

void DelayPanel::setToggles()
{
    if (auto* info = followed())
    {
        // Unit 0 is frames and 1 is milliseconds. No notification is sent, as it would arrive in
        // buttonClicked and write the unit back.
        const auto unit = (int)info->masterDelay.displayUnit.get();
        framesToggle->setToggleState (unit == 0, juce::dontSendNotification);
        millisecondsToggle->setToggleState (unit == 1, juce::dontSendNotification);
    }
}

// Shows the stored value in the chosen unit and discards an unfinished entry. It runs on each
// change of value, unit or frame rate, so such a change while the user is typing replaces the
// typed text.
void DelayPanel::refresh()
{
    auto* info = followed();
    if (info == nullptr)
        return;

    const auto ms = info->masterDelay.valueMs.get();
    const auto shown = (int)info->masterDelay.displayUnit.get() == 1 ? ms : delayMsToFrames (ms, info->frameRate.get());
    valueEditor.setText (juce::String (shown), false);
    typed = false;

    // Disabling a button that has the keyboard focus makes it give the focus up, which the overlay
    // would take as a reason to close.
    keepOpen.set (true);
    minusButton.setEnabled (ms > 0);
    plusButton.setEnabled (ms < maximumDelayMs);
    keepOpen.set (false);
}

void DelayPanel::buttonClicked (juce::Button* button)
{
    auto* info = followed();
    if (info == nullptr)
        return;
    auto& delay = info->masterDelay;

    if (button == &minusButton || button == &plusButton)
    {
        // The model counts milliseconds, so in frames mode one step is the length of one frame at
        // the switcher's rate.
        const auto step = (int)delay.displayUnit.get() == 1 ? 1 : framesToMs (1, info->frameRate.get());
        // A step past either end lands on the limit: 480 plus a 40 ms frame gives 520, stored as
        // 500.
        const auto v = juce::jlimit (0, maximumDelayMs, delay.valueMs.get() + (button == &plusButton ? step : -step));
        delay.valueMs.set (v);
    }
    else if (button == framesToggle.get())
    {
        delay.displayUnit.set (ZantorInfo::AudioDelayUnit (0));
        // Choosing the unit already in use changes no property and so raises no signal; setting
        // the toggles here keeps the clicked one lit in that case too.
        setToggles();
    }
    else if (button == millisecondsToggle.get())
    {
        delay.displayUnit.set (ZantorInfo::AudioDelayUnit (1));
        setToggles();
    }
}

void DelayPanel::textEditorTextChanged (juce::TextEditor&)
{
    // Each keystroke would otherwise reach the switcher ("120" as 1, 12, 120).
    typed = true;
}

void DelayPanel::textEditorReturnKeyPressed (juce::TextEditor&)
{
    commitTypedValue();
}

void DelayPanel::textEditorFocusLost (juce::TextEditor&)
{
    commitTypedValue();
}

void DelayPanel::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    // Restores the stored value and clears `typed`, so the focus loss that may follow commits
    // nothing.
    refresh();
}

// Commits an entry once, whether return or focus loss comes first. The `typed` check also matters
// for an untouched field in frames mode: converting the displayed count back could alter the
// stored milliseconds.
void DelayPanel::commitTypedValue()
{
    auto* info = followed();
    if (info == nullptr || !typed)
        return;
    // Cleared before the store below, whose change signal leads into refresh, so a nested call
    // returns at once.
    typed = false;

    // Only the leading digits count; the input filter lets nothing else in, but a pasted or
    // programmatic text may carry more.
    const auto text = valueEditor.getText();
    long long v = 0;
    for (auto c : text)
    {
        // The size check comes before the multiplication, so v ends at 1000009 at most and fits an
        // int: "1234567" stops at 123456. Empty text leaves 0, which sets the delay to 0.
        if (c < '0' || c > '9' || v > 100000)
            break;
        v = v * 10 + (c - '0');
    }
    auto ms = (int)v;
    if ((int)info->masterDelay.displayUnit.get() != 1)
        ms = framesToMs (ms, info->frameRate.get());
    // Clamped after the conversion, so the limit holds in milliseconds for both units.
    info->masterDelay.valueMs.set (juce::jlimit (0, maximumDelayMs, ms));
    // Shows the normalised value even when the model did not change (999 typed at 500).
    refresh();
}

void DelayPanel::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xFF000000));
    g.fillRoundedRectangle (titleLabel.getBounds().toFloat(), 10.0f);
    g.fillRoundedRectangle (valueEditor.getBounds().toFloat(), 3.0f);

    if (icon != nullptr)
    {
        const auto below = getHeight() - 67;
        // The icon normally sits at y 67. With less than 45 pixels below that, it moves up by half
        // the shortage: at height 100 there are 33 left, so y is 61.
        const auto y = below < 45 ? 67 + (below - 45) / 2 : 67;
        icon->drawWithin (g, juce::Rectangle<float> ((float)((getWidth() - 45) / 2), (float)y, 45.0f, 45.0f), juce::RectanglePlacement::centred, 1.0f);
    }
}

void DelayPanel::resized()
{
    const auto w = getWidth();
    titleLabel.setBounds ((w - 312) / 2, 12 + (28 - 29) / 2, 312, 29);

    const auto valueY = 12 + 28 + 107;
    // The row is 175 wide (27 + 13 + 95 + 13 + 27), and 342 centres it on a page 859 wide. The
    // buttons sit 9 below the editor's top to share its middle.
    auto x = juce::jmin (w, 342);
    minusButton.setBounds (x, valueY + (46 - 27) / 2, 27, 27);
    x += 27 + 13;
    valueEditor.setBounds (x, valueY, 95, 46);
    x += 95 + 13;
    plusButton.setBounds (x, valueY + (46 - 27) / 2, 27, 27);

    const auto toggleY = valueY + 46 + 35;
    // The toggle row has a fixed start as well: frames toggle at 273 with its label at 314,
    // milliseconds toggle at 456 with its label at 497, which takes the remaining width.
    x = juce::jmin (w, 273);
    framesToggle->setBounds (x, toggleY, 28, 28);
    framesLabel.setBounds (x + 41, toggleY, 142, 28);
    millisecondsToggle->setBounds (x + 183, toggleY, 28, 28);
    millisecondsLabel.setBounds (x + 224, toggleY, juce::jmax (0, w - (x + 224)), 28);
}
} // namespace zantor_audio
