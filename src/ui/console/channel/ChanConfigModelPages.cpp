/*
 * Drives the channel configuration pages of three console models. setChannel writes the channel to
 * the console, builds new channel and source objects on the sync tree and listens to them; their
 * callbacks then refresh the icon and the visible views. The shared class holds the stepping, the
 * icon colouring, the layout and the view rules, while its two model classes decide which picture
 * a source gets, where it goes and which channels can be stepped to. The third page works directly
 * on the common base with a smaller set of views. Most entry points do nothing while the page is
 * inactive, but listeners are removed regardless of that.
 */
#include "ui/console/channel/ChanConfigModelPages.h"

#include "core/CorvanePropertyEngine.h"
#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/common/CornerButtons.h"
#include "ui/console/channel/ChanColourSelector.h"
#include "ui/console/channel/ChanConfigIcons.h"
#include "ui/console/home/AudioSetupTypes.h"

namespace
{
// A disc with an exclamation mark.
const char* const warningSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="69" height="68" viewBox="0 0 69 68">
<circle cx="34.5" cy="34" r="33" fill="#D12A2A"/><rect x="31" y="14" width="7" height="28" rx="3" fill="#FFFFFF"/>
<circle cx="34.5" cy="52" r="4" fill="#FFFFFF"/></svg>)";

// Selecting this source sets usbSourceSelected, which applyViews combines with hostedMicrophone.
constexpr int usb2MainSource = 9;
constexpr int soundsSource = 11;

/** Returns the channel to start a search from: a channel outside 0 to 8 counts as none. */
int normalisedChannel (int channel)
{
    return channel >= 0 && channel < ChanConfigCompBase::channelCount ? channel : -1;
}

/** Returns a rectangle shrunk on each side, never below zero. */
juce::Rectangle<int> shrunk (juce::Rectangle<int> r, int by)
{
    // The position moves in even when the size is used up: a width of 8 shrunk by 5 would be -2
    // and becomes 0. paint skips such an empty area.
    return {r.getX() + by, r.getY() + by, juce::jmax (0, r.getWidth() - 2 * by), juce::jmax (0, r.getHeight() - 2 * by)};
}
} // namespace

//==============================================================================
ChanConfigHalvexBriskoShared::ChanConfigHalvexBriskoShared (int model, SyncTree& syncTree, sigslot::signal<bool>& show,
                                                            Property_Base<int>& channel, Property_Base<BaseSessionInfo::UID>& device,
                                                            Property_Base<bool>& uiEnabled, Property_Base<int>& hostedDeviceType)
    : ChanConfigCompBase (model, syncTree, show, channel, device)
    , overwriteDialog (0, &uiEnabled)
{
    setOpaque (false);
    auto& card = *overwriteDialog.content;
    auto warning = juce::Drawable::createFromSVG (*juce::parseXML (warningSvg));
    // The colour must equal the disc's fill in warningSvg, since replaceColour swaps exact
    // matches; if just one of the two is edited, the disc keeps its SVG colour.
    warning->replaceColour (juce::Colour (0xffd12a2a), AppColours::get (117));
    card.setIcon (std::move (warning));
    card.setButtonCount (2);
    card.setButton1Text (juce::translate ("Overwrite"));
    card.setButton1Colour (AppColours::get (117));
    card.setButton2Text (juce::translate ("Cancel"));
    card.setButton2Colour (AppColours::get (2));
    card.setTitle (juce::translate ("Preset name already exists.\nOverwrite?"));
    // Stays hidden until onOverwriteRequest supplies the two button actions.
    overwriteDialog.visibility (false);
    addChildComponent (overwriteDialog);

    colourButton->setVisible (true);
    // The class has several Listener bases, one for each property type; the cast names the one for
    // int. The destructor removes the listener through the same cast.
    systemChannelSelected.addListener (static_cast<SyncPropertyBase<int>::Listener*> (this));

    // The model's sub-pages: the page dots stay visible, the rest follow the view.
    addAndMakeVisible (pageDotsSlot);
    addChildComponent (sourceSetupSlot);
    addChildComponent (processingSlot);
    previousButton->setVisible (true);
    nextButton->setVisible (true);

    // The connections are scoped, so they last as long as their entries in modelConnections;
    // clearing that vector disconnects them.
    modelConnections.emplace_back (overwriteRequest.connect ([this] (const OverwriteActions& actions)
                                                             { onOverwriteRequest (actions); }));
    modelConnections.emplace_back (channelColourChanged.connect ([this] (juce::Colour c)
                                                                 { onChannelColourChanged (c); }));
    modelConnections.emplace_back (hostedDeviceType.changed.connect ([this] (int id)
                                                                     { onHostedDeviceTypeChanged (id); }));
    // The model's own views are chosen once a channel is shown; here only the flag is taken.
    hostedMicrophone = CorvanePropertyEngine::hasOwnProcessing (hostedDeviceType.get());
}

