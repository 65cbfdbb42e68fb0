/*
 * Ties the strips, the preset number and the stored custom mixes together. A number reported by
 * the console ends in syncPropertyChanged, which decides whether applyActiveProfile copies a mix
 * onto the strips; an edit on a strip comes the other way through manualChange and turns the
 * present levels into the custom mix. The popups and dialogs are handed the page's signals, and
 * the slots connected in the constructor open, save, delete or select. These paths share
 * currentCustomProfile and customFromStrips, which must be set before the preset number is
 * written.
 */
#include "ui/console/quelby/QuelbyAudioSetup.h"

#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"

// ---- ChanOnOffButton ----

QuelbyAudioSetup::ChanOnOffButton::ChanOnOffButton()
    : juce::Button ({})
{
    setWantsKeyboardFocus (false);
    repaintOnChange = on.changed.connect ([this] (bool)
                                          { repaint(); });
}

void QuelbyAudioSetup::ChanOnOffButton::paintButton (juce::Graphics& g, bool, bool)
{
    g.setColour (AppColours::get (1));
    // The 2 pixel stroke is centred on its path, so the inset keeps it inside: in a 16 pixel
    // button the ring spans 1 to 15.
    if (on.get())
        g.fillEllipse (getLocalBounds().toFloat());
    else
        g.drawEllipse (2.0f, 2.0f, (float)juce::jmax (0, getWidth() - 4), (float)juce::jmax (0, getHeight() - 4), 2.0f);
}

// ---- ActivePresetProperty ----

QuelbyAudioSetup::ActivePresetProperty::ActivePresetProperty (SyncTree& t)
    : SyncProperty<int> (t, {"AUDIO"}, "activeQuelbyMixPreset", 0)
{
}

void QuelbyAudioSetup::ActivePresetProperty::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Listeners notified within this call see isRereading() return true; the setter puts the flag
    // back on return, so a plain change notified later sees false.
    const juce::ScopedValueSetter<bool> during (rereading, true);
    SyncProperty<int>::changeListenerCallback (source);
}

// ---- The page ----

