#pragma once

// The draggable icon inside a source tile of the audio set-up page. A drag carries the
// source's key text ("COMBO1" .. "VirtualB") to the channel strips. The linked-pair
// variant shows both connectors with an unlink button between them. Message thread only.

#include "ui/console/home/AudioSetupTypes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class SourceDragContainer : public juce::Component, public juce::DragAndDropContainer
{
public:
    /** A container for `source` (0 to 15); the owner picks the icon with updateSourceIcon. */
    SourceDragContainer (int source, Property_Base<int>& colourPopupChannel);
    ~SourceDragContainer() override;

    /** Picks the source's icon and box, sets the key text and the description; no layout. */
    virtual void updateSourceIcon();

    const juce::String& getKeyText() const noexcept { return keyText; }
    int getSource() const noexcept { return source; }
    bool hasIcon() const noexcept { return icon != nullptr; }
    juce::Rectangle<int> getIconBounds() const noexcept { return iconBounds; }

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

protected:
    juce::String keyText;
    const int source;
    Property_Base<int>& colourPopupChannel;
    std::unique_ptr<juce::Drawable> icon;
    juce::Rectangle<int> iconBounds;
};

class SourceDragContainerHalvex final : public SourceDragContainer
{
public:
    SourceDragContainerHalvex (int source, Property_Base<int>& colourPopupChannel);
    /** COMBO3 shows connector "3". */
    void updateSourceIcon() override;
};

class SourceDragContainerBrisko final : public SourceDragContainer
{
public:
    SourceDragContainerBrisko (int source, Property_Base<int>& colourPopupChannel);
    /** COMBO3 shows the white headset. */
    void updateSourceIcon() override;
};

/** Returns the text of the unlink confirmation for a pair source (4 to 6). */
juce::String makeUnlinkReassignMessage (int source);

class LinkedSourceDragContainer final : public SourceDragContainer, private juce::Button::Listener
{
public:
    /** The chain button between the two connectors. */
    class UnlinkButton final : public juce::Button
    {
    public:
        UnlinkButton();
        void resized() override;
        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
        juce::Rectangle<int> getIconBounds() const noexcept { return iconBounds; }

    private:
        std::unique_ptr<juce::Drawable> icon;
        juce::Rectangle<int> iconBounds;
    };

    /** The pair `source` (4 to 6) over the page's modes, records and request signal. */
    LinkedSourceDragContainer (int source, Property_Base<LinkModes>& linkModes, ChannelRecords& channels,
                               Property_Base<int>& colourPopupChannel, sigslot::signal<ReassignDialogVals>& reassignRequest);
    ~LinkedSourceDragContainer() override;

    void updateSourceIcon() override;
    void resized() override;
    void paint (juce::Graphics& g) override;

    UnlinkButton& getUnlinkButton() noexcept { return unlinkButton; }
    juce::Rectangle<int> getLeftBounds() const noexcept { return leftBounds; }
    juce::Rectangle<int> getRightBounds() const noexcept { return rightBounds; }

private:
    void buttonClicked (juce::Button* button) override;

    ChannelRecords& channels;
    Property_Base<LinkModes>& linkModes;
    sigslot::signal<ReassignDialogVals>& reassignRequest;
    std::unique_ptr<juce::Drawable> leftIcon, rightIcon;
    juce::Rectangle<int> leftBounds, middleBounds, rightBounds;
    UnlinkButton unlinkButton;
    const int pairIndex;
};
