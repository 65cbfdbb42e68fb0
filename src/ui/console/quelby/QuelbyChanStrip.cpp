/*
 * Keeps one input's two faders and its link in step with the console. Fader moves are picked up by
 * polling: timerCallback compares both sliders with the values last seen and writes what moved,
 * while the syncPropertyChanged overloads carry the console's values back to the faders. Both
 * directions share lastStreamValue and lastHeadphoneValue, which showStream and showHeadphone set
 * so that a shown value is not taken for a move and written back. When a drag ends or the link is
 * clicked, the strip writes first and then tells the page through manualChange.
 */
#include "ui/console/quelby/QuelbyChanStrip.h"

#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/common/ColourShading.h"
#include "ui/console/quelby/MixProfile.h"
#include "ui/console/quelby/QuelbyIcons.h"

#include <array>

namespace
{
// The row is the strip index, not the place on the page: HDMI is row 5 although it stands left of
// USB 1, row 4. The last column decides whether the strip shows a setup button.
const std::array<QuelbyStripInfo, quelbyStripCount> stripTable{{
    {"Combo Input", 0, 22, 30, true},
    {"Headset", 1, 25, 30, true},
    {"Wireless Microphone", 2, 31, 24, true},
    {"Sound Pads", 11, 31, 28, false},
    {"USB 1", 7, 21, 28, false},
    {"HDMI", 8, 33, 13, false},
    {"USB 2", 9, 21, 28, false},
}};

/** The level a fader can show: the console's value brought into 0 to 1. */
double faderLevelOf (double level)
{
    return juce::jlimit (0.0, 1.0, level);
}

void drawIcon (juce::Graphics& g, const juce::Drawable* icon, juce::Rectangle<int> box, float opacity)
{
    if (icon != nullptr)
        icon->drawWithin (g, box.toFloat(), juce::RectanglePlacement::centred, opacity);
}
} // namespace

const QuelbyStripInfo& quelbyStripInfo (int stripIndex) noexcept
{
    // Clamped, so -1 gives the first row and 9 the last.
    return stripTable[(size_t)juce::jlimit (0, quelbyStripCount - 1, stripIndex)];
}

// ---- LinkButton ----

QuelbyChanStrip::LinkButton::LinkButton (Property_Base<bool>& linked)
    : juce::Button ({})
{
    connection = linked.changed.connect ([this] (bool isLinked)
                                         { setLinked (isLinked); });
    // The signal reports changes alone, so the present state is shown by hand.
    setLinked (linked.get());
}

QuelbyChanStrip::LinkButton::~LinkButton() = default;

void QuelbyChanStrip::LinkButton::setLinked (bool isLinked)
{
    linkedShown = isLinked;
    // Built anew for the new state, since the recolouring below alters the drawable itself.
    // Without an icon the button draws nothing.
    icon = makeQuelbyIcon (isLinked ? QuelbyIcon::linked : QuelbyIcon::unlinked);
    if (icon != nullptr)
        icon->replaceColour (juce::Colour (0xffdb950du), juce::Colour (0xffffffffu));
    repaint();
}

void QuelbyChanStrip::LinkButton::resized()
{
    iconBox = {(getWidth() - 24) / 2, (getHeight() - 10) / 2, 24, 10};
}

void QuelbyChanStrip::LinkButton::paintButton (juce::Graphics& g, bool, bool down)
{
    drawIcon (g, icon.get(), iconBox, down ? 0.4f : 1.0f);
}

// ---- ConfigButton ----

QuelbyChanStrip::ConfigButton::ConfigButton()
    : juce::Button ({})
    , icon (makeQuelbyIcon (QuelbyIcon::setup))
{
}

void QuelbyChanStrip::ConfigButton::resized()
{
    iconBox = {(getWidth() - 21) / 2, (getHeight() - 21) / 2, 21, 21};
}

void QuelbyChanStrip::ConfigButton::paintButton (juce::Graphics& g, bool, bool down)
{
    const auto face = AppColours::get (111);
    g.setColour (down ? ColourShading::scaled (face, ColourShading::pressed) : face);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 10.0f);
    drawIcon (g, icon.get(), iconBox, down ? 0.4f : 1.0f);
}

// ---- The strip ----

