/*
 * Lets the user edit one switcher source, the delays or the Levorant page in a panel over a dimmed
 * overlay. The overlay owns the mode, the selected source, the keep-open flag and the close
 * signal, and the parts below work on references to them. Setting `mode` drives everything: the
 * panel activates and shows the matching page, and the overlay shows or hides itself. The close
 * button, a click beside the panel and a loss of keyboard focus all end in the close signal, which
 * resets mode and source. On the source page the navigation steps through the enabled sources by
 * position.
 */
#include "ui/switcher/audio/ZantorAudioProcessingComponent.h"

#include "core/Session.h"
#include "switcher/ZantorMetersClient.h"
#include "ui/switcher/ZantorLookAndFeel.h"
#include "ui/switcher/audio/ZantorAudioIcons.h"

namespace
{
constexpr int noSource = 27;
constexpr int panelWidth = 859, panelHeight = 431, headerHeight = 89;

constexpr const char* leftArrowSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"15\" height=\"29\" viewBox=\"0 0 15 29\">"
                                     "<path d=\"M13 2 L2 14.5 L13 27\" stroke=\"#000000\" stroke-width=\"3\" fill=\"none\"/></svg>";
constexpr const char* rightArrowSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"15\" height=\"29\" viewBox=\"0 0 15 29\">"
                                      "<path d=\"M2 2 L13 14.5 L2 27\" stroke=\"#000000\" stroke-width=\"3\" fill=\"none\"/></svg>";

// Guards each use of a source number as an index into `audioSources`; the -1 set on closing fails
// it and so counts as no source.
bool isSourceIndex (int s)
{
    return s >= 0 && s < ZantorInfo::numAudioSources;
}
} // namespace

//==============================================================================
ZantorAudioProcessingComponent::SourceNavigation::SourceNavigation (Session& s, Property_Base<BaseSessionInfo::UID>& key,
                                                                    Property_Base<ZantorInfo::AudioSourceType>& selected,
                                                                    Property_Base<ZantorInfo::MixType>& mix, Property_Base<bool>& keepOpenFlag)
    : nameEditor (15.0f, 20, 0, getZantorFontWithPointHeight (15.0f))
    , session (s)
    , deviceUID (key)
    , source (selected)
    , selectedMix (mix)
    , keepOpen (keepOpenFlag)
{
    for (auto* b : {&previousButton, &nextButton})
    {
        // The buttons are 45 x 60, so an indent of 15 on each side leaves 15 x 30 for the arrow
        // and makes the clickable area larger than the picture. resized() relies on the same
        // numbers.
        b->setEdgeIndent (15);
        b->addListener (this);
        addAndMakeVisible (*b);
    }
    sourceButton.setOpaque (false);
    // The source button only displays the source and its mix colour; clicks pass through it.
    sourceButton.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (sourceButton);
    addAndMakeVisible (nameEditor);

    // Text from the editor goes to the source selected at that moment, looked up anew on each
    // change, so this connection can stay when the source or the switcher changes.
    editorConnection = nameEditor.name.changed.connect ([this] (const juce::String& text)
                                                        {
                                                            auto* info = followed();
                                                            const auto s = currentSource();
                                                            if (info != nullptr && isSourceIndex (s))
                                                                info->audioSources[(size_t) s].name.set (text.toStdString()); });
    // Gives the arrows their images and colour even while no switcher is followed.
    mixChanged (selectedMix.get());
    deviceBinding.followKey (deviceUID, [this] (BaseSessionInfo::UID k)
                             { deviceChanged (k); });
}

ZantorAudioProcessingComponent::SourceNavigation::~SourceNavigation()
{
    // The callbacks capture `this` and use the editor and the buttons, so they are cut off before
    // those members are destroyed.
    deviceBinding.stopFollowing();
    editorConnection.disconnect();
    nameConnection.disconnect();
}

// Returns null while no switcher is active. Callers test this before they touch a source, since
// the key can become empty while the navigation exists.
ZantorInfo* ZantorAudioProcessingComponent::SourceNavigation::followed()
{
    const auto key = deviceUID.get();
    return key == emptySessionKey ? nullptr : &session.getZantorInfo (key);
}

int ZantorAudioProcessingComponent::SourceNavigation::currentSource() const
{
    return (int)source.get();
}