QuelbyAudioSetup::QuelbyAudioSetup (SyncTree& syncTree, sigslot::signal<int>& channelConfig, TdSyncTypes::QuelbyStreamMix&,
                                    Property_Base<bool>& accessible, const juce::File& mixesFolder, FileWriter& writer)
    : tree (syncTree)
    , mainViewAccessible (accessible)
    , activeMixPreset (syncTree)
    , channelSelected (syncTree, {"SYSTEM"}, "systemChannelSelected", 0)
{
    CORVANE_ASSERT_MESSAGE_THREAD();

    for (size_t i = 0; i < strips.size(); ++i)
        strips[i] = std::make_unique<QuelbyChanStrip> (tree, visualOrder[i], channelConfig, manualChange);

    for (auto& button : channelButtons)
        button = std::make_unique<ChanOnOffButton>();
    mixProfileSelector = std::make_unique<MixProfileSelector> (tree);
    currentCustomProfile = QuelbyCustomPreset();
    store = std::make_unique<CustomMixesStore> (mixesFolder, writer);

    customMixesPopup = std::make_unique<CustomMixesPopup> (saveRequested, deleteRequested, customProfileChosen);
    // The selector is given the popup's visibility, so the popup has to exist first.
    customMixesSelector = std::make_unique<CustomMixesSelector> (customMixesPopup->visibility, currentCustomName);
    saveProfilePopup = std::make_unique<SaveProfilePopup> (saveAsRequested, &mainViewAccessible);
    deleteProfilePopup = std::make_unique<DeleteProfilePopup> (deleteConfirmed, &mainViewAccessible);
    failureNotice = std::make_unique<TDDialogPopup> (2, &mainViewAccessible);
    failureNotice->content->setButtonCount (1);
    failureNotice->content->setButton1Text (juce::translate ("OK"));
    failureNotice->content->setButton1Colour (AppColours::get (43));
    setWantsKeyboardFocus (false);

    title.setText (juce::translate ("Audio Setup | Quelby"), juce::dontSendNotification);
    title.setFont (AppFonts::getFontWithPointHeight (28.0f, 1));
    title.setColour (juce::Label::textColourId, AppColours::get (64));
    title.setJustificationType (juce::Justification::centredLeft);
    title.setEditable (false);
    addAndMakeVisible (title);

    for (auto& strip : strips)
        addAndMakeVisible (*strip);

    const char* descriptions[] = {"Microphone Instrument Channel Select", "Headset Channel Select", "Wireles Microphone Select"};
    for (int k = 0; k < 3; ++k)
    {
        auto& button = *channelButtons[(size_t)k];
        button.setDescription (juce::translate (descriptions[k]));
        button.onClick = [this, k]
        {
            // A click on the input already chosen writes nothing. The buttons are not switched
            // here; they follow when the property reports its new value.
            if (channelSelected.get() != k)
                channelSelected.setAsync (k);
        };
        addAndMakeVisible (button);
    }

    addAndMakeVisible (*mixProfileSelector);
    addAndMakeVisible (*customMixesSelector);
    addChildComponent (*customMixesPopup);
    addChildComponent (*saveProfilePopup);
    addChildComponent (*deleteProfilePopup);
    addChildComponent (*failureNotice);
    if (store->holdsUnreadFile())
        showNotice (juce::translate ("The custom mixes file could not be read wholly."),
                    juce::translate ("What it held is kept as") + " \"" + store->getBackupFile().getFullPathName() + "\" " + juce::translate ("when a mix is next saved or deleted."));

    // A press on a child goes to that child and not to the page, so the page listens on these,
    // nested children included, for mouseDown to close an open list.
    title.addMouseListener (this, true);
    for (auto& strip : strips)
        strip->addMouseListener (this, true);
    for (auto& button : channelButtons)
        button->addMouseListener (this, true);
    mixProfileSelector->addMouseListener (this, true);

    connections.emplace_back (applyRequested.connect ([this]
                                                      { applyActiveProfile(); }));
    connections.emplace_back (manualChange.connect ([this]
                                                    { onManualChange(); }));
    connections.emplace_back (pageShown.changed.connect ([this] (bool shown)
                                                         { setLinkTimersRunning (shown); }));
    connections.emplace_back (mainViewAccessible.changed.connect ([this] (bool enabled)
                                                                  { updateAccessibility (enabled); }));
    connections.emplace_back (saveRequested.connect ([this]
                                                     { openSaveDialog(); }));
    connections.emplace_back (deleteRequested.connect ([this] (const juce::String& name)
                                                       { openDeleteDialog (name); }));
    connections.emplace_back (saveAsRequested.connect ([this] (const juce::String& name)
                                                       { saveProfileAs (name); }));
    connections.emplace_back (deleteConfirmed.connect ([this] (const juce::String& name)
                                                       { deleteCustomProfile (name); }));
    connections.emplace_back (customProfileChosen.connect ([this] (const juce::String& name)
                                                           { selectCustomProfile (name); }));
    connections.emplace_back (store->changed.connect ([this]
                                                      { refreshCustomMixesList(); }));

    listeners.listen (channelSelected, *this);
    listeners.listen (activeMixPreset, *this);
    // Called by hand so that the buttons and strips show the present choice without waiting for a
    // change.
    syncPropertyChanged (channelSelected);
    // Building the page applies nothing: the strips show what the console holds.
    lastSeenPreset = activeMixPreset.get();
    // Passing true treats the build like a re-read: with the custom mix active, the strips' levels
    // become the current custom profile.
    showActivePreset (true);

    refreshCustomMixesList();
    updateAccessibility (mainViewAccessible.get());
}

QuelbyAudioSetup::~QuelbyAudioSetup()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Listeners and slots go before the members they use, so no notification reaches a page half
    // taken down.
    listeners.clear();
    connections.clear();
    title.removeMouseListener (this);
    for (auto& strip : strips)
        strip->removeMouseListener (this);
    for (auto& button : channelButtons)
        button->removeMouseListener (this);
    mixProfileSelector->removeMouseListener (this);
}

