/*
 * Panels for choosing the multitrack mode of the recorder and of USB 1, working on properties of
 * the output record. For USB one number holds two choices: 0 to 2 is the option, and adding 3
 * selects the expanded inputs. USBOutPanel changes the option and USBInPanel the 3, each
 * preserving the other's part. USB changes that need a reconnect are wrapped by
 * makeReconnectingWrite() in an action and handed to applyRequest. The selection shown follows the
 * property callbacks, not the click.
 */
#include "ui/console/config/MultitrackPanels.h"

#include "devices/console/TdSyncOutput.h"
#include "ui/common/AccessibilityAnnouncer.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/console/config/RoutingIcons.h"
#include "ui/console/home/InputSourceAssignment.h"

namespace
{
const juce::String usbInterruptedPrompt ("USB audio will be interrupted\nto apply this change.");
// Used for leaving the expanded inputs, where the action also clears channel sources; the other
// prompt serves the remaining USB changes.
const juce::String extendedInputsPrompt ("All extended inputs will be unassigned.\nUSB audio will be interrupted\nto apply this change.");

juce::String sentenceText (const juce::AttributedString& s)
{
    return s.getText();
}
} // namespace

void setUpInfoLabel (juce::Component& owner, juce::Label& label, float points, const juce::String& text, juce::Colour colour)
{
    label.setFont (AppFonts::getFontWithPointHeight (points, 0));
    label.setOpaque (false);
    label.setJustificationType (juce::Justification::centred);
    label.setEditable (false);
    label.setColour (juce::Label::textColourId, colour);
    label.setText (text, juce::dontSendNotification);
    owner.addChildComponent (label);
}

// The joining spaces lie outside the bold run. An empty lead still leaves its space, so the two
// warnings begin with a blank in getText().
void makeEmphasisedSentence (juce::AttributedString& sentence, const juce::String& lead, const juce::String& bold,
                             const juce::String& tail, juce::Colour colour, float points)
{
    const auto regular = AppFonts::getFontWithPointHeight (points, 0);
    sentence.clear();
    sentence.setJustification (juce::Justification::centred);
    sentence.append (lead + " ", regular, colour);
    sentence.append (bold, AppFonts::getFontWithPointHeight (points, 1), colour);
    sentence.append (" " + tail, regular, colour);
}

// Sentences are translated in pieces, so each piece is a key of its own, and "excluded" and "from
// multitrack." serve two sentences each. The texts are fixed here; a later change of language does
// not reach them.
MultitrackSentences::MultitrackSentences()
{
    const auto white = AppColours::get (64), yellow = AppColours::get (67);
    const auto t = [] (const char* s)
    { return juce::translate (s); };
    makeEmphasisedSentence (processingExcluded, t ("Processing, effects and fader positions will be"), t ("excluded"), t ("from multitrack."), white, 16.0f);
    makeEmphasisedSentence (fadersExcluded, t ("Fader positions will be"), t ("excluded"), t ("from multitrack."), white, 16.0f);
    makeEmphasisedSentence (allIncluded, t ("All processing, effects and fader positions will be"), t ("included"), t ("in multitrack."), white, 16.0f);
    makeEmphasisedSentence (levelWarning, {}, t ("Warning!"), t ("Fader positions will determine recording level."), yellow, 18.0f);
    makeEmphasisedSentence (hostedWarning, {}, t ("Warning!"), t ("Processing for hosted USB microphones must be switched off in USB 2 channel settings"), yellow, 16.0f);
}

//==============================================================================
USBPanelBase::USBPanelBase (TdSyncTypes::Output& record, sigslot::signal<ApplyAction>& apply, Property_Base<std::pair<UID, bool>>& reconnect,
                            Property_Base<UID>& device, sigslot::signal<juce::String>& prompt)
    : output (record)
    , applyRequest (apply)
    , reconnectSelection (reconnect)
    , selectedDevice (device)
    , applyPrompt (prompt)
{
    setOpaque (false);
}

