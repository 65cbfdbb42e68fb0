/*
 * Shows one device's tone settings either as three amount knobs or, in advanced mode, as five
 * processor switches that open a page when pressed and flip their processor when held. While the
 * panel is active, bindDevice ties the controls to the records of the device in deviceKey. User
 * gestures write to those records, and the records' change signals then update the controls, so
 * the display follows a change from either side. Gesture handlers look the device slot up afresh
 * through currentSlot, so they act on the device selected at that moment.
 */
#include "ui/processing/DepthSparklePunchPanel.h"

#include "core/DeviceClasses.h"
#include "sync/ThreadChecks.h"
#include "ui/common/AppFonts.h"

#include <cstring>

namespace
{
// The processor switches' artwork; the view boxes are fixed, the drawings ours.
const char* const dspCompressorSwitchSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 62 56"><path d="M4 52 L24 28 L58 18" fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/><path d="M4 4 V52 H58" fill="none" stroke="#ffffff" stroke-width="3"/></svg>)svg";
const char* const dspGateSwitchSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 28 21"><path d="M1 19 H8 V3 H20 V19 H27" fill="none" stroke="#ffffff" stroke-width="2.5" stroke-linejoin="round"/></svg>)svg";
const char* const dspHighPassSwitchSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 21 23"><path d="M1 22 Q6 4 12 4 H20" fill="none" stroke="#ffffff" stroke-width="2.5" stroke-linecap="round"/></svg>)svg";
const char* const dspExciterSwitchSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 27 13"><path d="M1 7 L5 2 L9 11 L13 2 L17 11 L21 2 L26 7" fill="none" stroke="#ffffff" stroke-width="2" stroke-linejoin="round"/></svg>)svg";
const char* const dspBassSwitchSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 31 14"><path d="M1 7 Q8 -4 15.5 7 T30 7" fill="none" stroke="#ffffff" stroke-width="2.5" stroke-linecap="round"/></svg>)svg";

std::unique_ptr<juce::Drawable> dspSwitchImage (const char* svg)
{
    return juce::Drawable::createFromImageData (svg, std::strlen (svg));
}

/** A colour with red, green and blue scaled to 5/7; alpha kept. */
juce::Colour dspPressedShade (juce::Colour c)
{
    // The shade is cut towards zero: a channel of 65 becomes 46 and one of 10 becomes 7.
    constexpr float scale = 5.0f / 7.0f;
    return juce::Colour ((juce::uint8) (int)((float)c.getRed() * scale), (juce::uint8) (int)((float)c.getGreen() * scale),
                         (juce::uint8) (int)((float)c.getBlue() * scale), c.getAlpha());
}

/** Returns a rectangle path with only its two top (or bottom) corners rounded. */
juce::Path dspBand (juce::Rectangle<float> r, bool topCorners)
{
    juce::Path p;
    // The four flags are top left, top right, bottom left and bottom right, so one argument rounds
    // one pair and leaves the other square.
    p.addRoundedRectangle (r.getX(), r.getY(), r.getWidth(), r.getHeight(), 4.6f, 4.6f, topCorners, topCorners, !topCorners, !topCorners);
    return p;
}
} // namespace

//==============================================================================
DepthSparklePunchPanel::AdvancedButton::AdvancedButton()
    : juce::ToggleButton ("")
{
    // A click must not flip the lamp by itself: leaving advanced mode is confirmed first, and
    // setAdvanced sets the state once the record has changed.
    setClickingTogglesState (false);
}

