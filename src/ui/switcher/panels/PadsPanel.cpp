/*
 * Builds a deck of pads, feeds them from properties the panel owns and lays them out in a fixed
 * grid. The constructor creates the pads, gives the slot and input pads click handlers that emit
 * the panel's signals with a zero-based index, and begins following the device key. A key change
 * rebinds the panel to that switcher's button mode, which sets the two flags the slot pads were
 * given by reference. Selection, hover and colours are shared the same way, so setting a property
 * here is how the pads are told of a change.
 */
#include "ui/switcher/panels/PadsPanel.h"

#include "core/Session.h"
#include "switcher/ZantorInfo.h"

#include <algorithm>

namespace
{
constexpr int padColumn = 74;
constexpr int padGap = 5;
constexpr int padRow = 69;
constexpr int rightColumnX = 7 * (padColumn + padGap);
} // namespace

std::unique_ptr<ZantorPadButton> makeZantorPadButton (Session& session, Property_Base<BaseSessionInfo::UID>& deviceKey, Property_Base<juce::Colour>& colour,
                                                      Property_Base<int>& selectedPadId, Property_Base<int>& hoveredPadId, int padId)
{
    return std::make_unique<ZantorPadButton> (session, deviceKey, colour, selectedPadId, hoveredPadId, padId);
}

PadsPanel::PadsPanel (Session& s, Property_Base<BaseSessionInfo::UID>& key)
    : session (s)
    , deviceKey (key)
{
    // Opaque promises that paint() covers the whole area, which its fillAll does.
    setOpaque (true);
    const auto loosePad = [this] (int id)
    {
        auto pad = makeZantorPadButton (session, deviceKey, padColour, selectedPadId, hoveredPadId, id);
        addAndMakeVisible (*pad);
        return pad;
    };
    pad14 = loosePad (fadeToBlackPad);
    pad101 = loosePad (101);
    pad102 = loosePad (102);
    pad103 = loosePad (103);
    pad104 = loosePad (104);

    for (int i = 0; i < numPads; ++i)
    {
        auto& pad = scenePads[(size_t)i];
        // The pad gets both its one-based button number and its zero-based slot: slot 0 is button
        // 1, slot 6 is button 7.
        pad = std::make_unique<ScenePadButton> (session, deviceKey, sceneColours[(size_t)i], selectedPadId, mediaButtonMode, overlayButtonMode, moveMode,
                                                pieShown[(size_t)i], pieProgress[(size_t)i], hoveredPadId, assignMedia, i + 1, i);
        // A slot pad's click comes on release over it, so a press can still be taken back.
        pad->setTriggeredOnMouseDown (false);
        pad->onClick = [this, i]
        { scenePadClicked ((uint64_t)i); };
        addAndMakeVisible (*pad);
    }
    for (int i = 0; i < numInputPads; ++i)
    {
        auto& pad = inputPads[(size_t)i];
        pad = makeZantorPadButton (session, deviceKey, padColour, selectedPadId, hoveredPadId, firstInputPad + i);
        pad->onClick = [this, i]
        { inputPadClicked ((uint64_t)i); };
        addAndMakeVisible (*pad);
    }

    // Not run now: the flags follow the switcher from the key's first change on.
    deviceBinding.followKeyChanges (deviceKey, [this] (BaseSessionInfo::UID k)
                                    { deviceChanged (k); });
    // Must come after every pad exists, because setting the size runs resized(), which
    // dereferences them all.
    setSize (636, 143);
}

PadsPanel::~PadsPanel()
{
    // Stops key changes first, so none arrives while the pads are being destroyed.
    deviceBinding.stopFollowing();
    for (auto& pad : inputPads)
        pad.reset();
    for (auto& pad : scenePads)
        pad.reset();
    pad104.reset();
    pad103.reset();
    pad102.reset();
    pad101.reset();
    pad14.reset();
}

ZantorPadButton& PadsPanel::getPad (int padId)
{
    // Button numbers map to array slots: 3 gives scenePads[2], 10 gives inputPads[2].
    if (padId >= 1 && padId <= numPads)
        return *scenePads[(size_t)padId - 1];
    if (padId >= firstInputPad && padId < firstInputPad + numInputPads)
        return *inputPads[(size_t)(padId - firstInputPad)];
    switch (padId)
    {
    case 101:
        return *pad101;
    case 102:
        return *pad102;
    case 103:
        return *pad103;
    case 104:
        return *pad104;
    default:
        return *pad14;
    }
}

void PadsPanel::deviceChanged (BaseSessionInfo::UID key)
{
    // Drops the previous switcher's mode connection, even when the new key is empty.
    deviceBinding.clear();
    // No switcher: the flags keep what they last showed.
    if (key == emptySessionKey)
        return;
    auto& mode = session.getZantorInfo (key).uiButtonMode;
    deviceBinding.connect (mode.changed, [this] (eButtonMode m)
                           { buttonModeChanged ((int)m); });
    // The connection reports only later changes, so the current mode is applied once here.
    buttonModeChanged ((int)mode.get());
}

void PadsPanel::buttonModeChanged (int mode)
{
    // Any mode other than these four clears both flags.
    mediaButtonMode.set (mode == 4 || mode == 14);
    overlayButtonMode.set (mode == 5 || mode == 15);
}

void PadsPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff383838));
}

void PadsPanel::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // Each size is cut to what is left of the panel, so the pads shrink with it.
    const auto place = [w, h] (juce::Component& pad, int x, int y, int width, int height)
    {
        // Keeping left and top inside the panel keeps w - left and h - top from going negative, as
        // std::clamp needs its upper bound no lower than 0.
        const int left = std::max (0, std::min (x, w));
        const int top = std::max (0, std::min (y, h));
        pad.setBounds (left, top, std::clamp (width, 0, w - left), std::clamp (height, 0, h - top));
    };
    for (int i = 0; i < numPads; ++i)
        place (*scenePads[(size_t)i], i * (padColumn + padGap), 0, padColumn, std::min (h, padRow));
    // In a panel shorter than 74 the lower row's height comes out negative, and place() turns it
    // into 0.
    const int lowerY = padRow + padGap;
    for (int i = 0; i < numInputPads; ++i)
        place (*inputPads[(size_t)i], i * (padColumn + padGap), lowerY, padColumn, std::min (h - lowerY, padRow));
    place (*pad14, numInputPads * (padColumn + padGap), lowerY, padColumn, std::min (h - lowerY, padRow));

    // Four pads share the height left by three gaps: at 143, (143 - 15) / 4 = 32.
    const int narrowHeight = (h - 3 * padGap) / 4;
    int y = 0;
    for (auto* pad : {pad101.get(), pad102.get(), pad103.get(), pad104.get()})
    {
        place (*pad, rightColumnX, y, w - rightColumnX, narrowHeight);
        y += narrowHeight + padGap;
    }
}