ChanConfigHalvexBriskoShared::~ChanConfigHalvexBriskoShared()
{
    // The signals are cut first, so that none of them can call into the page while the rest is
    // taken down. systemChannelSelected belongs to the base class and outlives this part of the
    // object, so the listener has to be removed here.
    CORVANE_ASSERT_MESSAGE_THREAD();
    modelConnections.clear();
    detachChannelListeners();
    systemChannelSelected.removeListener (static_cast<SyncPropertyBase<int>::Listener*> (this));
    removeChildComponent (&overwriteDialog);
}

// Reads the source from the channel's property at each call, so it follows a change at once. Gives
// -1 while no channel is shown, which iconPlacementFor answers with -1, leaving the icon area as
// it is.
int ChanConfigHalvexBriskoShared::currentSourceIndex() const
{
    return currentChannel != nullptr ? (int)currentChannel->channelInputSource.get() : -1;
}

void ChanConfigHalvexBriskoShared::setChannel (int channel)
{
    if (!isActive())
        return;

    // Written before the range check, so the console also gets a channel that this page can't
    // show. If this leads to a notification, the int callback compares it with selectedChannel and
    // stops when they are equal.
    systemChannelSelected.setNow (channel);
    // Only the nine channels of the page can be shown; anything else keeps the shown one.
    if (channel < 0 || channel >= channelCount)
        return;

    // Has to come before the new objects are stored: the old ones are reached through
    // currentChannel and currentSource, and replacing those first would leave this page registered
    // on properties it no longer shows.
    detachChannelListeners();
    currentChannel = std::make_shared<TdSyncTypes::Channel> (tree, channel);
    const int source = (int)currentChannel->channelInputSource.get();
    currentSource = std::make_shared<TdSyncTypes::InputSource> (tree, source);
    // Both objects must exist by now, because attaching also runs the two property callbacks once,
    // which read them to choose the icon.
    attachChannelListeners();
    refreshSourceIcon();
    usbSourceSelected = source == usb2MainSource;
    // Attaching has already updated the views, but with the previous usbSourceSelected. When
    // changing from source 8 to 9 with a hosted microphone, this second call is the one that sees
    // the flag set and enables the processor editor.
    updateVisibility();
}

void ChanConfigHalvexBriskoShared::attachChannelListeners()
{
    if (!isActive())
        return;

    if (currentChannel != nullptr)
    {
        currentChannel->channelInputSource.addListener (static_cast<SyncPropertyBase<InputSourceType>::Listener*> (this));
        currentChannel->channelBypassProcessing.addListener (static_cast<SyncPropertyBase<bool>::Listener*> (this));
        currentChannel->channelAdvancedProcessing.addListener (static_cast<SyncPropertyBase<bool>::Listener*> (this));
        // The callback is run by hand so that the page takes on the present value without waiting
        // for a change. It refreshes the icon and the views and also calls channelSourceChanged.
        syncPropertyChanged (currentChannel->channelInputSource);
    }
    if (currentSource != nullptr)
    {
        currentSource->inputType.addListener (static_cast<SyncPropertyBase<InputModeType>::Listener*> (this));
        syncPropertyChanged (currentSource->inputType);
    }
}