void DepthSparklePunchPanel::AdvancedButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    const float w = (float)getWidth(), h = (float)getHeight();
    auto top = juce::Colour (0xff414141), bottom = juce::Colour (0xff0a0a0a);
    if (shouldDrawButtonAsDown)
    {
        top = dspPressedShade (top);
        bottom = dspPressedShade (bottom);
    }
    g.setGradientFill (juce::ColourGradient (top, 0.0f, 0.0f, bottom, 0.0f, h, false));
    g.fillPath (dspBand ({0.0f, 0.0f, w, h}, false));

    g.setColour (juce::Colour (0xffffffff));
    g.setFont (AppFonts::getFontWithPointHeight (25.0f, 0));
    g.drawText (juce::translate ("Advanced"), getLocalBounds(), juce::Justification::centred, true);

    // The lamp has a fixed place rather than one relative to the width, so a button narrower than
    // 312 pixels cuts it off.
    const juce::Rectangle<float> lamp (302.0f, 23.0f, 10.0f, 10.0f);
    if (getToggleState())
    {
        juce::Path glow;
        glow.addEllipse (lamp);
        // A shadow without an offset spreads evenly and reads as a glow; it is drawn before the
        // lamp so that the lamp covers its middle.
        juce::DropShadow (juce::Colour (0xff24ff00).withAlpha (0.6f), 4, {}).drawForPath (g, glow);
        g.setColour (juce::Colour (0xff24ff00));
    }
    else
        g.setColour (juce::Colour (0xff000000));
    g.fillEllipse (lamp);
}

//==============================================================================
DepthSparklePunchPanel::DepthSparklePunchPanel (Session& s)
    : session (s)
    , advancedButton (std::make_unique<AdvancedButton>())
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    const auto knobFont = AppFonts::getFont (19.0f, 0);
    depthRotary = std::make_unique<Rotary> (juce::translate ("Depth"), makeToneAmountIcon (0), knobFont, 0, juce::Point<int> (0, -5));
    sparkleRotary = std::make_unique<Rotary> (juce::translate ("Sparkle"), makeToneAmountIcon (1), knobFont, 5, juce::Point<int> (0, 0));
    punchRotary = std::make_unique<Rotary> (juce::translate ("Punch"), makeToneAmountIcon (2), knobFont, 5, juce::Point<int> (0, 0));
    for (auto* knob : {depthRotary.get(), sparkleRotary.get(), punchRotary.get()})
        knob->arcColour = juce::Colour (0xffffffff);

    compressorToggle = makeToggleWithHoldImage (dspSwitchImage (dspCompressorSwitchSvg), 2);
    noiseGateToggle = makeToggleWithHoldImage (dspSwitchImage (dspGateSwitchSvg), 4);
    highPassToggle = makeToggleWithHoldImage (dspSwitchImage (dspHighPassSwitchSvg), 5);
    exciterToggle = makeToggleWithHoldImage (dspSwitchImage (dspExciterSwitchSvg), 2);
    bassToggle = makeToggleWithHoldImage (dspSwitchImage (dspBassSwitchSvg), 2);
    processingToggle = makeToggleWithHold();

    processingLabel.setText (juce::translate ("Processing"), juce::dontSendNotification);
    processingLabel.setFont (AppFonts::getFontWithPointHeight (21.0f, 0));
    processingLabel.setColour (juce::Label::textColourId, juce::Colour (0xffffffff));

    advancedButton->addListener (this);
    addAndMakeVisible (*advancedButton);

    // Both groups start hidden, and setAdvanced shows one of them when a device is bound. The
    // casts give the list a single element type.
    for (juce::Component* c : {(juce::Component*)depthRotary.get(), (juce::Component*)sparkleRotary.get(), (juce::Component*)punchRotary.get(),
                               (juce::Component*)compressorToggle.get(), (juce::Component*)noiseGateToggle.get(),
                               (juce::Component*)highPassToggle.get(), (juce::Component*)exciterToggle.get(), (juce::Component*)bassToggle.get()})
        addChildComponent (*c);

    using PanelID = InputProcessingPanel::PanelID;
    // The page is captured by value because the connection outlives this call; the toggle is
    // needed only while connecting.
    const auto opens = [this] (ToggleWithHold& toggle, PanelID page)
    {
        switchConnections.emplace_back (toggle.pressed.connect ([this, page]
                                                                { pageSelector.set (page); }));
    };
    opens (*compressorToggle, InputProcessingPanel::Compressor);
    opens (*noiseGateToggle, InputProcessingPanel::NoiseGate);
    opens (*highPassToggle, InputProcessingPanel::HighPass);
    opens (*exciterToggle, InputProcessingPanel::Exciter);
    // Exciter and bass share one page, so both switches open it, though holding them flips
    // separate records.
    opens (*bassToggle, InputProcessingPanel::Exciter);

    // Holding flips the processor without opening its page. The slot is fetched inside each
    // handler, not at construction, so the hold reaches the device selected when it happens.
    switchConnections.emplace_back (compressorToggle->held.connect ([this]
                                                                    {
        auto& record = currentSlot().processing.compressor;
        setParamsEnabled (record, !record.get().enabled); }));
    switchConnections.emplace_back (noiseGateToggle->held.connect ([this]
                                                                   {
        auto& record = currentSlot().processing.noiseGate;
        setParamsEnabled (record, !record.get().enabled); }));
    switchConnections.emplace_back (highPassToggle->held.connect ([this]
                                                                  {
        auto& hpf = currentSlot().highPass;
        // Any setting other than off counts as on. Holding therefore turns a different filter
        // setting off, and the next hold brings back highPass1, not the earlier setting.
        hpf.set (hpf.get() == highPassOff ? highPass1 : highPassOff); }));
    switchConnections.emplace_back (exciterToggle->held.connect ([this]
                                                                 { toggleParamsEnabled (currentSlot().processing.exciter); }));
    switchConnections.emplace_back (bassToggle->held.connect ([this]
                                                              { toggleParamsEnabled (currentSlot().processing.bassEnhancer); }));

    // This switch is handled as a plain button click in buttonClicked, unlike the five above,
    // which use the pressed and held signals.
    processingToggle->addListener (this);
    addAndMakeVisible (*processingToggle);
    addAndMakeVisible (processingLabel);

    // Setting active is what starts and stops the following of devices; until it changes, no
    // device is bound by this constructor.
    activeConnection = active.changed.connect ([this] (bool a)
                                               { setActive (a); });
}