void ZantorAudioProcessingComponent::SourceNavigation::deviceChanged (BaseSessionInfo::UID key)
{
    // The connections to the previous switcher's records go first; otherwise its changes would
    // still update the arrows.
    deviceBinding.clear();
    if (key == emptySessionKey)
        return;

    deviceBinding.connect (selectedMix.changed, [this] (ZantorInfo::MixType m)
                           { mixChanged (m); });
    deviceBinding.connect (source.changed, [this] (ZantorInfo::AudioSourceType s)
                           { sourceChanged (s); });
    // All sources are watched, not just the selected one: enabling, disabling or moving any other
    // source can open or close a step from the current position.
    for (auto& record : session.getZantorInfo (key).audioSources)
    {
        deviceBinding.connect (record.enabled.changed, [this] (bool)
                               { updateButtons(); });
        deviceBinding.connect (record.position.changed, [this] (int)
                               { updateButtons(); });
    }
    // The connections report later changes only, so the present mix and source are applied by
    // hand. sourceChanged also moves the name connection to the new switcher's record.
    mixChanged (selectedMix.get());
    sourceChanged (source.get());
}

void ZantorAudioProcessingComponent::SourceNavigation::sourceChanged (ZantorInfo::AudioSourceType s)
{
    // Dropped before anything else, so that a rename of the source just left cannot overwrite the
    // editor's text.
    nameConnection.disconnect();
    sourceButton.type.set (s);
    auto* info = followed();
    if (info != nullptr && isSourceIndex ((int)s))
    {
        auto& name = info->audioSources[(size_t)s].name;
        nameConnection = name.changed.connect ([this] (const std::string& text)
                                               { nameEditor.name.set (juce::String::fromUTF8 (text.c_str())); });
        // The connection above covers later renames; this loads the present name. Names are held
        // as UTF-8 in the record and converted on the way to the editor, as toStdString does on
        // the way back.
        nameEditor.name.set (juce::String::fromUTF8 (name.get().c_str()));
    }
    updateButtons();
}

juce::Colour ZantorAudioProcessingComponent::SourceNavigation::arrowColourOf (juce::Colour c)
{
    // Shrinks each channel's distance from 255 to about five sevenths, which lightens the colour
    // without ever passing white: 0 becomes 72 (72.86 cut off) and 255 stays 255. The alpha is
    // kept.
    const auto lighten = [] (juce::uint8 v)
    { return (juce::uint8) (int)(255.0f - (float)(255 - v) * 0.71428573f); };
    return juce::Colour (lighten (c.getRed()), lighten (c.getGreen()), lighten (c.getBlue()), c.getAlpha());
}

void ZantorAudioProcessingComponent::SourceNavigation::mixChanged (ZantorInfo::MixType mix)
{
    const auto colour = zantorMixColour ((int)mix);
    sourceButton.colour.set (colour);
    arrowColour = arrowColourOf (colour);
    // The arrow texts are drawn in black, so replacing black recolours them whole. Both images are
    // built again for each mix.
    auto left = makeRecolouredSvg (leftArrowSvg, juce::Colour (0xFF000000), arrowColour);
    auto right = makeRecolouredSvg (rightArrowSvg, juce::Colour (0xFF000000), arrowColour);
    previousButton.setImages (left.get());
    nextButton.setImages (right.get());
}

void ZantorAudioProcessingComponent::SourceNavigation::updateButtons()
{
    bool previous = false, next = false;
    auto* info = followed();
    const auto s = currentSource();
    if (info != nullptr && isSourceIndex (s))
    {
        // A step is offered when some enabled source lies before or after the selected one. With
        // enabled positions 0, 1 and 2 and the selection at 0, only next is enabled. Without a
        // switcher or a valid source both stay disabled.
        const auto p = info->audioSources[(size_t)s].position.get();
        for (const auto& record : info->audioSources)
        {
            if (!record.enabled.get())
                continue;
            previous = previous || record.position.get() < p;
            next = next || record.position.get() > p;
        }
    }
    // Disabling the arrow that has the focus moves the focus away, which would look to the overlay
    // like the user leaving. While the flag is set, focusOfChildComponentChanged ignores it.
    keepOpen.set (true);
    previousButton.setEnabled (previous);
    nextButton.setEnabled (next);
    keepOpen.set (false);
}

void ZantorAudioProcessingComponent::SourceNavigation::buttonClicked (juce::Button* button)
{
    auto* info = followed();
    const auto s = currentSource();
    if (info == nullptr || !isSourceIndex (s) || (button != &previousButton && button != &nextButton))
        return;

    // The step goes by position, not by index in the array: from position 4, previous looks for
    // the enabled source at position 3. If none is there, the selection stays.
    const auto wanted = info->audioSources[(size_t)s].position.get() + (button == &previousButton ? -1 : 1);
    for (const auto& record : info->audioSources)
    {
        if (record.enabled.get() && record.position.get() == wanted)
        {
            // The record's own index names the source to select. Setting `source` runs
            // sourceChanged, which loads the name and updates the arrows.
            const auto target = record.index.get();
            if (target != s && isSourceIndex (target))
                source.set (ZantorInfo::AudioSourceType (target));
            return;
        }
    }
}

