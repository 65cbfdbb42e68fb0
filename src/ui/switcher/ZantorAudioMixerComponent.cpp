/*
 * Builds the mixer's content and ties it to the switcher whose key `deviceUID` holds.
 * deviceBinding passes key changes to deviceChanged(), which moves the show name connection to the
 * new switcher and shows or hides the veil. The audio panel borrows the dialogues, which fixes the
 * order of building and teardown.
 */
#include "ui/switcher/ZantorAudioMixerComponent.h"

#include "core/Session.h"
#include "switcher/ZantorInfo.h"
#include "ui/switcher/ZantorDialogues.h"
#include "ui/switcher/ZantorLookAndFeel.h"
#include "ui/switcher/ZantorOverlays.h"
#include "ui/switcher/panels/AudioPanel.h"
#include "ui/switcher/panels/RecStreamViewPanel.h"

#include <algorithm>

ZantorAudioMixerComponent::ZantorAudioMixerComponent (Session& s, Property_Base<BaseSessionInfo::UID>& uid)
    : session (s)
    , deviceUID (uid)
{
    dialogues = std::make_unique<ZantorDialogues>();
    recStreamView = std::make_unique<RecStreamViewPanel> (session, deviceUID);
    audioPanel = std::make_unique<AudioPanel> (session, deviceUID, *dialogues);
    disconnectedOverlay = std::make_unique<DisconnectedOverlay>();

    setOpaque (true);
    showNameLabel.setFont (getZantorFontWithPointHeight (24.0f));
    showNameLabel.setJustificationType (juce::Justification::centredLeft);

    // Later children lie on top, so the dialogues and the veil come after the panels; both stay
    // hidden until needed.
    addAndMakeVisible (showNameLabel);
    addAndMakeVisible (*recStreamView);
    addAndMakeVisible (*audioPanel);
    addChildComponent (*dialogues);
    addChildComponent (*disconnectedOverlay);

    audioPanel->active.set (true);
    // deviceChanged() uses the label and the veil, so following starts only once they exist.
    deviceBinding.followKeyChanges (deviceUID, [this] (BaseSessionInfo::UID key)
                                    { deviceChanged (key); });
    setSize (1197, 644);
}

ZantorAudioMixerComponent::~ZantorAudioMixerComponent()
{
    // Stops first, so no key change can reach deviceChanged() after the veil is gone.
    deviceBinding.stopFollowing();
    disconnectedOverlay.reset();
    audioPanel.reset();
    recStreamView.reset();
    dialogues.reset();
}

void ZantorAudioMixerComponent::deviceChanged (BaseSessionInfo::UID uid)
{
    // Without this, the previous switcher's name changes would still overwrite the label.
    deviceBinding.clear();
    if (uid != emptySessionKey)
    {
        auto& showName = session.getZantorInfo (uid).showName;
        deviceBinding.connect (showName.changed, [this] (const juce::String& name)
                               { showNameChanged (name); });
        // The connection reports later changes only, so the current name is put in here. With an
        // empty key the last name stays, under the veil.
        showNameLabel.setText (showName.get(), juce::dontSendNotification);
    }
    disconnectedOverlay->setVisible (uid == emptySessionKey);
    // A dialogue shown since brought itself to the front: the veil must cover it too.
    if (uid == emptySessionKey)
        disconnectedOverlay->toFront (false);
}

void ZantorAudioMixerComponent::showNameChanged (const juce::String& name)
{
    showNameLabel.setText (name, juce::dontSendNotification);
}

void ZantorAudioMixerComponent::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    dialogues->setBounds (0, 0, w, h);
    disconnectedOverlay->setBounds (0, 0, w, h);

    // At 1197 x 644 the area is 1145 x 590: the status view lands at x 939, y 22, and the audio
    // panel at y 99 with height 518. The limits keep the label's width and the panel's size from
    // going negative in a small window.
    const int areaWidth = std::max (0, w - 52);
    const int areaHeight = std::max (0, h - 54);
    const int rowHeight = std::min (areaHeight, 55);
    const int viewColumn = std::min (areaWidth, 232);
    const int viewColumnX = 26 + areaWidth - viewColumn;
    recStreamView->setBounds (viewColumnX + (viewColumn - 232) / 2, 27 + (rowHeight - 66) / 2, 232, 66);
    showNameLabel.setBounds (26, 27 + (rowHeight - 66) / 2, areaWidth - viewColumn, 66);

    const int gap = std::min (areaHeight - rowHeight, 17);
    audioPanel->setBounds (26, 27 + rowHeight + gap, areaWidth, areaHeight - rowHeight - gap);
}

void ZantorAudioMixerComponent::paint (juce::Graphics& g)
{
    // The component is declared opaque, so it has to fill its whole area.
    g.fillAll (juce::Colour (0xFF383838));
}