DepthSparklePunchPanel::~DepthSparklePunchPanel()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // The active signal goes first, so that no late change can start a new binding while the rest
    // is taken down. The switch handlers and listeners that point at this panel follow before its
    // members are destroyed.
    activeConnection.disconnect();
    bindings.stopFollowing();
    switchConnections.clear();
    advancedButton->removeListener (this);
    processingToggle->removeListener (this);
}

// Looks the slot up from deviceKey on each call and keeps no reference, so a change of device
// needs no update here.
Session::DeviceSlot& DepthSparklePunchPanel::currentSlot()
{
    return session.getDeviceState (deviceKey.get());
}

void DepthSparklePunchPanel::setActive (bool a)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // The callback receives the key to show and rebinds the whole panel to it. Going inactive
    // passes through the same call with a false flag, so there is one path for both directions.
    bindings.followKeyWhile (a, deviceKey, emptySessionKey, [this] (BaseSessionInfo::UID k)
                             { bindDevice (k); });
}

void DepthSparklePunchPanel::bindDevice (BaseSessionInfo::UID key)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // The former device's connections go before anything else, or its records would keep moving
    // the controls now meant for another one.
    bindings.clear();
    // A device class without tone amounts leaves the panel unbound, with the controls as they last
    // looked.
    if (!DeviceClass::hasToneAmounts (key.deviceClass))
        return;

    // The class was checked on key, but the slot is found through deviceKey, so both must name the
    // same device when this runs.
    auto& slot = currentSlot();
    auto& tone = slot.depthSparklePunch;
    const std::pair<Property_Base<uint8_t>*, Rotary*> knobs[] = {{&tone.depth, depthRotary.get()}, {&tone.sparkle, sparkleRotary.get()}, {&tone.punch, punchRotary.get()}};
    // Captured by a copy of its own: clang 14 cannot capture a structured binding.
    for (auto [member, knob] : knobs)
        bindings.connect (member->changed, [knob = knob] (uint8_t v)
                          { knob->setValue ((double)v, juce::dontSendNotification); });
    bindings.connect (tone.advanced.changed, [this] (bool a)
                      { setAdvanced (a); });
    bindings.connect (tone.enabled.changed, [this] (bool on)
                      { setEnabledLook (on); });

    // The connections above report later changes only, so the present values are loaded by hand.
    // Loading them without notification keeps the knobs' listeners from taking this for a user's
    // gesture.
    for (auto [member, knob] : knobs)
        knob->setValue ((double)member->get(), juce::dontSendNotification);
    setAdvanced (tone.advanced.get());
    setEnabledLook (tone.enabled.get());

    // The processor records may change on the device side's worker: the switch follows on
    // the message thread, and not at all once the page is gone.
    const auto follow = [this] (auto& record, ToggleWithHold& toggle)
    {
        using Record = std::decay_t<decltype (record.get())>;
        // The message carries a copy of the enabled flag, not the record, since the reference may
        // no longer be valid when the message runs. The safe pointer is created here, during
        // binding, and is null by then if the switch has been deleted.
        const auto post = [safe = juce::Component::SafePointer<juce::Component> (&toggle)] (const Record& value)
        {
            juce::MessageManager::callAsync ([safe, on = value.enabled]
                                             {
                if (auto* t = dynamic_cast<juce::Button*> (safe.getComponent()))
                    t->setToggleState (on, juce::dontSendNotification); });
        };
        bindings.connect (record.changed, post);
        // The first state takes the same queued route, so the switch shows it only after this
        // function has returned, and in order with changes posted later.
        post (record.get());
    };
    follow (slot.processing.compressor, *compressorToggle);
    follow (slot.processing.noiseGate, *noiseGateToggle);
    follow (slot.processing.exciter, *exciterToggle);
    follow (slot.processing.bassEnhancer, *bassToggle);

    bindings.connect (slot.highPass.changed, [this] (HighPassFiltrable v)
                      { highPassToggle->setToggleState (v != highPassOff, juce::dontSendNotification); });
    // Each setting except off lights the switch, so it does not tell the filter settings apart.
    highPassToggle->setToggleState (slot.highPass.get() != highPassOff, juce::dontSendNotification);
}