void ZantorAudioProcessingComponent::SourceNavigation::resized()
{
    const auto w = getWidth(), h = getHeight();
    auto bounds = getLocalBounds().reduced (15, 0);
    const auto row = bounds.removeFromTop (juce::jmin (h, 41));

    // Centres the 45 x 60 button on the 15-pixel strip where the arrow should appear. At the usual
    // size of 156 x 69 the left strip starts at x = 15 and the button at x = 0, y = -10; its
    // indent of 15 puts the arrow back at 15, 5.
    const auto arrowBox = [&] (int stripX)
    {
        const juce::Rectangle<int> strip (stripX, row.getY(), 15, row.getHeight());
        const auto box = juce::Rectangle<int> (15, 30).withCentre (strip.getCentre());
        return juce::Rectangle<int> (45, 60).withCentre (box.getCentre());
    };
    previousButton.setBounds (arrowBox (row.getX()));
    nextButton.setBounds (arrowBox (row.getRight() - 15));
    const auto middle = row.withTrimmedLeft (15).withTrimmedRight (15);
    sourceButton.setBounds (middle.getX() + (middle.getWidth() - 41) / 2, middle.getY() + (middle.getHeight() - 41) / 2, 41, 41);

    // The row is 41 high and the gap 7, so in the usual height of 69 the editor gets the last 21
    // pixels.
    const auto editorY = row.getBottom() + 7;
    nameEditor.setBounds (0, editorY, w, juce::jmax (0, h - editorY));
}

//==============================================================================
ZantorAudioProcessingComponent::ZantorAudioProcessingComponent (Session& s, Property_Base<BaseSessionInfo::UID>& key,
                                                                Property_Base<ZantorInfo::AudioSourceType>& selected,
                                                                Property_Base<ZantorInfo::MixType>& mix, Property_Base<ModeType>& m,
                                                                Property_Base<bool>& keepOpen, sigslot::signal<>& close, ZantorDialogues& dialogues)
    : session (s)
    , deviceUID (key)
    , source (selected)
    , mode (m)
    , closeRequest (close)
{
    navigation = std::make_unique<SourceNavigation> (s, key, selected, mix, keepOpen);
    levorantPanel = std::make_unique<LevorantPanel> (s, key);
    delayPanel = std::make_unique<DelayPanel> (s, key, keepOpen);
    sourcePanel = std::make_unique<SourcePanel> (s, key, selected, keepOpen, dialogues);
    // The pages are added hidden; modeChanged makes the right one visible once a mode is set.
    for (juce::Component* c : std::initializer_list<juce::Component*>{navigation.get(), levorantPanel.get(), delayPanel.get(), sourcePanel.get()})
        addChildComponent (c);

    closeButton = std::make_unique<ZANTORCloseButton>();
    closeButton->addListener (this);
    addAndMakeVisible (*closeButton);

    modeConnection = mode.changed.connect ([this] (ModeType newMode)
                                           { modeChanged (newMode); });
}

ZantorAudioProcessingComponent::~ZantorAudioProcessingComponent()
{
    // `mode` belongs to the overlay and can still change after the panel is gone, so the
    // connection must not outlive the panel.
    modeConnection.disconnect();
    closeButton->removeListener (this);
}

void ZantorAudioProcessingComponent::modeChanged (ModeType m)
{
    // Each page follows the switcher (or stops) before it shows or hides.
    delayPanel->active.set (m == delayPage);
    delayPanel->setVisible (m == delayPage);
    // The navigation has no `active` flag of its own; it is merely hidden outside the source page
    // and goes on following the key. A mode other than these three switches every page off.
    navigation->setVisible (m == sourcePage);
    sourcePanel->active.set (m == sourcePage);
    sourcePanel->setVisible (m == sourcePage);
    levorantPanel->active.set (m == levorantPage);
    levorantPanel->setVisible (m == levorantPage);
}

void ZantorAudioProcessingComponent::refreshMeters()
{
    // Pulls the present values for the page in view only; in the other modes it does nothing.
    switch (mode.get())
    {
    case levorantPage:
        levorantPanel->getCompressorPanel().pullRotaryValues();
        break;
    case sourcePage:
    {
        const auto key = deviceUID.get();
        const auto s = (int)source.get();
        if (key == emptySessionKey || !isSourceIndex (s))
        {
            // Drops the level to 0 so that the last one does not stand still when the switcher or
            // the source is gone.
            sourcePanel->processingPanel.updateActivePanelLevel (0.0f);
            break;
        }
        const auto& entry = session.findZantorMetersClient (key).processingMeter (s);
        // Values 0 and 2 of the entry go to the meter with its offset applied, 1 and 3 without.
        // Value 0 also drives the active processing panel.
        sourcePanel->meter.levelsToPositionsWithOffset ({entry.value (0), entry.value (2)});
        sourcePanel->meter.levelsToPositions ({entry.value (1), entry.value (3)});
        sourcePanel->processingPanel.updateActivePanelLevel (entry.value (0));
        break;
    }
    default:
        break;
    }
}