QuelbyChanStrip& QuelbyAudioSetup::getStrip (int stripIndex) noexcept
{
    // Searched by index because the array is in visual order. An index no strip has gives the
    // first strip, so the reference is valid for a wrong number too.
    for (auto& strip : strips)
        if (strip->getStripIndex() == stripIndex)
            return *strip;
    return *strips.front();
}

void QuelbyAudioSetup::syncPropertyChanged (SyncPropertyBase<int>& property)
{
    if (&property == &channelSelected)
    {
        const int chosen = channelSelected.get();
        // A number outside 0 to 2 leaves the buttons and strips as they were.
        if (chosen < 0 || chosen > 2)
            return;
        for (int k = 0; k < 3; ++k)
            setChannelOn (k, k == chosen);
        return;
    }

    if (&property != &activeMixPreset)
        return;

    // Only a real change applies: a full state re-reads every property, the same number too.
    const bool rereading = activeMixPreset.isRereading();
    const int preset = activeMixPreset.get();
    const bool changed = preset != lastSeenPreset;
    // Recorded even when nothing is applied, so a number that arrived by a re-read does not count
    // as a change when it is reported again.
    lastSeenPreset = preset;

    // With preset 2 active, a moved fader sets customFromStrips and asks for -1. When -1 arrives,
    // changed is true but so is userMix, and the strips keep their levels and links. The same -1
    // asked for by a chosen custom mix finds the flag false and is applied.
    const bool userMix = preset == -1 && customFromStrips;
    // The flag serves one arrival of -1, so a later switch to the custom mix is applied again.
    if (preset == -1)
        customFromStrips = false;
    if (changed && !rereading && !userMix)
        applyActiveProfile();
    showActivePreset (rereading);
}

void QuelbyAudioSetup::showActivePreset (bool rereading)
{
    const bool custom = activeMixPreset.get() == -1;
    // The console's levels are the custom mix when it is what the console says is active.
    if (custom && rereading)
        currentCustomProfile.levels = readCurrentLevels();

    // With a numbered preset active the selector is disabled and drawn at half strength.
    customMixesSelector->setEnabled (custom);
    customMixesSelector->setAlpha (custom ? 1.0f : 0.5f);
}

void QuelbyAudioSetup::setChannelOn (int k, bool on)
{
    if (k < 0 || k > 2)
        return;
    channelButtons[(size_t)k]->on.set (on);
    getStrip (k).setStripEnabled (on);
}

void QuelbyAudioSetup::applyActiveProfile()
{
    // Numbers 0 to 3 come from QuelbyMixPresets and -1 from the current custom profile; another
    // number returns before a strip is touched.
    const int preset = activeMixPreset.get();
    MixProfile profile;
    if (preset == -1)
        profile = currentCustomProfile;
    else if (preset >= 0 && preset <= 3)
        profile = QuelbyMixPresets()[(size_t)preset];
    else
        return;

    for (int i = 0; i < quelbyStripCount; ++i)
    {
        auto& strip = getStrip (i);
        // Stream levels fill the first half of the array and headphone levels the second, so strip
        // 2 takes entries 2 and 2 + mixProfileInputs.
        const double streamLevel = profile.levels[(size_t)i];
        const double headphoneLevel = profile.levels[(size_t)(i + mixProfileInputs)];
        strip.setStreamFader (streamLevel);
        strip.setHeadphoneFader (headphoneLevel);
        // Runs a tick at once instead of waiting for the timer. The old link still holds here, so
        // on a linked strip this also moves the headphone fader to the stream level.
        strip.restartLinkTimer();

        // An input is linked exactly when its two levels agree, so a profile's own
        // headphone levels come back with it.
        const bool link = profile.levels[(size_t)i] == profile.levels[(size_t)(i + mixProfileInputs)];
        strip.getMixLink().setAsync (link);
        // Puts back what that tick may have overwritten. With levels 0.8 and 0.5 on a strip that
        // was linked, the headphone fader stands at 0.8 by now; set to 0.5 again, it is written by
        // the next unlinked tick.
        if (!link)
            strip.setHeadphoneFader (headphoneLevel);
    }
}