// Has no isActive check, unlike attaching, so a page that has become inactive can still
// unregister. Both pointers are empty afterwards, which makes a second call harmless; the
// destructors rely on this, as the model class and the shared class both call it.
void ChanConfigHalvexBriskoShared::detachChannelListeners()
{
    if (currentChannel != nullptr)
    {
        currentChannel->channelInputSource.removeListener (static_cast<SyncPropertyBase<InputSourceType>::Listener*> (this));
        currentChannel->channelBypassProcessing.removeListener (static_cast<SyncPropertyBase<bool>::Listener*> (this));
        currentChannel->channelAdvancedProcessing.removeListener (static_cast<SyncPropertyBase<bool>::Listener*> (this));
    }
    if (currentSource != nullptr)
        currentSource->inputType.removeListener (static_cast<SyncPropertyBase<InputModeType>::Listener*> (this));
    currentChannel.reset();
    currentSource.reset();
}

void ChanConfigHalvexBriskoShared::syncPropertyChanged (SyncPropertyBase<InputSourceType>& property)
{
    // Comparing addresses drops a notification from any property other than that of the channel
    // shown now.
    if (!isActive() || currentChannel == nullptr || &property != &currentChannel->channelInputSource)
        return;

    refreshSourceIcon();
    updateVisibility();
    channelSourceChanged (selectedChannel.get());
}

void ChanConfigHalvexBriskoShared::syncPropertyChanged (SyncPropertyBase<InputModeType>& property)
{
    // The input type affects just the picture, so the views are left alone.
    if (isActive() && currentSource != nullptr && &property == &currentSource->inputType)
        refreshSourceIcon();
}

void ChanConfigHalvexBriskoShared::syncPropertyChanged (SyncPropertyBase<int>& property)
{
    // Every page follows the console's own channel, active or not.
    if (&property != &systemChannelSelected)
        return;
    // The comparison ends the round trip: setChannel writes the console's channel, and the
    // notification for it finds selectedChannel already equal.
    if (const int channel = systemChannelSelected.get(); channel != selectedChannel.get())
        selectedChannel.set (channel);
}

// Serves both the bypass and the advanced property. It needn't know which one changed, because
// applyViews reads both again.
void ChanConfigHalvexBriskoShared::syncPropertyChanged (SyncPropertyBase<bool>&)
{
    if (isActive())
        updateVisibility();
}

// Opening an effect while a processor is open closes the processor first; with both set,
// applyViews would show neither of the two slots.
void ChanConfigHalvexBriskoShared::onEffectTypeChanged (ChannelFXTypes type)
{
    if (!isActive())
        return;
    // Only an effect being opened leaves the processor view: the effect cleared because a
    // processor opens must not close that processor again.
    if (type != noEffect && processorType.get() != noProcessor)
        processorType.set (noProcessor);
    updateVisibility();
}

void ChanConfigHalvexBriskoShared::onChannelColourChanged (juce::Colour colour)
{
    if (isActive())
        setIconColour (colour);
}

void ChanConfigHalvexBriskoShared::onOverwriteRequest (const OverwriteActions& actions)
{
    if (!isActive())
        return;
    // Entry 0 is the overwrite action and entry 1 the cancel action, in the order of the buttons.
    // They are handed over before the dialog appears, so a click meets the actions of this
    // request.
    overwriteDialog.content->onButton1 (actions[0]);
    overwriteDialog.content->onButton2 (actions[1]);
    overwriteDialog.visibility (true);
}

