#pragma once

// One file of the media library: its thumbnail or a kind icon, its name, a details line
// from the switcher's media metadata (bit depth and rate of a sound, size of a picture or
// video) and its extension. It offers a delete button while the pointer is over it (when
// the switcher's media may be changed) and starts the drag that media buttons and pads
// take. It never talks to the switcher: the panel sets its properties and listens to its
// two requests.
//
// Message thread only.

#include "ui/switcher/NameEditor.h"
#include "ui/switcher/panels/media/MediaLibraryPanel.h"

class MediaLibraryPanel::FileComponent : public juce::Component,
                                         public juce::DragAndDropContainer
{
public:
    FileComponent();
    ~FileComponent() override;

    /** Deletion is offered only while true. */
    Property_Base<bool> editable{false};
    /** The file shown. */
    Property_Base<ZantorSFTPClient::Item> item;
    /** The file's entry of the switcher's media metadata (an object), or void. */
    Property_Base<juce::var> metadata;

    /** The delete button was clicked. */
    sigslot::signal<> deleteRequested;
    /** The name editor's text changed (by the user or by `item`). */
    sigslot::signal<juce::String> renameRequested;

    /** Rebuilds icon, thumbnail, texts and name from `item` and `metadata`. */
    void update();
    /** Shows the delete button while editable and the pointer is over the item. */
    void updateDeleteButton();

    /** The text a drag of this item carries. */
    juce::String dragDescription() const;

    const juce::String& getDetailsText() const { return detailsText; }
    const juce::String& getExtensionText() const { return extensionText; }
    /** True while a kind icon (a sound's waveform) is shown. */
    bool hasKindIcon() const { return kindIcon != nullptr; }
    /** True while the picture-frame placeholder is shown. */
    bool hasPlaceholderIcon() const { return kindIcon == nullptr && placeholderIcon != nullptr; }
    juce::ImageComponent& getThumbnail() { return thumbnail; }
    NameEditor& getNameEditor() { return nameEditor; }
    juce::DrawableButton& getDeleteButton() { return deleteButton; }
    juce::DrawableButton& getRenameButton() { return renameButton; }

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    /** A double click on the name starts renaming while the file may be changed. */
    void mouseDoubleClick (const juce::MouseEvent& e) override;

private:
    bool pointerOver() const;

    juce::ImageComponent thumbnail;
    std::unique_ptr<juce::Drawable> kindIcon;
    std::unique_ptr<juce::Drawable> placeholderIcon;
    NameEditor nameEditor;
    juce::DrawableButton deleteButton{{}, juce::DrawableButton::ImageFitted};
    juce::DrawableButton renameButton{{}, juce::DrawableButton::ImageFitted};
    juce::String extensionText;
    juce::String detailsText;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FileComponent)
};
