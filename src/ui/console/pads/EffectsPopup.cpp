#include "ui/console/pads/EffectsPopup.h"

#include "sync/TdSyncPads.h"
#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"

EffectsPopup::EffectsPopup (Property_Base<int>& pad, Property_Base<EffectType>& type, SyncTree& consoleTree,
                            TdSyncTypes::SoundPads& soundPads)
    : CoveringDialog ({}, AppColours::get (2), true)
    , effectPad (pad)
    , effectType (type)
    , tree (consoleTree)
    , pads (soundPads)
{
}

EffectsPopup::~EffectsPopup()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
}

void EffectsPopup::paint (juce::Graphics& g)
{
    g.fillAll (AppColours::get (0).withAlpha ((juce::uint8)0x66));
}

void EffectsPopup::resized()
{
    if (auto* content = getContentComponent())
        content->setBounds ((getWidth() - contentWidth) / 2, (getHeight() - contentHeight) / 2, contentWidth, contentHeight);
}