// Returns the action without running it: nothing is marked or written until the receiver of
// applyRequest calls it. The mark, the wanted mode and the preparation are copied, but the
// property and the reconnect selection are held by reference and must outlive the action. The
// panel itself is not captured.
USBPanelBase::ApplyAction USBPanelBase::makeReconnectingWrite (SyncProperty<OutputMultiModeType>& property, int wanted, std::function<void()> before)
{
    // The key is the console shown when the user asked, whichever is selected on "Apply".
    const std::pair<UID, bool> mark{selectedDevice.get(), true};
    // Naming the member inside the lambda would capture "this"; the local reference binds to the
    // selection itself instead.
    auto& reconnect = reconnectSelection;

    return [&property, &reconnect, mark, wanted, before]
    {
        // An optional preparation, which only the step back to standard inputs passes. It runs
        // before the mode write is issued.
        if (before)
            before();

        // Set ahead of the write, so the mark is already there when the mode change interrupts
        // USB.
        reconnect.set (mark);
        property.setAsync (OutputMultiModeType (wanted));
    };
}

//==============================================================================
MultitrackModePanel::MultitrackModePanel (juce::Component& ownerComponent, const juce::String& disabledText)
    : owner (ownerComponent)
{
    // The index is the plain mode: 0 OFF, 1 Pre-Fader, 2 Post-Fader. showMode() and the click
    // handlers rely on this order.
    options[0] = makeMultiButton (juce::translate ("OFF"), AppColours::get (1));
    options[1] = makeMultiButton (juce::translate ("Pre-Fader"), juce::Colour (0xff07a6ff));
    options[2] = makeMultiButton (juce::translate ("Post-Fader"), AppColours::get (115));

    // The derived panel passes itself as the owner, so its component base must be constructed
    // before this one.
    for (auto& o : options)
        owner.addAndMakeVisible (*o);

    bypassButton.setDescription (juce::translate ("Bypass Processing"));
    bypassButton.setOnColour (juce::Colour (0xff07a6ff));
    owner.addChildComponent (bypassButton);

    setUpInfoLabel (owner, disabledLabel, 16.0f, disabledText, AppColours::get (70));
    setUpInfoLabel (owner, bypassLabel, 19.0f, juce::translate ("Bypass Processing"), AppColours::get (64));
    bypassLabel.setAccessible (false);

    warningIcon = makeRoutingWarningIcon();
}

// Takes 0 to 2, or -1 for an unknown mode, which leaves all options unselected and hides the
// bypass controls. The bypass button's selected state is set in the bool callbacks instead.
void MultitrackModePanel::showMode (int plainMode, bool visibleLabel, bool bypass)
{
    shownMode = plainMode;
    shownBypass = bypass;

    for (int o = 0; o < 3; ++o)
        options[(size_t)o]->setSelected (plainMode == o);

    disabledLabel.setVisible (visibleLabel);
    bypassButton.setVisible (plainMode == 1);
    bypassLabel.setVisible (plainMode == 1);
}

// Has to mirror paintTexts(): the same sentences in the same cases, but from the stored shownMode
// and shownBypass.
juce::StringArray MultitrackModePanel::getPaintedTexts() const
{
    if (shownMode == 1)
        return shownBypass ? juce::StringArray{sentenceText (sentences.processingExcluded), sentenceText (sentences.hostedWarning)}
                           : juce::StringArray{sentenceText (sentences.fadersExcluded)};

    if (shownMode == 2)
        return {sentenceText (sentences.allIncluded), sentenceText (sentences.levelWarning)};

    return {};
}

// Unlike getPaintedTexts(), this leaves out hostedWarning when bypass is on.
juce::String MultitrackModePanel::describe (int plainMode, bool bypass) const
{
    if (plainMode == 1)
        return sentenceText (bypass ? sentences.processingExcluded : sentences.fadersExcluded);

    if (plainMode == 2)
        return sentenceText (sentences.allIncluded) + " " + sentenceText (sentences.levelWarning);

    return {};
}