void DepthSparklePunchPanel::setAdvanced (bool a)
{
    // Kept for paint, which draws a backing panel only in advanced mode; the repaint below makes
    // that panel appear or vanish with the switches.
    advancedShown = a;
    for (auto* knob : {depthRotary.get(), sparkleRotary.get(), punchRotary.get()})
        knob->setVisible (!a);
    for (auto* toggle : {compressorToggle.get(), noiseGateToggle.get(), highPassToggle.get(), exciterToggle.get(), bassToggle.get()})
        toggle->setVisible (a);
    advancedButton->setToggleState (a, juce::dontSendNotification);
    repaint();
}

void DepthSparklePunchPanel::setEnabledLook (bool on)
{
    // Hidden controls are included, so the group that appears after a mode change already has the
    // right look. The Advanced button and the processing switch are left out and stay usable while
    // processing is off.
    for (juce::Component* c : {(juce::Component*)depthRotary.get(), (juce::Component*)sparkleRotary.get(), (juce::Component*)punchRotary.get(),
                               (juce::Component*)compressorToggle.get(), (juce::Component*)noiseGateToggle.get(),
                               (juce::Component*)highPassToggle.get(), (juce::Component*)exciterToggle.get(), (juce::Component*)bassToggle.get()})
    {
        c->setEnabled (on);
        c->setAlpha (on ? 1.0f : 0.5f);
    }
    processingToggle->setToggleState (on, juce::dontSendNotification);
}

void DepthSparklePunchPanel::commitAmounts()
{
    auto& tone = currentSlot().depthSparklePunch;
    const std::pair<Property_Base<uint8_t>*, Rotary*> knobs[] = {{&tone.depth, depthRotary.get()}, {&tone.sparkle, sparkleRotary.get()}, {&tone.punch, punchRotary.get()}};
    for (auto [member, knob] : knobs)
    {
        // The knob's value loses its fraction before it is stored in a byte: 72.8 becomes 72.
        const auto amount = (uint8_t)((int)knob->getValue() & 0xff);
        // Unchanged amounts are not written, so moving one knob does not set the other two records
        // again.
        if (amount != member->get())
            member->set (amount);
    }
}

void DepthSparklePunchPanel::buttonClicked (juce::Button* b)
{
    if (b == advancedButton.get())
    {
        auto& advanced = currentSlot().depthSparklePunch.advanced;
        // Switching on takes effect at once, while switching off goes through a dialog and leaves
        // the record as it is until that is answered.
        if (!advanced.get())
            advanced.set (true);
        else
            askToLeaveAdvanced();
    }
    else if (b == processingToggle.get())
    {
        auto& enabled = currentSlot().depthSparklePunch.enabled;
        // Only the record is written here; its change signal calls setEnabledLook, which updates
        // the switch and dims the controls.
        enabled.set (!enabled.get());
    }
}