void ChanConfigHalvexBriskoShared::onHostedDeviceTypeChanged (int deviceTypeId)
{
    // Taken even when the page is inactive, so that the flag is right once the page is used again;
    // updateVisibility checks for activity itself.
    hostedMicrophone = CorvanePropertyEngine::hasOwnProcessing (deviceTypeId);
    // JUCE delivers triggerClick asynchronously, so updateVisibility below runs before the click
    // is handled and applies the new flag to the view that is still open.
    backButton->triggerClick();
    updateVisibility();
}

void ChanConfigHalvexBriskoShared::clearSubPages()
{
    // The checks avoid setting a value that is already there.
    if (processorType.get() != noProcessor)
        processorType.set (noProcessor);
    if (effectType.get() != noEffect)
        effectType.set (noEffect);
}

void ChanConfigHalvexBriskoShared::setIconColour (juce::Colour colour)
{
    ++recolourCount;
    // Either picture may be null: a non-combo source has no badge, and an unknown source has no
    // picture.
    for (auto* drawable : {sourceIcon.get(), sourceBadge.get()})
    {
        if (drawable == nullptr)
            continue;
        // replaceColour swaps exact matches, so the colour now in the picture must be named. This
        // call covers a picture in AppColours::get (1); the loop covers one already painted in a
        // table colour. After a change from one table colour to a second, it is the loop that
        // finds the first one.
        drawable->replaceColour (AppColours::get (1), colour);
        for (const auto& tableColour : sourceColourTable())
            if (tableColour != colour)
                drawable->replaceColour (tableColour, colour);
    }
    repaint();
}

std::unique_ptr<juce::Drawable> ChanConfigHalvexBriskoShared::makeInputTypeIcon() const
{
    return currentSource != nullptr ? ChanConfigIcons::makeInputTypePicture ((int)currentSource->inputType.get()) : nullptr;
}

void ChanConfigHalvexBriskoShared::setIcons (std::unique_ptr<juce::Drawable> icon, std::unique_ptr<juce::Drawable> badge)
{
    // The members are set first because setIconColour works on them and not on the arguments. Null
    // is allowed and clears the picture shown before.
    sourceIcon = std::move (icon);
    sourceBadge = std::move (badge);
    // A channel without a source shows nothing, so it has no colour to take either.
    if (currentSource != nullptr && isKnownSource (currentSourceIndex()))
        setIconColour (currentSource->inputColour.get());
    // Where the icon and badge go depends on the source, so a new picture needs a new layout even
    // though the component's size is unchanged.
    resized();
    repaint();
}

void ChanConfigHalvexBriskoShared::previousChannel()
{
    stepChannel (-1);
}

void ChanConfigHalvexBriskoShared::nextChannel()
{
    stepChannel (1);
}

void ChanConfigHalvexBriskoShared::stepChannel (int direction)
{
    if (!isActive())
        return;

    const int start = normalisedChannel (selectedChannel.get());
    // Adding channelCount keeps the left side of % from going negative: back from 0 is (0 + 9 - 1)
    // % 9 = 8, and forward from 8 is 18 % 9 = 0. With no valid start, forward begins at 0 and back
    // at 7.
    int candidate = start < 0 ? (direction > 0 ? 0 : channelCount - 2) : (start + channelCount + direction) % channelCount;
    int chosen = -1;
    // One cycle of nine at most: with no source anywhere the shown channel stays.
    for (int tries = 0; tries < channelCount; ++tries)
    {
        // From a valid start the ninth try is the start channel itself, so it can be chosen again
        // when no other has a source; the comparison at the end then leaves selectedChannel
        // untouched.
        if (isSteppable (candidate) && sourceOfChannel (candidate) != -1)
        {
            chosen = candidate;
            break;
        }
        candidate = (candidate + channelCount + direction) % channelCount;
    }

    // Runs whether or not a channel was found, and before the change, so that the next channel
    // opens on the main view.
    clearSubPages();
    if (chosen >= 0 && chosen != selectedChannel.get())
        selectedChannel.set (chosen);
}

