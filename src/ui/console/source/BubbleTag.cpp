/*
 * Draws a fixed text, with or without a mark above it, inside a JUCE speech bubble. The label is
 * never added as a child: it holds the text and font for measuring and is rendered once into an
 * image. Placing the bubble asks getContentSize for the room needed, resized works out both
 * rectangles from the same figures, and paintContent only draws.
 */
#include "ui/console/source/BubbleTag.h"

#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"

#include <cmath>
#include <cstring>

namespace
{
// The brand mark: a word-mark of seven blocks, every shape filled in the brand's green.
const char* const sonvarMarkSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 61 8"><path d="M0 0 H7 V2 H2 V3 H7 V8 H0 V6 H5 V5 H0 Z" fill="#C0D42F"/><path d="M9 0 H16 V8 H9 Z M11 2 V6 H14 V2 Z" fill="#C0D42F" fill-rule="evenodd"/><path d="M18 0 H20 L24 5 V0 H26 V8 H24 L20 3 V8 H18 Z" fill="#C0D42F"/><path d="M28 0 H30 L32 5.5 L34 0 H36 L33 8 H31 Z" fill="#C0D42F"/><path d="M37 8 L40 0 H42 L45 8 H43 L42.3 6 H39.7 L39 8 Z M40.4 4 H41.6 L41 2.3 Z" fill="#C0D42F" fill-rule="evenodd"/><path d="M47 0 H54 V5 H52.5 L54.5 8 H52 L50 5 H49 V8 H47 Z M49 2 V3 H52 V2 Z" fill="#C0D42F" fill-rule="evenodd"/><path d="M56 6 H61 V8 H56 Z" fill="#C0D42F"/></svg>)svg";

juce::Font bubbleFont()
{
    return AppFonts::getFont (1.0f, 0).withPointHeight (14.0f);
}
} // namespace

BubbleTag::BubbleTag (const juce::String& text, bool withLogoIn)
    : withLogo (withLogoIn)
{
    label.setText (juce::translate (text), juce::dontSendNotification);
    label.setOpaque (false);
    label.setEditable (false, false, false);
    label.setWantsKeyboardFocus (false);
    label.setColour (juce::Label::textColourId, AppColours::get (64));
    label.setJustificationType (juce::Justification::centred);
    label.setFont (bubbleFont());

    const auto font = label.getFont();
    // The snapshot takes the label's bounds, so the size must be set first. Later changes to the
    // label's text or colours would not reach the image.
    label.setSize ((int)std::ceil (font.getStringWidthFloat (label.getText())), (int)(font.getHeight() + 2.0f));
    textImage = label.createComponentSnapshot (label.getLocalBounds(), true, 1.0f);

    if (withLogo)
        logo = juce::Drawable::createFromImageData (sonvarMarkSvg, std::strlen (sonvarMarkSvg));
}

BubbleTag::~BubbleTag() = default;

// Gives at least 77 by 30, and at least 12 and 10 pixels more than the text: a text 50 wide gives
// 77, one 70 wide gives 82. The mark adds 7 to the height before that.
void BubbleTag::getContentSize (int& width, int& height)
{
    const auto font = label.getFont();
    const auto tw = (int)std::ceil (font.getStringWidthFloat (label.getText()));
    const auto th = (int)font.getHeight() + 2 + (withLogo ? 7 : 0);
    width = tw + juce::jmax (77 - tw, 12);
    height = th + juce::jmax (30 - th, 10);
}

void BubbleTag::resized()
{
    juce::BubbleComponent::resized();

    int width = 0, height = 0;
    getContentSize (width, height);
    auto area = juce::Rectangle<int> (width, height);

    if (withLogo)
    {
        // The mark is centred in the upper half. Taking up to 6 pixels off the bottom lifts the
        // text by 3: at height 35 the text's centre is y 23, not 26.
        const auto strip = area.removeFromTop (height / 2);
        logoBounds = {width / 2 - 30, strip.getHeight() / 2 - 3, 61, 7};
        area.removeFromBottom (juce::jmin (6, area.getHeight()));
    }

    textBounds = label.getLocalBounds().withCentre (area.getCentre());
}

void BubbleTag::paintContent (juce::Graphics& g, int, int)
{
    if (logo != nullptr)
        logo->drawWithin (g, logoBounds.toFloat(), juce::RectanglePlacement::centred, 1.0f);

    // drawImage uses the context's current opacity, so it is set to full first.
    g.setOpacity (1.0f);
    g.drawImage (textImage, textBounds.toFloat());
}