QuelbyChanStrip::QuelbyChanStrip (SyncTree& tree, int stripIndex, sigslot::signal<int>& config, sigslot::signal<>& change)
    : channelIndex (juce::jlimit (0, quelbyStripCount - 1, stripIndex))
    , info (quelbyStripInfo (channelIndex))
    , channelConfig (config)
    , manualChange (change)
    , inputSource (tree, info.source)
    , streamMix (tree)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // The button follows `linked`, which syncPropertyChanged sets from the console, so it shows
    // the console's link state and not its own clicks.
    linkButton = std::make_unique<LinkButton> (linked);
    configButton = std::make_unique<ConfigButton>();
    channelIcon = makeQuelbyInputIcon (channelIndex);
    streamIcon = makeQuelbyIcon (QuelbyIcon::stream);
    headphoneIcon = makeQuelbyIcon (QuelbyIcon::headphones);
    channelIconBox.setSize (info.iconWidth, info.iconHeight);

    linkButton->addListener (this);
    const auto name = juce::translate (info.name);
    linkButton->setDescription (name + " " + juce::translate ("Link Button"));
    streamFader.setAccessibleDescription (name + " " + juce::translate ("Monitor level"));
    headphoneFader.setAccessibleDescription (name + " " + juce::translate ("Headphones level"));

    addAndMakeVisible (*linkButton);
    addAndMakeVisible (streamFader);
    addAndMakeVisible (headphoneFader);
    for (auto* fader : {&streamFader, &headphoneFader})
    {
        fader->getSlider().setValue (0.0, juce::sendNotificationAsync);
        fader->getSlider().addListener (this);
    }

    // Listens on all numLevels stream levels; syncPropertyChanged drops those that are not this
    // strip's.
    for (size_t i = 0; i < (size_t)TdSyncTypes::QuelbyStreamMix::numLevels; ++i)
        streamListeners.listen (streamMix[i], *this);
    showStream (streamLevel().get());

    // Without a setup the button exists but is not added, so setStripEnabled and resized can use
    // it on such a strip too.
    if (info.hasSetup)
    {
        addAndMakeVisible (*configButton);
        configButton->onClick = [this]
        { channelConfig (channelIndex); };
        configButton->setDescription (name + " " + juce::translate ("setup"));
    }

    headphoneListener.listen (mixSend().mixLevelWithAnchor, *this);
    linkListener.listen (mixSend().mixLink, *this);
    // Sets `linked` and, on a linked input, puts the headphone fader on the stream level; the
    // unlinked case follows below.
    syncPropertyChanged (mixSend().mixLink);
    // Both faders start from the console: an unlinked input shows its own headphone level.
    if (!linked.get())
        showHeadphone (mixSend().mixLevelWithAnchor.get().level);

    connections.emplace_back (streamFader.ctrlReleased.connect ([this]
                                                                { resetStream(); }));
    connections.emplace_back (headphoneFader.ctrlReleased.connect ([this]
                                                                   { resetHeadphone(); }));
    setStripEnabled (true);
    // Turning the flag on starts the polling and turning it off ends it; the page sets it from
    // pageShown.
    connections.emplace_back (linkTimerRunning.changed.connect ([this] (bool running)
                                                                {
                                                                    if (running)
                                                                        startTimer (linkTickMs);
                                                                    else
                                                                        stopTimer(); }));
}

QuelbyChanStrip::~QuelbyChanStrip()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Ticks and notifications stop before the members they use go, and the strip leaves the faders
    // and the link button while these still exist.
    stopTimer();
    connections.clear();
    headphoneListener.clear();
    linkListener.clear();
    streamListeners.clear();
    for (auto* fader : {&streamFader, &headphoneFader})
        fader->getSlider().removeListener (this);
    linkButton->removeListener (this);
}

void QuelbyChanStrip::setStripEnabled (bool enabled)
{
    stripEnabled = enabled;
    // These children fade through their own alpha; the face and the icons are drawn by paint,
    // hence the repaint.
    for (juce::Component* c : std::initializer_list<juce::Component*>{linkButton.get(), &streamFader, &headphoneFader, configButton.get()})
    {
        c->setEnabled (enabled);
        c->setAlpha (enabled ? 1.0f : 0.4f);
    }
    repaint();
}