// Works from two bands, 22 and 95 high when there is room, with the options centred in the second.
// At 800 x 600, left is 115 and the option centres are x = 222, 400 and 578 at y = 69. Too little
// height shrinks the bands to zero, not below.
void MultitrackModePanel::layOut (int w, int h)
{
    const int c = juce::jmin (h, 22);
    const int d = juce::jmin (h - c, 95);
    const int left = (w - 570) / 2;
    const int y = c + d / 2;

    for (int o = 0; o < 3; ++o)
        options[(size_t)o]->setBounds (juce::Rectangle<int> (169, 50).withCentre ({left + 107 + 178 * o, y}));

    // Shares its place with rectB, y = 169 to 195 with full bands. The label belongs to mode 0 and
    // rectB to mode 2, so they do not meet.
    disabledLabel.setBounds (juce::Rectangle<int> (w, 26).withCentre ({w / 2, c + d + 65}));
    bypassButton.setBounds (juce::Rectangle<int> (62, 62).withCentre ({w / 2, c + d + 60}));
    bypassLabel.setBounds (juce::Rectangle<int> (w, 26).withCentre ({w / 2, bypassButton.getBottom() + 18 + 13}));
    // Hangs below the bypass label, which must be placed first: button 146 to 208, label 226 to
    // 252, rectA from 293.
    rectA = {0, bypassLabel.getBottom() + 41, w, 26};
    rectB = {0, c + d + 52, w, 26};
    rectC = {0, h - 105, w, 26};
    rectD = {w / 2 - 29, h - 178, 58, 50};
}

