/*
 * Builds a help card around a drawn console and keeps its program box in step with a synced
 * property. The constructor fills the labels and the box and shows the current program;
 * `resized()` then derives the callout boxes, dots and line ends, and `paint()` only draws from
 * those stored positions. A change of the property comes in through `valueChanged()` and
 * `showSoftware()`, while a user's choice enters at `comboBoxChanged()`, which writes the
 * property. Two enums index the label and callout arrays, so their order has to match the tables
 * filled beside them. The popup class only wraps the card and hands it to its base.
 */
#include "ui/console/quelby/PresentInfoPopup.h"

#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/common/CornerButtons.h"
#include "ui/common/HalvexLookAndFeel.h"

namespace
{
// The label order: title, the callout texts, the "Mode" caption.
enum PresentInfoLabel
{
    // These values index `labels` and the constructor's `texts`, so a new entry needs a text at
    // the same place. The header reads the title as label 0 and the start key as label 2 by plain
    // number, so those two positions must stay.
    presentTitle,
    presentStart,
    presentStartKey,
    presentBlankWhite,
    presentBlankWhiteKey,
    presentClose,
    presentCloseKey,
    presentBlankBlack,
    presentMute,
    presentCamera,
    presentNext,
    presentPrevious,
    presentMode
};

// The callout boxes (and their dots and lines), in the order of the dots table.
enum PresentInfoCallout
{
    // These values index `presentDots`, `boxes`, `dots` and `lineEnds` alike. Previous comes
    // before Next here but after it among the labels, so a callout number can't be used as a label
    // number.
    calloutStart,
    calloutBlankWhite,
    calloutClose,
    calloutBlankBlack,
    calloutMute,
    calloutCamera,
    calloutPrevious,
    calloutNext
};

constexpr float presentCornerRadius = 20.0f;

/** The dots, relative to the picture's top-left corner. */
constexpr float presentDots[PresentInfoComp::numCallouts][2] = {{198, 61}, {218, 152}, {269, 61}, {269, 120}, {33, 218}, {107, 218}, {218, 223}, {292, 223}};

/** A straight leg from `from` to `corner`, bent with a rounded corner onto a leg to `to`. */
juce::Path presentBentLine (juce::Point<float> from, juce::Point<float> corner, juce::Point<float> to)
{
    // The curve begins and ends 20 units from the corner, and both control points lie on the
    // corner, which rounds the bend. For the mute line on a 703 x 500 card, the dot (185, 359),
    // corner (133.5, 359) and end (133.5, 411) give a curve from (153.5, 359) to (133.5, 379). The
    // lower limit of 1 keeps a leg of zero length from dividing by zero.
    const auto before = corner + (from - corner) * (presentCornerRadius / juce::jmax (1.0f, from.getDistanceFrom (corner)));
    const auto after = corner + (to - corner) * (presentCornerRadius / juce::jmax (1.0f, to.getDistanceFrom (corner)));
    juce::Path p;
    p.startNewSubPath (from);
    p.lineTo (before);
    p.cubicTo (corner, corner, after);
    p.lineTo (to);
    return p;
}

/** Our own drawing of the console's top: body, pads, buttons, faders and knobs, laid so
    that the controls sit under the help's dots. */
juce::String presentConsoleSvg()
{
    // The view box is 321 x 261, the size `resized()` gives the picture area, so drawing units
    // equal pixels and `presentDots` can use the same coordinates. The key at x 204, y 140, 28 x
    // 24 in size, has its centre at (218, 152), which is the second dot. Moving a control here
    // means moving its dot as well.
    return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 321 261" width="321" height="261">)"
           R"(<rect x="4" y="4" width="313" height="253" rx="18" fill="#1C1C1C" stroke="#4A4A4A" stroke-width="2"/>)"
           R"(<rect x="150" y="24" width="140" height="60" rx="6" fill="#0A0A0A" stroke="#3A3A3A"/>)"
           R"(<circle cx="198" cy="61" r="11" fill="#2E2E2E" stroke="#5A5A5A"/><circle cx="269" cy="61" r="11" fill="#2E2E2E" stroke="#5A5A5A"/>)"
           R"(<rect x="255" y="108" width="28" height="24" rx="4" fill="#2E2E2E" stroke="#5A5A5A"/>)"
           R"(<rect x="204" y="140" width="28" height="24" rx="4" fill="#2E2E2E" stroke="#5A5A5A"/>)"
           R"(<rect x="22" y="30" width="12" height="150" rx="6" fill="#0A0A0A"/><rect x="96" y="30" width="12" height="150" rx="6" fill="#0A0A0A"/>)"
           R"(<rect x="14" y="90" width="28" height="10" rx="2" fill="#D0D0D0"/><rect x="88" y="120" width="28" height="10" rx="2" fill="#D0D0D0"/>)"
           R"(<circle cx="33" cy="218" r="13" fill="#2E2E2E" stroke="#5A5A5A"/><circle cx="107" cy="218" r="13" fill="#2E2E2E" stroke="#5A5A5A"/>)"
           R"(<rect x="204" y="210" width="28" height="26" rx="4" fill="#2E2E2E" stroke="#5A5A5A"/><rect x="278" y="210" width="28" height="26" rx="4" fill="#2E2E2E" stroke="#5A5A5A"/>)"
           R"(<circle cx="160" cy="200" r="20" fill="#262626" stroke="#5A5A5A" stroke-width="2"/>)"
           R"(</svg>)";
}
} // namespace