void QuelbyChanStrip::restartLinkTimer()
{
    stopTimer();
    // -1 lies outside the 0 to 1 a fader shows, so the next ticks take both faders as moved even
    // if they stand where they were.
    lastStreamValue = -1.0;
    lastHeadphoneValue = -1.0;
    timerCallback();
    startTimer (linkTickMs);
}

void QuelbyChanStrip::timerCallback()
{
    auto& streamSlider = streamFader.getSlider();
    auto& headphoneSlider = headphoneFader.getSlider();
    // Both values are read before a slider is moved, so b is still the headphone fader's old
    // position after that slider is set to a.
    const double a = streamSlider.getValue();
    const double b = headphoneSlider.getValue();

    if (mixSend().mixLink.get())
    {
        // A linked move settles in two ticks. With both at 0.4 and the stream fader moved to 0.7,
        // the first tick writes stream 0.7 and moves the headphone fader there, but still writes
        // 0.4 for it; the second finds b at 0.7 against a last value of 0.4 and writes 0.7.
        if (a != lastStreamValue)
        {
            streamLevel().setAsync ((float)a);
            if (mixSend().mixLink.get())
            {
                headphoneSlider.setValue (a, juce::dontSendNotification);
                writeHeadphoneLevel (b);
            }
            lastStreamValue = a;
        }
        else if (b != lastHeadphoneValue)
        {
            // The other way round, a headphone fader moved to 0.7 is written at once, while the
            // stream side still gets its old value; the next tick finds the stream fader moved and
            // writes 0.7 for it.
            streamSlider.setValue (b, juce::dontSendNotification);
            streamLevel().setAsync ((float)a);
            writeHeadphoneLevel (b);
            lastHeadphoneValue = b;
        }
        return;
    }

    // Unlinked: each fader is written only when it moved, so what the console holds stays.
    if (b != lastHeadphoneValue)
    {
        writeHeadphoneLevel (b);
        lastHeadphoneValue = b;
    }
    if (a != lastStreamValue)
    {
        streamLevel().setAsync ((float)a);
        lastStreamValue = a;
    }
}

void QuelbyChanStrip::setStreamFader (double level)
{
    // The slider holds the new value at once and its notification alone is deferred, so
    // restartLinkTimer can read it straight after.
    streamFader.getSlider().setValue (level, juce::sendNotificationAsync);
}

void QuelbyChanStrip::setHeadphoneFader (double level)
{
    headphoneFader.getSlider().setValue (level, juce::sendNotificationAsync);
}

float QuelbyChanStrip::getStreamLevel() const
{
    return streamLevel().get();
}

float QuelbyChanStrip::getHeadphoneLevel() const
{
    return mixSend().mixLevelWithAnchor.get().level;
}

void QuelbyChanStrip::writeHeadphoneLevel (double level)
{
    // Only the level changes: the anchor goes back as the console holds it.
    auto value = mixSend().mixLevelWithAnchor.get();
    value.level = (float)level;
    mixSend().mixLevelWithAnchor.setAsync (value);
}

void QuelbyChanStrip::showStream (double level)
{
    auto& slider = streamFader.getSlider();
    // A console level of 1.2 shows as 1.0. Remembering what the slider made of it, and not the
    // level, keeps the next tick from writing 1.0 over the console's value.
    slider.setValue (faderLevelOf (level), juce::sendNotificationAsync);
    lastStreamValue = slider.getValue();
}

void QuelbyChanStrip::showHeadphone (double level)
{
    auto& slider = headphoneFader.getSlider();
    slider.setValue (faderLevelOf (level), juce::sendNotificationAsync);
    lastHeadphoneValue = slider.getValue();
}

void QuelbyChanStrip::resetStream()
{
    // Writes the level and leaves the fader alone; the fader moves when the property reports the
    // change.
    if (stripEnabled)
        streamLevel().setAsync (defaultMixLevel);
}

void QuelbyChanStrip::resetHeadphone()
{
    if (!stripEnabled)
        return;
    if (mixSend().mixLink.get())
        streamLevel().setAsync (defaultMixLevel); // the headphone side follows through the link
    else
        writeHeadphoneLevel (defaultMixLevel);
}

void QuelbyChanStrip::sliderDragEnded (juce::Slider*)
{
    // What the user left the fader at is written before the page reads the levels; a linked
    // follower is written on the second tick.
    timerCallback();
    timerCallback();
    manualChange();
}