void ChanConfigHalvexBriskoShared::applyViews()
{
    const bool main = isMainView();
    const bool processor = processorType.get() != noProcessor;
    // Close and back exclude each other: the main view can be closed, and a sub-page leads back.
    closeButton->setVisible (main);
    backButton->setVisible (!main);
    sourceSetupSlot.setVisible (main);
    processingSlot.setVisible (main);
    // The two conditions exclude each other, so the processor and effects slots can't show at the
    // same time.
    processorSlot.setVisible (processor && effectType.get() == noEffect);
    effectsSlot.setVisible (!processor && effectType.get() != noEffect);

    // A hosted microphone with its own processing overrides the channel's switches: its processor
    // editor is enabled even with bypass on or advanced off, and effects are disabled.
    if (usbSourceSelected && hostedMicrophone)
    {
        effectsSlot.setEnabled (false);
        processorSlot.setEnabled (true);
    }
    else if (currentChannel != nullptr)
    {
        const int source = currentSourceIndex();
        const bool bypass = currentChannel->channelBypassProcessing.get();
        const bool advanced = currentChannel->channelAdvancedProcessing.get();
        // Sources beyond the combo inputs have no effects; Sounds has no processing either.
        const bool nonCombo = source >= 7 && source <= 15;
        // With bypass off and advanced on, source 2 has both editors enabled, source 8 just the
        // processor and source 11 neither. Turning bypass on disables both for any source. If no
        // channel is shown, this branch is skipped and the slots keep their earlier states.
        effectsSlot.setEnabled (!nonCombo && !bypass);
        processorSlot.setEnabled (source == soundsSource ? false : !bypass && advanced);
    }

    fadeWhenDisabled (effectsSlot);
    fadeWhenDisabled (processorSlot);
    repaint();
}

