/*
 * Shows the console's firmware version, serial number and mixer build on a card inside a veiled
 * dialog. The card holds its own four properties on the console tree, and valueChanged copies them
 * into the labels, once at construction and again whenever the listener reports a change. The
 * close button only emits false on the signal it was given, so hiding the dialog is left to
 * whoever handles that signal. The dialog creates the card and hands it to its base class.
 */
#include "ui/console/quelby/QuelbyInfoPop.h"

#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/common/CornerButtons.h"

QuelbyInfoComp::QuelbyInfoComp (sigslot::signal<bool>& showRequest, SyncTree& tree)
    : firmwareVersion (tree, {"SYSTEM"}, "systemFirmwareVersion", juce::String())
    , serialNumber (tree, {"SYSTEM"}, "systemSerialNumber", juce::String())
    , mixerVersion (tree, {"BUILD"}, "buildMixerVersion", juce::String())
    , mixerSha (tree, {"BUILD"}, "buildMixerModulesGitSha", juce::String())
{
    closeButton = std::make_unique<CloseWindowButton>();
    setOpaque (false);

    closeButton->setSize (34, 34);
    closeButton->onClick = [&showRequest]
    { showRequest (false); };
    closeButton->setDescription (juce::translate ("Close Device Info"));
    addAndMakeVisible (*closeButton);

    for (auto* label : {&title, &firmwareCaption, &serialCaption, &mixerCaption, &firmwareValue, &serialValue, &mixerValue})
    {
        label->setColour (juce::Label::textColourId, AppColours::get (64));
        label->setOpaque (false);
        label->setEditable (false);
        addAndMakeVisible (*label);
    }
    title.setFont (AppFonts::getFontWithPointHeight (21.0f, 1));
    title.setJustificationType (juce::Justification::centred);
    title.setText (juce::translate ("Device Information"), juce::dontSendNotification);

    const juce::String captionTexts[] = {juce::translate ("Firmware Version"), juce::translate ("Serial Number"), juce::translate ("Mixer Build")};
    // Captions and values share the row index, so both must follow the order of captionTexts:
    // firmware, serial, mixer.
    for (int row = 0; row < 3; ++row)
    {
        captions[(size_t)row]->setFont (AppFonts::getFontWithPointHeight (19.0f, 1));
        captions[(size_t)row]->setJustificationType (juce::Justification::centredRight);
        captions[(size_t)row]->setText (captionTexts[row] + ":", juce::dontSendNotification);
        values[(size_t)row]->setFont (AppFonts::getFontWithPointHeight (19.0f, 0));
        values[(size_t)row]->setJustificationType (juce::Justification::centredLeft);
    }

    for (auto* p : {&firmwareVersion, &serialNumber, &mixerVersion, &mixerSha})
        listener.listen (*p, *this);
    // Three calls fill all the labels, since the mixer branch reads the version and the hash
    // together.
    valueChanged (firmwareVersion);
    valueChanged (serialNumber);
    valueChanged (mixerVersion);
}

QuelbyInfoComp::~QuelbyInfoComp()
{
    // Stops callbacks before the labels and properties they use are destroyed.
    listener.clear();
}

void QuelbyInfoComp::valueChanged (SyncPropertyBase<juce::String>& property)
{
    // The property is recognised by its address. A change to either mixer property rewrites the
    // whole text, so version 1.2 with hash abc reads 1.2#abc.
    if (&property == &firmwareVersion)
        firmwareValue.setText (firmwareVersion.get(), juce::dontSendNotification);
    else if (&property == &serialNumber)
        serialValue.setText (serialNumber.get(), juce::dontSendNotification);
    else if (&property == &mixerVersion || &property == &mixerSha)
        mixerValue.setText (mixerVersion.get() + "#" + mixerSha.get(), juce::dontSendNotification);
}

void QuelbyInfoComp::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    closeButton->setBounds (10, 12, 34, 34);
    // The body keeps 27 px free below it and gives up height first on a short card. At a height of
    // 260 it is 173 high from y 60, and the title gets the 60 above; at 150 it shrinks to 123 and
    // the title has no height left.
    const int bodyHeight = juce::jmin (173, juce::jmax (0, h - 27));
    body = {(w - 451) / 2, h - 27 - bodyHeight, 451, bodyHeight};
    title.setBounds ((w - 210) / 2, 0, 210, juce::jmax (0, body.getY()));

    const auto rows = body.reduced (55, 41);
    const int rowHeight = rows.getHeight() / 3;
    for (int row = 0; row < 3; ++row)
    {
        const int y = rows.getY() + row * rowHeight;
        // The last row takes the rounding remainder: a full body leaves 91 px for rows, split into
        // 30, 30 and 31. The value column likewise gets 171 of 341 px against 170 for the caption.
        const int hh = row < 2 ? rowHeight : rows.getHeight() - 2 * rowHeight;
        const int captionWidth = (int)(rows.getWidth() * 0.5);
        captions[(size_t)row]->setBounds (rows.getX(), y, captionWidth, hh);
        values[(size_t)row]->setBounds (rows.getX() + captionWidth, y, rows.getWidth() - captionWidth, hh);
    }
}

void QuelbyInfoComp::paint (juce::Graphics& g)
{
    // The rounded card goes first, as the body is painted over it.
    g.setColour (AppColours::get (138));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 10.0f);
    g.setColour (AppColours::get (0));
    g.fillRect (body);
}

QuelbyInfoPop::QuelbyInfoPop (SyncTree& consoleTree, Property_Base<bool>& mainViewAccessible)
    : VeiledCardDialog (&mainViewAccessible)
    , tree (consoleTree)
{
    auto comp = std::make_unique<QuelbyInfoComp> (showRequest, tree);
    // The plain pointer is taken before the move, which leaves comp empty. It owns nothing;
    // ownership goes to setCard.
    card = comp.get();
    setCard (std::move (comp), {QuelbyInfoComp::width, QuelbyInfoComp::height});
}

QuelbyInfoPop::~QuelbyInfoPop()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
}