MixProfile::Levels QuelbyAudioSetup::readCurrentLevels() const
{
    MixProfile::Levels levels{};
    for (const auto& strip : strips)
    {
        // Placed by strip index, not by position: HDMI stands fifth from the left but fills entry
        // 5 of each half.
        const auto i = (size_t)strip->getStripIndex();
        // The levels come from the synced properties, not from the faders, so a fader move counts
        // once it has been written.
        levels[i] = strip->getStreamLevel();
        levels[i + (size_t)mixProfileInputs] = strip->getHeadphoneLevel();
    }
    return levels;
}

void QuelbyAudioSetup::onManualChange()
{
    currentCustomProfile = MixProfile ("Custom", readCurrentLevels());
    currentCustomName.set (currentCustomProfile.name);
    if (activeMixPreset.get() != -1)
    {
        // Set before the write so that the notification of -1 finds it. With the custom mix
        // already active the number does not change and the flag is not needed.
        customFromStrips = true;
        activeMixPreset.setAsync (-1);
    }
}

void QuelbyAudioSetup::selectCustomProfile (const juce::String& name)
{
    // The profile is in place before the number is written, since applyActiveProfile reads it when
    // -1 arrives.
    currentCustomProfile = store->findProfile (name);
    currentCustomName.set (name);
    customFromStrips = false; // a chosen mix is applied, whatever a strip asked before
    // With -1 already active, writing it again would be no change and syncPropertyChanged would
    // apply nothing, so the mix is applied directly.
    if (activeMixPreset.get() == -1)
        applyActiveProfile();
    else
        activeMixPreset.setAsync (-1);
}

void QuelbyAudioSetup::saveProfileAs (const juce::String& requestedName)
{
    // The result is the name the profile was stored under, which is the one selected below; an
    // empty one means nothing was saved.
    const auto used = store->saveProfileAs (requestedName, readCurrentLevels());
    if (used.isEmpty())
    {
        // Not in the file, so not selected either: the current mix stays what it was.
        if (requestedName.isNotEmpty())
            showFailure (juce::translate ("The profile could not be saved."));
        return;
    }
    // Emitting the signal runs selectCustomProfile through the page's own connection, as a choice
    // from the list does.
    customProfileChosen (used);
    // The popup's height depends on the number of profiles, which may have changed.
    resized();
}

void QuelbyAudioSetup::deleteCustomProfile (const juce::String& name)
{
    // The file still holds a profile it could not drop: it stays listed and selected.
    if (!store->removeProfile (name))
    {
        showFailure (juce::translate ("The profile could not be deleted."));
        return;
    }
    // Deleting the profile in use takes away its name alone: the levels stay current and the
    // strips are not touched.
    if (name == currentCustomProfile.name)
    {
        currentCustomProfile.name = juce::translate ("Custom");
        currentCustomName.set (currentCustomProfile.name);
    }
    resized();
}

void QuelbyAudioSetup::showFailure (const juce::String& title)
{
    showNotice (title, juce::translate ("The custom mixes file could not be written."));
}

void QuelbyAudioSetup::showNotice (const juce::String& title, const juce::String& message)
{
    failureNotice->content->setTitle (title);
    failureNotice->content->setMessage (message);
    // False leaves the keyboard focus where it is.
    failureNotice->toFront (false);
    failureNotice->visibility (true);
}

void QuelbyAudioSetup::openSaveDialog()
{
    saveProfilePopup->toFront (false);
    saveProfilePopup->visibility (true);
}

void QuelbyAudioSetup::openDeleteDialog (const juce::String& name)
{
    // The name goes in before the dialog shows, since deleteConfirmed later hands a name to
    // deleteCustomProfile.
    deleteProfilePopup->setProfileName (name);
    deleteProfilePopup->toFront (false);
    deleteProfilePopup->visibility (true);
}

void QuelbyAudioSetup::refreshCustomMixesList()
{
    const auto profiles = store->getProfiles();
    customMixesPopup->setProfiles (profiles);
}

void QuelbyAudioSetup::setLinkTimersRunning (bool running)
{
    for (auto& strip : strips)
        strip->linkTimerRunning.set (running);
}