void ChanConfigHalvexBriskoShared::paint (juce::Graphics& g)
{
    if (!isActive())
        return;

    // The base paints first, so that the icon and badge lie on top of it.
    ChanConfigCompBase::paint (g);
    // Centred placement scales the picture to fit the area and keeps its proportions, so pictures
    // of different nominal sizes share one area.
    if (sourceIcon != nullptr && !iconArea.isEmpty())
        sourceIcon->drawWithin (g, iconArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    if (sourceBadge != nullptr && !badgeArea.isEmpty())
        sourceBadge->drawWithin (g, badgeArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

void ChanConfigHalvexBriskoShared::resized()
{
    // Must come first: the areas used below are members of the base class, and iconArea is shrunk
    // in place further down. The code counts on the base setting it afresh, as repeated layouts
    // would otherwise shrink it again and again.
    ChanConfigCompBase::resized();
    overwriteDialog.setBounds (getLocalBounds());
    pageDotsSlot.setBounds (pageDotsArea);
    sourceSetupSlot.setBounds (sourceSetupArea);
    processingSlot.setBounds (processingArea);

    // Cleared so that a source without a badge doesn't keep the area of the one before. The slots
    // above are already placed, so leaving early without a channel affects just the icon.
    badgeArea = {};
    if (currentChannel == nullptr)
        return;

    switch (iconPlacementFor (currentSourceIndex()))
    {
    case 0:
    {
        auto area = iconArea;
        // The badge takes the left half and the icon the rest, each then shrunk by 5. An area 81
        // wide gives 40 and 41, which become 30 and 31. The removal also narrows area itself, so
        // it must precede the icon's line.
        const auto left = area.removeFromLeft (juce::jmin (area.getWidth(), area.getWidth() / 2));
        badgeArea = shrunk (left, 5);
        iconArea = shrunk (area, 5);
        break;
    }
    case 1:
        iconArea = shrunk (iconArea, 7);
        break;
    case 2:
        iconArea = shrunk (iconArea, 12);
        break;
    default:
        break;
    }
}

//==============================================================================
ChanConfigHalvex::ChanConfigHalvex (SyncTree& syncTree, sigslot::signal<bool>& show, Property_Base<int>& channel,
                                    Property_Base<BaseSessionInfo::UID>& device, Property_Base<bool>& uiEnabled, Property_Base<int>& hosted)
    : ChanConfigHalvexBriskoShared (1, syncTree, show, channel, device, uiEnabled, hosted)
{
}

ChanConfigHalvex::~ChanConfigHalvex()
{
    // Detached here, while the overrides of this class still exist: a property callback reaches
    // refreshSourceIcon and iconPlacementFor, which the shared class doesn't implement. The shared
    // destructor's own call then finds nothing left to remove.
    detachChannelListeners();
}

void ChanConfigHalvex::refreshSourceIcon()
{
    if (currentChannel == nullptr || currentSource == nullptr)
        return;

    // Combo sources 0 to 6 show the input type beside a numbered badge. For the others
    // makeSourcePicture gives one picture, or null for an index such as -1, which clears the icon.
    const int source = currentSourceIndex();
    if (source >= 0 && source <= 6)
        setIcons (makeInputTypeIcon(), ChanConfigIcons::makeComboBadge (source));
    else
        setIcons (ChanConfigIcons::makeSourcePicture (source), nullptr);
}

// The range for 0 must match the one that gets a badge in refreshSourceIcon, since just that
// placement makes room for it. Source 9 is shrunk by 7 on each side and source 13 by 12.
int ChanConfigHalvex::iconPlacementFor (int source) const
{
    if (source >= 0 && source <= 6)
        return 0;
    if (source >= 7 && source <= 11)
        return 1;
    if (source >= 12 && source <= 15)
        return 2;
    return -1;
}

void ChanConfigHalvex::updateVisibility()
{
    if (isActive())
        applyViews();
}

//==============================================================================
ChanConfigBrisko::ChanConfigBrisko (SyncTree& syncTree, sigslot::signal<bool>& show, Property_Base<int>& channel,
                                    Property_Base<BaseSessionInfo::UID>& device, Property_Base<bool>& uiEnabled, Property_Base<int>& hosted)
    : ChanConfigHalvexBriskoShared (2, syncTree, show, channel, device, uiEnabled, hosted)
{
}

ChanConfigBrisko::~ChanConfigBrisko()
{
    // Done in this class for the same reason as in ChanConfigHalvex: the callbacks need its
    // overrides.
    detachChannelListeners();
}

void ChanConfigBrisko::refreshSourceIcon()
{
    if (currentChannel == nullptr || currentSource == nullptr)
        return;

    // Here just 0, 1 and 4 count as combo inputs, and 2 is the headset. Sources 3, 5 and 6 fall to
    // the last branch, where makeSourcePicture returns null, so no icon is shown.
    const int source = currentSourceIndex();
    if (source == 0 || source == 1 || source == 4)
        setIcons (makeInputTypeIcon(), ChanConfigIcons::makeComboBadge (source));
    else if (source == 2)
        setIcons (ChanConfigIcons::makeHeadsetPicture(), nullptr);
    else
        setIcons (ChanConfigIcons::makeSourcePicture (source), nullptr);
}

// Keep this in step with the cases in refreshSourceIcon. Unlike on the four-channel page, sources
// 12 to 15 are shrunk by 7 here and not by 12.
int ChanConfigBrisko::iconPlacementFor (int source) const
{
    if (source == 0 || source == 1 || source == 4)
        return 0;
    if (source == 2 || (source >= 7 && source <= 15))
        return 1;
    return -1;
}

bool ChanConfigBrisko::isSteppable (int channel) const
{
    // Stepping forward from 3 passes over 4 and 5 and tries 6 next; stepping back from 6 tries 3.
    // The two can still be shown through setChannel, which doesn't ask this method.
    return channel != 4 && channel != 5;
}

void ChanConfigBrisko::updateVisibility()
{
    if (isActive())
        applyViews();
}

//==============================================================================
ChanConfigQuelby::ChanConfigQuelby (SyncTree& syncTree, sigslot::signal<bool>& show, Property_Base<int>& channel,
                                    Property_Base<BaseSessionInfo::UID>& device)
    : ChanConfigCompBase (3, syncTree, show, channel, device)
    , channelSelectedWatch (syncTree, {"SYSTEM"}, "systemChannelSelected", 0)
{
    setOpaque (false);
    // This page listens to its own property object for the console's channel, while setChannel
    // writes through the base's systemChannelSelected.
    channelSelectedWatch.addListener (static_cast<SyncPropertyBase<int>::Listener*> (this));
    addAndMakeVisible (sourceSetupSlot);
    addAndMakeVisible (processingSlot);
    colourButton->setVisible (false);
    previousButton->setVisible (false);
    nextButton->setVisible (false);
}

ChanConfigQuelby::~ChanConfigQuelby()
{
    // currentChannel is held by a shared pointer in the base and outlives this part of the object,
    // so the listener on it has to be removed here.
    channelSelectedWatch.removeListener (static_cast<SyncPropertyBase<int>::Listener*> (this));
    if (currentChannel != nullptr)
        currentChannel->channelAdvancedProcessing.removeListener (static_cast<SyncPropertyBase<bool>::Listener*> (this));
}

void ChanConfigQuelby::setChannel (int channel)
{
    if (!isActive())
        return;

    // Written only when the value differs, so following the console's own channel sends nothing
    // back.
    if (systemChannelSelected.get() != channel)
        systemChannelSelected.setNow (channel);
    if (channel < 0 || channel >= channelCount)
        return;

    // The old channel object is still reachable here; after the assignment below the listener
    // could no longer be removed from it.
    if (currentChannel != nullptr)
        currentChannel->channelAdvancedProcessing.removeListener (static_cast<SyncPropertyBase<bool>::Listener*> (this));
    currentChannel = std::make_shared<TdSyncTypes::Channel> (tree, channel);
    currentSource = std::make_shared<TdSyncTypes::InputSource> (tree, (int)currentChannel->channelInputSource.get());
    currentChannel->channelAdvancedProcessing.addListener (static_cast<SyncPropertyBase<bool>::Listener*> (this));
    updateVisibility();
}

void ChanConfigQuelby::syncPropertyChanged (SyncPropertyBase<int>& property)
{
    // Unlike the shared page, this one ignores the console's channel while inactive.
    if (!isActive() || &property != &channelSelectedWatch)
        return;
    if (const int channel = channelSelectedWatch.get(); channel != selectedChannel.get())
        selectedChannel.set (channel);
}

void ChanConfigQuelby::syncPropertyChanged (SyncPropertyBase<bool>&)
{
    updateVisibility();
}

void ChanConfigQuelby::updateVisibility()
{
    if (!isActive())
        return;

    // There are two views, main and processor, so one flag decides everything; the effects slot
    // stays hidden.
    const bool processor = processorType.get() != noProcessor;
    closeButton->setVisible (!processor);
    backButton->setVisible (processor);
    sourceSetupSlot.setVisible (!processor);
    processingSlot.setVisible (!processor);
    processorSlot.setVisible (processor);
    effectsSlot.setVisible (false);

    if (currentChannel != nullptr)
        processorSlot.setEnabled (currentChannel->channelAdvancedProcessing.get());
    fadeWhenDisabled (processorSlot);
    repaint();
}

void ChanConfigQuelby::paint (juce::Graphics& g)
{
    if (isActive())
        ChanConfigCompBase::paint (g);
}

void ChanConfigQuelby::resized()
{
    // The base call comes first because the two areas below are its members.
    ChanConfigCompBase::resized();
    sourceSetupSlot.setBounds (sourceSetupArea);
    processingSlot.setBounds (processingArea);
}