juce::String PresentInfoComp::startKeyText (int software)
{
    // Programs count from 0 while the box's item ids count from 1, so case 2 belongs to item 3,
    // "Google Slides (MAC)".
    switch (software)
    {
    case 0:
        return "(F5)";
    case 1:
        return "(Opt+Cmd+p)";
    case 2:
        return "(Cmd+Enter)";
    case 3:
        return "(Ctrl+F5)";
    default:
        return {};
    }
}

PresentInfoComp::PresentInfoComp (sigslot::signal<bool>& showInfo, TdSyncTypes::MiscSystem& miscSystem)
    : misc (miscSystem)
    , showPresentationInfo (showInfo)
{
    closeButton = std::make_unique<CloseWindowButton>();
    if (auto xml = juce::parseXML (presentConsoleSvg()))
        picture = juce::Drawable::createFromSVG (*xml);
    // The labels have to exist before the text loop below and before the card gets a size, because
    // `resized()` uses them unchecked.
    for (auto& l : labels)
        l = std::make_unique<juce::Label>();
    lookAndFeel = makeHalvexLookAndFeel();
    setOpaque (false);

    closeButton->setSize (27, 27);
    // The click only emits the signal. The card doesn't hide itself; that is left to whoever
    // forwards the signal to the popup's `showRequest`.
    closeButton->onClick = [this]
    { showPresentationInfo (false); };
    closeButton->setDescription (juce::translate ("Close Presentation Mode help"));
    addAndMakeVisible (*closeButton);

    // One text for each `PresentInfoLabel`, in that order. The empty third entry is the start key,
    // which depends on the program and is filled by `showSoftware()` at the end of the
    // constructor.
    const juce::String texts[] = {juce::translate ("Presentation Mode"),
                                  juce::translate ("Start Presentation"),
                                  {},
                                  juce::translate ("Blank Slide White"),
                                  "(w)",
                                  juce::translate ("Close Presentation"),
                                  juce::translate ("(Esc)"),
                                  juce::translate ("Blank Slide Black") + " (b)",
                                  juce::translate ("Mute"),
                                  juce::translate ("Disable Camera"),
                                  juce::translate ("Next Slide") + " (" + juce::String::charToString ((juce::juce_wchar)0x2192) + ")",
                                  juce::translate ("Previous Slide") + " (" + juce::String::charToString ((juce::juce_wchar)0x2190) + ")",
                                  juce::translate ("Mode")};
    for (size_t i = 0; i < labels.size(); ++i)
    {
        auto& l = *labels[i];
        // Callout texts lie on the filled boxes, whereas the title and the "Mode" caption stand
        // directly on the card's background, hence the different text colour.
        const bool callout = i != presentTitle && i != presentMode;
        l.setFont (AppFonts::getFontWithPointHeight (i == presentTitle ? 28.0f : callout ? 14.0f
                                                                                         : 11.0f,
                                                     i == presentTitle ? 1 : 0));
        l.setColour (juce::Label::textColourId, AppColours::get (callout ? 65 : 64));
        l.setOpaque (false);
        l.setEditable (false);
        l.setJustificationType (juce::Justification::centred);
        l.setText (texts[i], juce::dontSendNotification);
        addAndMakeVisible (l);
    }

    softwareBox.setLookAndFeel (lookAndFeel.get());
    softwareBox.setOpaque (false);
    softwareBox.setEditableText (false);
    // A combo box reserves id 0 for "nothing selected", so each id is the program number plus one.
    // `showSoftware()` and `comboBoxChanged()` rely on this offset.
    softwareBox.addItem ("PowerPoint", 1);
    softwareBox.addItem ("Keynote", 2);
    softwareBox.addItem ("Google Slides (MAC)", 3);
    softwareBox.addItem ("Google Slides (WIN)", 4);
    // Selections made here never notify: only the user's choice reaches comboBoxChanged.
    softwareBox.setSelectedId (1, juce::dontSendNotification);
    addAndMakeVisible (softwareBox);

    listener.listen (misc.presenterSoftware, *this);
    // If the property starts with a value outside 0 to 3, the box keeps item 1 from above and the
    // key becomes "(F5)", so the two still agree.
    showSoftware ((int)misc.presenterSoftware.get());
    softwareBox.addListener (this);
}