void QuelbyChanStrip::buttonClicked (juce::Button* button)
{
    if (button != linkButton.get())
        return;
    mixSend().mixLink.setAsync (!mixSend().mixLink.get());
    // The page makes the custom mix active without applying it, so the click is kept. If applied,
    // a mix with both levels at 0.6 would link the input again right after it was unlinked.
    manualChange();
}

void QuelbyChanStrip::syncPropertyChanged (SyncPropertyBase<bool>& property)
{
    if (&property != &mixSend().mixLink)
        return;
    const bool isLinked = property.get();
    // The link button redraws from this. On linking, the headphone fader takes the stream level on
    // screen without a write, as showHeadphone also updates the value the tick compares with.
    linked.set (isLinked);
    if (isLinked)
        showHeadphone (streamLevel().get());
}

void QuelbyChanStrip::syncPropertyChanged (SyncPropertyBase<float>& property)
{
    // Other inputs' levels end here. During a drag the fader follows the user's hand, so a
    // reported value does not move it.
    if (&property != &streamLevel() || anyDragging())
        return;

    const float level = property.get();
    showStream (level);
    // The link as last written counts: an apply may have just unlinked the input.
    if (mixSend().mixLink.get())
    {
        // The link follow: the headphone side takes the stream level.
        writeHeadphoneLevel (level);
        showHeadphone (level);
        resized();
    }
}

void QuelbyChanStrip::syncPropertyChanged (SyncPropertyBase<TdSyncTypes::Mix::LevelWithAnchorT>& property)
{
    // While linked the headphone fader stands for the stream level, so the headphone value
    // reported here is not shown.
    if (&property != &mixSend().mixLevelWithAnchor || mixSend().mixLink.get() || anyDragging())
        return;
    showHeadphone (property.get().level);
}

void QuelbyChanStrip::resized()
{
    const int width = getWidth();
    auto area = getLocalBounds();
    // The setup button's space is taken off on strips without one too, so their faces end at the
    // same height: a strip 375 high has a face of 336.
    configButton->setBounds (area.removeFromBottom (34));
    area.removeFromBottom (5);
    background = area;

    const auto iconRow = area.removeFromTop (56);
    channelIconBox.setPosition (width / 2 - info.iconWidth / 2, iconRow.getHeight() / 2 - info.iconHeight / 2);

    const auto linkRow = area.removeFromTop (32);
    linkButton->setBounds (3, iconRow.getHeight() + 3, juce::jmax (0, width - 6), juce::jmax (0, linkRow.getHeight() - 6));

    const auto faderRow = area.removeFromTop (185);
    // At a width of 109 the margin is 18, the fader area 73 and half 36: the stream fader stands
    // at x 19, 34 wide, and the headphone fader at x 55, 35 wide.
    const int margin = (width - 73) / 2;
    const int faderArea = width - 2 * margin;
    const int half = faderArea / 2;
    streamFader.setBounds (margin + 1, faderRow.getY(), juce::jmax (0, half - 2), faderRow.getHeight());
    headphoneFader.setBounds (margin + half + 1, faderRow.getY(), juce::jmax (0, faderArea - half - 2), faderRow.getHeight());

    const auto markRow = area.removeFromTop (25);
    // The marks are centred under the two halves of the fader area, at x 24 and 61 for that width.
    const int t = juce::jmin (faderArea, (int)(faderArea * 0.5));
    streamIconBox = {margin + t / 2 - 12, markRow.getY() + (markRow.getHeight() - 18) / 2, 24, 18};
    headphoneIconBox = {margin + t + (faderArea - t) / 2 - 11, markRow.getY() + (markRow.getHeight() - 20) / 2, 22, 20};
}

void QuelbyChanStrip::paint (juce::Graphics& g)
{
    const auto face = AppColours::get (137);
    // Alpha 0x66 is 102 of 255, the same 0.4 that the icons and the child controls get, so a
    // disabled strip fades evenly.
    g.setColour (stripEnabled ? face : face.withAlpha ((juce::uint8)0x66));
    g.fillRoundedRectangle (background.toFloat(), 10.0f);

    const float opacity = stripEnabled ? 1.0f : 0.4f;
    drawIcon (g, channelIcon.get(), channelIconBox, opacity);
    drawIcon (g, streamIcon.get(), streamIconBox, opacity);
    drawIcon (g, headphoneIcon.get(), headphoneIconBox, opacity);
}