// Runs when a dialog switches mainViewAccessible: the rest of the page is hidden from assistive
// technology until the flag is true again.
void QuelbyAudioSetup::updateAccessibility (bool accessible)
{
    // The page's own dialogs stay reachable while they hold the flag.
    for (auto* child : getChildren())
        if (child != saveProfilePopup.get() && child != deleteProfilePopup.get() && child != failureNotice.get())
            child->setAccessible (accessible);
}

void QuelbyAudioSetup::mouseDown (const juce::MouseEvent& e)
{
    if (!customMixesPopup->isVisible())
        return;
    // The event may come from a nested child with coordinates of its own, while the popup's bounds
    // are in the page's.
    const auto at = e.getEventRelativeTo (this).getPosition();
    if (!customMixesPopup->getBounds().contains (at))
        customMixesPopup->visibility (false);
}

void QuelbyAudioSetup::paint (juce::Graphics& g)
{
    g.setColour (AppColours::get (112).withAlpha ((juce::uint8)0x4c));
    for (const auto& bar : connectorBars)
        g.fillRoundedRectangle (bar.toFloat(), 2.0f);
}

void QuelbyAudioSetup::resized()
{
    const int W = getWidth(), H = getHeight();
    saveProfilePopup->setBounds (0, 0, W, H);
    deleteProfilePopup->setBounds (0, 0, W, H);
    failureNotice->setBounds (0, 0, W, H);

    const int T = juce::jmin (H, 104);
    const int L = juce::jmin (W, 37);
    const int R = juce::jmin (W - L, 265);
    customMixesSelector->setBounds (W - R, 0, R, T);
    title.setBounds (L, 0, W - L - R, T);

    const auto box = customMixesSelector->getBounds();
    const int n = store->getNumProfiles();
    // Room for one row more than there are profiles, but no higher than 120.
    customMixesPopup->setBounds (box.getX() + 65, box.getY() + box.getHeight() / 2 + 13, box.getWidth() - 103,
                                 juce::jmin (customMixRowHeight * (n + 1), 120));

    // Each height is cut from what the ones above leave, so a low page gives zero heights and not
    // negative ones. In a page of 1000 by 700, T is 104, G 40, S 375 and E 181, and the strips
    // start at y 144.
    const int G = juce::jmin (H - T, 40);
    const int S = juce::jmin (H - T - G, 375);
    const int E = H - T - G - S;
    const int stripY = T + G;

    // At a width of 1000 the margin is 88 and the band 824. Six strips of 109 with gaps of 12 take
    // 726, so the seventh gets the remaining 98. On a page narrower than the band the margin turns
    // negative and the row runs over both edges.
    const int margin = (W - 824) / 2;
    const int band = W - 2 * margin;
    int x = margin, remaining = band;
    for (auto& strip : strips)
    {
        const int w = juce::jmax (0, juce::jmin (109, remaining));
        strip->setBounds (x, stripY, w, band > 0 ? S : 0);
        x += w;
        remaining -= w;
        const int gap = juce::jmax (0, juce::jmin (12, remaining));
        x += gap;
        remaining -= gap;
    }

    std::array<int, 3> selectorX{};
    for (size_t k = 0; k < 3; ++k)
    {
        // The first three positions hold strips 0 to 2, so button k stands centred over the strip
        // it selects.
        const auto strip = strips[k]->getBounds();
        selectorX[k] = strip.getX() + strip.getWidth() / 2 - 8;
        channelButtons[k]->setBounds (selectorX[k], T + G / 2 - 8, 16, 16);
    }
    // Each bar is centred between two circles: with circles at x 134 and 255 it starts at 149 and
    // ends at 256, one pixel into both.
    connectorBars[0] = {(selectorX[0] + 16 + selectorX[1]) / 2 - 53, T + G / 2 - 1, 107, 2};
    connectorBars[1] = {(selectorX[1] + 16 + selectorX[2]) / 2 - 53, T + G / 2 - 1, 107, 2};

    const int selectorLeft = juce::jmin (W, strips[0]->getX());
    // The profile row starts 40 percent down the space left under the strips: 72 of 181 pixels,
    // which is y 591 in a page 700 high.
    const int D = juce::jmin (E, (int)(E * 0.4));
    mixProfileSelector->setBounds (selectorLeft, T + G + S + D, W - selectorLeft, juce::jmin (E - D, 49));
}