void ZantorAudioProcessingComponent::buttonClicked (juce::Button* button)
{
    // Only raises the request; the overlay's handler changes the mode, so all ways of closing take
    // the same path.
    if (button == closeButton.get())
        closeRequest();
}

void ZantorAudioProcessingComponent::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF2E2E2E), 0.0f, 0.0f, juce::Colour (0xFF101010), 0.0f, (float)headerHeight, false));
    g.fillRect (0, 0, w, headerHeight);
    g.setColour (juce::Colour (0xFF171717));
    g.fillRect (0, headerHeight, w, juce::jmax (0, h - headerHeight));
}

void ZantorAudioProcessingComponent::resized()
{
    const auto w = getWidth(), h = getHeight();
    closeButton->setBounds (12, 14, 16, 16);
    const auto header = juce::jmin (h, headerHeight);
    // The navigation sits 11 pixels down if its 69 pixels fit under that, as in the full header
    // (89 - 11 = 78). In a shorter header it is centred instead: 70 gives (70 - 69) / 2 = 0.
    const auto navY = header - 11 < 69 ? (header - 69) / 2 : 11;
    navigation->setBounds ((w - 156) / 2, navY, 156, 69);
    for (juce::Component* page : std::initializer_list<juce::Component*>{levorantPanel.get(), delayPanel.get(), sourcePanel.get()})
        page->setBounds (0, headerHeight, w, juce::jmax (0, h - headerHeight));
}

//==============================================================================
ZantorAudioProcessingOverlay::ZantorAudioProcessingOverlay (Session& session, Property_Base<BaseSessionInfo::UID>& deviceUID,
                                                            Property_Base<ZantorInfo::MixType>& selectedMix, ZantorDialogues& dialogues)
{
    // The panel keeps references to these members of the overlay, so they have to outlive it.
    processingComponent = std::make_unique<ZantorAudioProcessingComponent> (session, deviceUID, source, selectedMix, mode, keepOpen, closeRequest, dialogues);
    addAndMakeVisible (*processingComponent);
    setWantsKeyboardFocus (true);

    closeConnection = closeRequest.connect ([this]
                                            {
                                                // The mode goes first: the pages are switched off
                                                // before the source becomes -1, so the source page
                                                // is no longer active when its selection disappears.
                                                mode.set (ZantorAudioProcessingComponent::none);
                                                source.set (ZantorInfo::AudioSourceType (-1)); });
    modeConnection = mode.changed.connect ([this] (ModeType m)
                                           { modeChanged (m); });
}

ZantorAudioProcessingOverlay::~ZantorAudioProcessingOverlay()
{
    // Cutting the overlay's own connections first keeps its modeChanged from running during
    // destruction. The panel's connection still stands, so the mode change below does reach the
    // pages.
    closeConnection.disconnect();
    modeConnection.disconnect();
    // Detach every page from the switcher before the pages go.
    mode.set (ZantorAudioProcessingComponent::none);
}

void ZantorAudioProcessingOverlay::modeChanged (ModeType m)
{
    setVisible (m != ZantorAudioProcessingComponent::none);
    // Focus can only be taken while the overlay is really on screen. Holding it from the start is
    // what lets a later move of the focus elsewhere close the overlay.
    if (isVisible() && isShowing())
        grabKeyboardFocus();
}

void ZantorAudioProcessingOverlay::mouseDown (const juce::MouseEvent& e)
{
    if (!processingComponent->getBounds().contains (e.getPosition()))
        closeRequest();
}

void ZantorAudioProcessingOverlay::focusOfChildComponentChanged (juce::Component::FocusChangeType)
{
    // Hiding the overlay moves the focus too; the visibility test keeps that from sending a second
    // close request.
    if (keepOpen.get() || !isVisible())
        return;
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    // Focus moving between the overlay and its children at any depth is fine. No focused component
    // at all counts as having left, so the overlay closes then as well.
    if (focused == this || (focused != nullptr && isParentOf (focused)))
        return;
    closeRequest();
}

void ZantorAudioProcessingOverlay::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto below = h - 8;
    // The panel keeps 8 pixels above it while it fits. Otherwise it is centred on the space below
    // them and overhangs about equally at both ends: a height of 400 leaves 392, and y is 8 - 19 =
    // -11.
    const auto y = below < panelHeight ? 8 + (below - panelHeight) / 2 : 8;
    processingComponent->setBounds ((w - panelWidth) / 2, y, panelWidth, panelHeight);
}

void ZantorAudioProcessingOverlay::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0x80000000));
}