void DepthSparklePunchPanel::askToLeaveAdvanced()
{
    // The answer counts only for the microphone it was asked about: once another device is
    // shown, "Continue" changes nothing.
    const auto askedKey = deviceKey.get();
    juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                      .withIconType (juce::MessageBoxIconType::NoIcon)
                                      .withTitle (juce::translate ("Disabling Advanced"))
                                      .withMessage (juce::translate ("All parameters will be reset."))
                                      .withButton (juce::translate ("CANCEL"))
                                      .withButton (juce::translate ("Continue"))
                                      .withAssociatedComponent (getParentComponent()),
                                  [safe = juce::Component::SafePointer<DepthSparklePunchPanel> (this), askedKey] (int answer)
                                  {
                                      // The dialog does not block, so the panel may be deleted
                                      // while it is open. The null test must come before the key
                                      // is read through the pointer.
                                      if (answer != 1 || safe == nullptr || safe->deviceKey.get() != askedKey)
                                          return;
                                      safe->currentSlot().depthSparklePunch.advanced.set (false);
                                  });
}

void DepthSparklePunchPanel::paint (juce::Graphics& g)
{
    const float w = (float)getWidth(), h = (float)getHeight();
    // The header is 46 pixels high, or the full height of a shorter panel, which also keeps the
    // black area below from getting a negative height.
    const float d = juce::jmin (h, 46.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff414141), 0.0f, -0.5f, juce::Colour (0xff0a0a0a), 0.0f, d + 0.5f, false));
    g.fillPath (dspBand ({0.0f, -0.5f, w, d + 1.0f}, true));

    g.setColour (juce::Colour (0xffffffff));
    g.setFont (AppFonts::getFontWithPointHeight (21.0f, 0));
    g.drawText (juce::translate ("Processing"), juce::Rectangle<float> (0.0f, -0.5f, w, d + 1.0f), juce::Justification::centred, true);

    g.setColour (juce::Colour (0xff000000));
    // The body is drawn after the header and covers the half pixel by which the band reaches below
    // d. In a panel 316 high it spans 46 to 264 and so meets the Advanced button, which starts at
    // 263.
    g.fillRect (0.0f, d, w, juce::jmin (h - d, 218.0f));

    if (advancedShown)
    {
        g.setColour (juce::Colour (0xff202020));
        // This backing, from 131 to 216 down the panel, sits behind the exciter and bass switches,
        // which resized places from 144 to 204; moving them means moving it too.
        g.fillRoundedRectangle (19.0f, 131.0f, 308.0f, 85.0f, 7.0f);
    }
}

void DepthSparklePunchPanel::resized()
{
    const int w = getWidth();
    // The knobs and the switches overlap on purpose, as only one group is visible at a time. Their
    // places are fixed and do not follow the panel's size.
    depthRotary->setBounds (45, 100, 68, 92);
    sparkleRotary->setBounds (143, 100, 68, 92);
    punchRotary->setBounds (250, 100, 68, 92);
    compressorToggle->setBounds (29, 63, 60, 60);
    noiseGateToggle->setBounds (141, 63, 60, 60);
    highPassToggle->setBounds (255, 63, 60, 60);
    exciterToggle->setBounds (88, 144, 60, 60);
    bassToggle->setBounds (197, 144, 60, 60);

    // The row is split from the left: up to 100 pixels of space, up to 30 for the switch and the
    // rest for the label. A width of 346 puts the switch at 100 and gives the label 216 pixels
    // from 130; a width under 130 gives it none, but never a negative width.
    const int a = juce::jmin (w, 100);
    const int b = juce::jmin (w - a, 30);
    processingToggle->setBounds (a + (b - 30) / 2, 224, 30, 30);
    processingLabel.setBounds (a + b, 211, w - a - b, 53);
    advancedButton->setBounds (0, 263, w, 53);
}