PresentInfoComp::~PresentInfoComp()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    listener.clear();
    softwareBox.removeListener (this);
    // `lookAndFeel` is declared after `softwareBox` and so is destroyed first. The box must let go
    // of it here, or it would be left pointing at a deleted object.
    softwareBox.setLookAndFeel (nullptr);
}

void PresentInfoComp::showSoftware (int software)
{
    // Only the constructor can get here with such a value, since `valueChanged()` filters its own
    // beforehand.
    if (software < 0 || software > 3)
    {
        // Nothing the box offers: the key goes with the item the box still shows.
        labels[presentStartKey]->setText (startKeyText (softwareBox.getSelectedId() - 1), juce::dontSendNotification);
        return;
    }
    // Sending a notification here would run `comboBoxChanged()` and write the console's own value
    // back to it.
    softwareBox.setSelectedId (software + 1, juce::dontSendNotification);
    labels[presentStartKey]->setText (startKeyText (software), juce::dontSendNotification);
}

void PresentInfoComp::comboBoxChanged (juce::ComboBox* box)
{
    if (box != &softwareBox)
        return;

    // Id 3 gives program 2 and the key "(Cmd+Enter)". Id 1 and ids outside the list, including 0
    // for no selection, give program 0, so the value written is one the box offers.
    const int id = softwareBox.getSelectedId();
    const int software = id >= 2 && id <= 4 ? id - 1 : 0;
    misc.presenterSoftware.setAsync (PresenterSoftwareType (software));
    // The key is set directly, so the label matches the choice without waiting for the property to
    // report back.
    labels[presentStartKey]->setText (startKeyText (software), juce::dontSendNotification);
}

void PresentInfoComp::valueChanged (SyncPropertyBase<PresenterSoftwareType>& property)
{
    if (&property != &misc.presenterSoftware)
        return;

    // An unknown value leaves both the selected item and the key as they were, so the card goes on
    // showing the last program it knew.
    if (const int software = (int)property.get(); software >= 0 && software <= 3)
        showSoftware (software);
}