void MultitrackModePanel::paintTexts (juce::Graphics& g, int plainMode, bool bypass)
{
    if (plainMode == 1)
    {
        (bypass ? sentences.processingExcluded : sentences.fadersExcluded).draw (g, rectA.toFloat());

        if (bypass)
            sentences.hostedWarning.draw (g, rectC.toFloat());
    }
    else if (plainMode == 2)
    {
        sentences.allIncluded.draw (g, rectB.toFloat());
        sentences.levelWarning.draw (g, rectC.toFloat());

        if (warningIcon != nullptr)
            warningIcon->drawWithin (g, rectD.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    }
}

//==============================================================================
USBOutPanel::USBOutPanel (TdSyncTypes::Output& record, sigslot::signal<ApplyAction>& apply, Property_Base<std::pair<UID, bool>>& reconnect,
                          Property_Base<UID>& device, sigslot::signal<juce::String>& prompt)
    : USBPanelBase (record, apply, reconnect, device, prompt)
    , MultitrackModePanel (*this, juce::translate ("Multitrack for USB is disabled"))
{
    modeListener.listen (output.outputMultiMode, *this);
    bypassListener.listen (output.outputMultiBypass, *this);

    for (int o = 0; o < 3; ++o)
        options[(size_t)o]->onClick = [this, o]
        {
            // Sent ahead of the request, so the text is known when applyRequest is raised.
            applyPrompt (usbInterruptedPrompt);
            // The input width stays as it is.
            const int current = (int)output.outputMultiMode.get();
            // Post-Fader (o = 2) asks for 2 with standard inputs and for 5 with expanded ones.
            requestMode (output.outputMultiMode, o + (isExpandedUsb (current) ? 3 : 0));
        };

    bypassButton.onClick = [this]
    { output.outputMultiBypass.setAsync (!output.outputMultiBypass.get()); };

    // The first call sets shownMode, which the second needs for the description.
    syncPropertyChanged (output.outputMultiMode);
    syncPropertyChanged (output.outputMultiBypass);
}

USBOutPanel::~USBOutPanel()
{
    modeListener.clear();
    bypassListener.clear();
}

// The apply step is used only when isMultitrackOff() differs between the two modes. Pre-Fader to
// Post-Fader is written at once, while OFF to Pre-Fader waits until the action is run.
void USBOutPanel::requestMode (SyncProperty<OutputMultiModeType>& property, int wanted)
{
    const int current = (int)property.get();

    if (isMultitrackOff (current) == isMultitrackOff (wanted))
    {
        property.setAsync (OutputMultiModeType (wanted));
        return;
    }

    applyRequest (makeReconnectingWrite (property, wanted));
}

void USBOutPanel::syncPropertyChanged (SyncPropertyBase<OutputMultiModeType>&)
{
    const int m = (int)output.outputMultiMode.get();
    // Strips the input width: 4 becomes 1, 3 becomes 0. A value outside 0 to 5 becomes -1, so no
    // option is shown as chosen.
    const int plain = (m >= 0 && m <= 5) ? m % 3 : -1;
    showMode (plain, m == 0, output.outputMultiBypass.get());
    updateDescription();
    resized();
    repaint();
}

void USBOutPanel::syncPropertyChanged (SyncPropertyBase<bool>&)
{
    const bool bypass = output.outputMultiBypass.get();
    bypassButton.setSelected (bypass);
    bypassButton.repaint();
    shownBypass = bypass;

    // Untranslated, bypass on reads "Bypass Processing active. Processing, effects and fader
    // positions will be excluded from multitrack." The check keeps the constructor's call silent.
    if (isShowing())
        AccessibilityAnnouncer::announce (bypassButton.getDescription() + (bypass ? " active. " : " inactive. ") + sentenceText (bypass ? sentences.processingExcluded : sentences.fadersExcluded));

    updateDescription();
    repaint();
}

void USBOutPanel::updateDescription()
{
    setDescription (describe (shownMode, output.outputMultiBypass.get()));
}

void USBOutPanel::resized()
{
    layOut (getWidth(), getHeight());
}

void USBOutPanel::paint (juce::Graphics& g)
{
    paintTexts (g, shownMode, output.outputMultiBypass.get());
}

//==============================================================================
RecorderPanel::RecorderPanel (TdSyncTypes::Output& record)
    : MultitrackModePanel (*this, juce::translate ("Multitrack recording is disabled"))
    , output (record)
{
    setOpaque (false);
    modeListener.listen (output.recordingMultitrackMode, *this);
    bypassListener.listen (output.recordingProcessingBypass, *this);

    // The mode goes straight to the record, without the apply step of the USB panels. The option
    // index is the mode itself, with no offset of 3.
    for (int o = 0; o < 3; ++o)
        options[(size_t)o]->onClick = [this, o]
        { output.recordingMultitrackMode.setAsync (OutputMultiModeType (o)); };

    bypassButton.onClick = [this]
    { output.recordingProcessingBypass.setAsync (!output.recordingProcessingBypass.get()); };

    shownMode = -1;
    syncPropertyChanged (output.recordingMultitrackMode);
    syncPropertyChanged (output.recordingProcessingBypass);
}

RecorderPanel::~RecorderPanel()
{
    modeListener.clear();
    bypassListener.clear();
}

void RecorderPanel::syncPropertyChanged (SyncPropertyBase<OutputMultiModeType>&)
{
    const int m = (int)output.recordingMultitrackMode.get();
    // No input width is encoded here, so 3 to 5 count as unknown too and become -1.
    const int plain = (m >= 0 && m <= 2) ? m : -1;
    showMode (plain, m == 0, output.recordingProcessingBypass.get());

    // An unknown mode has no option to name, and -1 must not be used as an index.
    if (isShowing() && plain >= 0)
    {
        auto text = options[(size_t)plain]->getDescription() + " selected. ";

        if (plain == 2)
            text << sentenceText (sentences.allIncluded) << " " << sentenceText (sentences.levelWarning);

        AccessibilityAnnouncer::announce (text);
    }

    updateDescription();
    resized();
    repaint();
}

void RecorderPanel::syncPropertyChanged (SyncPropertyBase<bool>&)
{
    const bool bypass = output.recordingProcessingBypass.get();
    bypassButton.setSelected (bypass);
    shownBypass = bypass;
    updateDescription();
    repaint();
}

void RecorderPanel::updateDescription()
{
    setDescription (describe (shownMode, output.recordingProcessingBypass.get()));
}

void RecorderPanel::resized()
{
    layOut (getWidth(), getHeight());
}

void RecorderPanel::paint (juce::Graphics& g)
{
    paintTexts (g, shownMode, output.recordingProcessingBypass.get());
}

//==============================================================================
USBInPanel::USBInPanel (TdSyncTypes::Output& record, sigslot::signal<ApplyAction>& apply, Property_Base<std::pair<UID, bool>>& reconnect,
                        Property_Base<UID>& device, sigslot::signal<juce::String>& prompt, SyncTree& consoleTree)
    : USBPanelBase (record, apply, reconnect, device, prompt)
    , tree (consoleTree)
{
    standard = makeMultiButton (juce::translate ("Standard"), AppColours::get (1));
    expanded = makeMultiButton (juce::translate ("Expanded"), AppColours::get (114));

    // One listener serves both buttons; buttonClicked() tells them apart by address.
    for (auto* b : {standard.get(), expanded.get()})
    {
        b->addListener (this);
        addAndMakeVisible (*b);
    }

    modeListener.listen (output.outputMultiMode, *this);
    syncPropertyChanged (output.outputMultiMode);
}

USBInPanel::~USBInPanel()
{
    modeListener.clear();
    standard->removeListener (this);
    expanded->removeListener (this);
}

void USBInPanel::syncPropertyChanged (SyncPropertyBase<OutputMultiModeType>&)
{
    const bool isExpanded = isExpandedUsb ((int)output.outputMultiMode.get());
    standard->setSelected (!isExpanded);
    expanded->setSelected (isExpanded);

    const auto font = AppFonts::getFontWithPointHeight (16.0f, 0);
    const auto colour = AppColours::get (64);
    explanation.clear();

    if (!isExpanded)
    {
        explanation.append ("USB 1 will feature Main and Chat inputs that can be assigned to\nindividual faders.", font, colour);
    }
    else
    {
        explanation.append ("USB 1 will feature four additional channels alongside Main and Chat\ninputs, when used with the ", font, colour);
        explanation.append ("Tandrel Virtual Device Driver", font, colour);
        explanation.append ("\nfor macOS/Windows", font, colour);
    }

    explanation.setJustification (juce::Justification::centred);
    setDescription (explanation.getText());
    repaint();
}

// Moving by 3 keeps the option: from 4, "Standard" asks for 1; from 1, "Expanded" asks for 4. A
// click on the choice already in force does nothing.
void USBInPanel::buttonClicked (juce::Button* button)
{
    const int m = (int)output.outputMultiMode.get();

    if (button == standard.get() && isExpandedUsb (m))
    {
        applyPrompt (extendedInputsPrompt);
        requestMode (output.outputMultiMode, m - 3);
    }
    else if (button == expanded.get() && m >= 0 && m <= 2)
    {
        applyPrompt (usbInterruptedPrompt);
        requestMode (output.outputMultiMode, m + 3);
    }
}

// A change of input width goes through the apply step in both directions; only the way back to
// standard needs a preparation.
void USBInPanel::requestMode (SyncProperty<OutputMultiModeType>& property, int wanted)
{
    if (isExpandedUsb (wanted))
    {
        applyRequest (makeReconnectingWrite (property, wanted));
        return;
    }

    // Leaving the expanded inputs: every channel on one of them loses its source first.
    auto& consoleTree = tree;
    // Captures the tree, which must outlive the action, and not the panel. The sources in use are
    // looked up when the action runs, so channels assigned between the click and the apply are
    // included.
    applyRequest (makeReconnectingWrite (property, wanted, [&consoleTree]
                                         {
                                             std::vector<int> inUse;
                                             for (auto source : {Game, Music, VirtualA, VirtualB})
                                                 for (int s : overlappingSourcesInUse (consoleTree, source))
                                                     inUse.push_back (s);
                                             clearConflictingChannelSources (consoleTree, inUse); }));
}

// Uses the same bands as MultitrackModePanel::layOut(), so the buttons start at the same height,
// 22 + (95 - 50) / 2 = 44. The explanation starts at 22 + 95 + 15 = 132 and gets up to 100 pixels,
// but only 48 on a panel 180 high.
void USBInPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    const int c = juce::jmin (h, 22);
    const int d = juce::jmin (h - c, 95);
    const int x0 = (w - 570) / 2;
    const int y = c + (d - 50) / 2;
    standard->setBounds (x0 + 17, y, 250, 50);
    expanded->setBounds (x0 + 302, y, 250, 50);
    const int g = juce::jmin (h - c - d, 15);
    explanationArea = {0, c + d + g, w, juce::jmin (h - c - d - g, 100)};
}

void USBInPanel::paint (juce::Graphics& g)
{
    explanation.draw (g, explanationArea.toFloat());
}