void PresentInfoComp::resized()
{
    const float w = (float)getWidth();
    const float h = (float)getHeight();
    closeButton->setBounds (14, 14, 27, 27);
    labels[presentTitle]->setBounds ((getWidth() - 321) / 2, 0, 321, juce::jmin (getHeight(), 92));
    // The picture's bottom edge stays 98 pixels above the card's. On a 703 x 500 card its corner
    // is at (152, 141), and the dots move with it.
    pictureArea = {152, getHeight() - 359, 321, 261};

    const float right = w - 212.0f;
    const float bottomRow = h - 89.0f;
    // The right column is chained: each box starts at a fixed gap below the one before, so the
    // order of these assignments matters and a changed height shifts those beneath. At 703 x 500
    // the tops are 177, 240, 294 and 344. The bottom row is chained from left to right in the same
    // way.
    boxes[calloutStart] = {(w - 133.0f) / 2.0f, 92.0f, 133.0f, 40.0f};
    boxes[calloutClose] = {right, boxes[calloutStart].getBottom() + 45.0f, 132.0f, 46.0f};
    boxes[calloutBlankBlack] = {right, boxes[calloutClose].getBottom() + 17.0f, 132.0f, 37.0f};
    boxes[calloutBlankWhite] = {right, boxes[calloutBlankBlack].getBottom() + 17.0f, 132.0f, 37.0f};
    boxes[calloutNext] = {right, boxes[calloutBlankWhite].getBottom() + 13.0f, 132.0f, 37.0f};
    boxes[calloutMute] = {103.0f, bottomRow, 61.0f, 32.0f};
    boxes[calloutCamera] = {boxes[calloutMute].getRight() + 34.0f, bottomRow, 124.0f, 32.0f};
    boxes[calloutPrevious] = {boxes[calloutCamera].getRight() + 21.0f, bottomRow, 133.0f, 32.0f};

    const auto place = [this] (int label, juce::Rectangle<float> area)
    { labels[(size_t)label]->setBounds (area.toNearestInt()); };
    const auto halves = [&] (int upper, int lower, juce::Rectangle<float> box)
    {
        // The action takes the upper half and its key the lower, so the 46 high Close box gives 23
        // pixels to each.
        place (upper, box.withHeight (box.getHeight() / 2.0f));
        place (lower, box.withTrimmedTop (box.getHeight() / 2.0f));
    };
    halves (presentStart, presentStartKey, boxes[calloutStart]);
    halves (presentClose, presentCloseKey, boxes[calloutClose]);
    halves (presentBlankWhite, presentBlankWhiteKey, boxes[calloutBlankWhite]);
    place (presentBlankBlack, boxes[calloutBlankBlack]);
    place (presentNext, boxes[calloutNext]);
    place (presentMute, boxes[calloutMute]);
    place (presentCamera, boxes[calloutCamera]);
    place (presentPrevious, boxes[calloutPrevious]);

    softwareBox.setBounds (juce::Rectangle<int> (136, 22).withCentre ({getWidth() - 122, getHeight() - 39}));
    // At width 703 the caption spans x 463 to 513 and the program box begins at 513, so the two
    // meet on one row.
    labels[presentMode]->setBounds (juce::Rectangle<float> (50.0f, 15.0f).withCentre ({w - 215.0f, h - 39.0f}).toNearestInt());

    const auto origin = pictureArea.getPosition().toFloat();
    for (int i = 0; i < numCallouts; ++i)
        dots[(size_t)i] = origin + juce::Point<float> (presentDots[i][0], presentDots[i][1]);

    // Where each line ends on its box.
    lineEnds[calloutStart] = {dots[calloutStart].x, boxes[calloutStart].getBottom()};
    lineEnds[calloutBlankWhite] = {boxes[calloutBlankWhite].getX(), boxes[calloutBlankWhite].getCentreY()};
    lineEnds[calloutClose] = {boxes[calloutClose].getX(), dots[calloutClose].y};
    lineEnds[calloutBlankBlack] = {boxes[calloutBlankBlack].getX(), dots[calloutBlankBlack].y};
    lineEnds[calloutMute] = {boxes[calloutMute].getCentreX(), boxes[calloutMute].getY()};
    lineEnds[calloutCamera] = {dots[calloutCamera].x, boxes[calloutCamera].getY()};
    lineEnds[calloutPrevious] = {dots[calloutPrevious].x, boxes[calloutPrevious].getY()};
    lineEnds[calloutNext] = {boxes[calloutNext].getX(), dots[calloutNext].y};
}

void PresentInfoComp::paint (juce::Graphics& g)
{
    const auto bottom = AppColours::get (129);
    g.setGradientFill (juce::ColourGradient::vertical (bottom.brighter (0.1f), 0.0f, bottom, (float)getHeight()));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 12.0f);

    if (picture != nullptr)
        picture->drawWithin (g, pictureArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);

    g.setColour (AppColours::get (99));
    for (const auto& dot : dots)
        g.fillEllipse (juce::Rectangle<float> (16.0f, 16.0f).withCentre (dot));

    const juce::PathStrokeType straight (3.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    // Blank White and Mute are left out because their dots lie outside the span of their boxes;
    // they get bent lines below.
    for (int i : {calloutStart, calloutClose, calloutBlankBlack, calloutCamera, calloutPrevious, calloutNext})
    {
        juce::Path line;
        line.startNewSubPath (dots[(size_t)i]);
        line.lineTo (lineEnds[(size_t)i]);
        g.strokePath (line, straight);
    }

    const juce::PathStrokeType curved (3.0f, juce::PathStrokeType::curved);
    const auto& white = dots[calloutBlankWhite];
    g.strokePath (presentBentLine (white, {white.x, lineEnds[calloutBlankWhite].y}, lineEnds[calloutBlankWhite]), curved);
    const auto& mute = dots[calloutMute];
    g.strokePath (presentBentLine (mute, {lineEnds[calloutMute].x, mute.y}, lineEnds[calloutMute]), curved);

    // Boxes come last so that they cover the line ends. The texts are child components and are
    // painted after this, on top of the boxes.
    g.setColour (AppColours::get (1));
    for (const auto& box : boxes)
        g.fillRoundedRectangle (box, 5.0f);
}

PresentInfoPopup::PresentInfoPopup (Property_Base<bool>& mainViewAccessible, sigslot::signal<bool>& showInfo,
                                    TdSyncTypes::MiscSystem& miscSystem)
    : VeiledCardDialog (&mainViewAccessible)
    , showPresentationInfo (showInfo)
    , misc (miscSystem)
{
    auto comp = std::make_unique<PresentInfoComp> (showPresentationInfo, misc);
    // The pointer must be taken before the move, which leaves `comp` empty.
    card = comp.get();
    setCard (std::move (comp), {PresentInfoComp::width, PresentInfoComp::height});
}

PresentInfoPopup::~PresentInfoPopup()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
}
