/*
 * Tests the filter toggles and the media item on their own, with no switcher or file store.
 * Toggles are driven through clicks and through the selection property they share, and either way
 * their lit state has to agree with that property. Items are fed an entry and metadata and then
 * asked what they show. The hover and drag tests put the item in a headless window and send it
 * pointer positions, in an order where each step relies on where the pointer was before.
 */
#include "support/HeadlessWindow.h"
#include "support/MessageLoop.h"

#include "ui/switcher/ZantorMediaDrag.h"
#include "ui/switcher/panels/media/ExtensionToggle.h"
#include "ui/switcher/panels/media/MediaFileItem.h"

#include <gtest/gtest.h>

namespace
{
using Selection = std::vector<juce::String>;

// Three toggles over one selection, so that a click on one can be checked for its effect on the
// others. The selection is declared first because the toggles are built on it and have to be
// destroyed before it.
struct FilterToggles
{
    Property_Base<Selection> selection;
    MediaLibraryPanel::ExtensionToggle videos{"VIDEOS", selection, zantorVideoExtensions()};
    MediaLibraryPanel::ExtensionToggle graphics{"GRAPHICS", selection, zantorGraphicsExtensions()};
    MediaLibraryPanel::ExtensionToggle sounds{"SOUNDS", selection, zantorSoundExtensions()};

    // In the order videos, graphics, sounds: {false, true, false} means that only GRAPHICS is lit.
    std::vector<bool> lit() const { return {videos.getToggleState(), graphics.getToggleState(), sounds.getToggleState()}; }
};

std::shared_ptr<juce::Image> makeThumbnail()
{
    auto image = std::make_shared<juce::Image> (juce::Image::RGB, 16, 9, true);
    image->clear (image->getBounds(), juce::Colours::orange);
    return image;
}

// The returned var shares ownership of the object by reference count, so the plain new needs no
// delete.
juce::var makeMetadata (std::initializer_list<std::pair<const char*, juce::var>> properties)
{
    auto* object = new juce::DynamicObject();
    for (const auto& [name, value] : properties)
        object->setProperty (name, value);
    return juce::var (object);
}
} // namespace

TEST (MediaExtensionToggle, ClicksAddAndRemoveExactlyTheirOwnExtensions)
{
    FilterToggles t;
    EXPECT_EQ (t.lit(), (std::vector<bool>{false, false, false}));

    t.graphics.triggerClick();
    // The click is posted as a message; without this the selection would still be unchanged at the
    // next line.
    testing_support::deliverPostedMessages();
    EXPECT_EQ (t.selection.get(), (Selection{".png", ".jpg", ".jpeg"}));
    EXPECT_EQ (t.lit(), (std::vector<bool>{false, true, false}));

    // A second toggle adds its extensions at the end and leaves those already there alone.
    t.sounds.triggerClick();
    testing_support::deliverPostedMessages();
    EXPECT_EQ (t.selection.get(), (Selection{".png", ".jpg", ".jpeg", ".wav"}));

    // Entries set from elsewhere keep their order when a toggle takes its own out.
    t.selection.set ({".gif", ".png", ".wav", ".jpeg"});
    // GRAPHICS takes out .png and .jpeg, and .gif and .wav stay. No toggle here owns .gif, so
    // nothing but the code that set it would remove it.
    t.graphics.triggerClick();
    testing_support::deliverPostedMessages();
    EXPECT_EQ (t.selection.get(), (Selection{".gif", ".wav"}));
    EXPECT_EQ (t.lit(), (std::vector<bool>{false, false, true}));
}

TEST (MediaExtensionToggle, TheLitStateFollowsTheSelectionOnly)
{
    FilterToggles t;
    // One of a toggle's extensions is enough to light it. The click that follows therefore takes
    // .jpg out instead of adding the missing .png and .jpeg.
    t.selection.set ({".jpg"});
    EXPECT_EQ (t.lit(), (std::vector<bool>{false, true, false}));
    t.graphics.triggerClick();
    testing_support::deliverPostedMessages();
    EXPECT_TRUE (t.selection.get().empty());
    EXPECT_FALSE (t.graphics.getToggleState());

    // The filters compare their own lower-case lists exactly.
    t.selection.set ({".JPG", ".Mp4"});
    EXPECT_EQ (t.lit(), (std::vector<bool>{false, false, false}));

    // A toggle built over a selection already made starts lit.
    MediaLibraryPanel::ExtensionToggle late ("SOUNDS", t.selection, zantorSoundExtensions());
    t.selection.set ({".wav"});
    EXPECT_TRUE (late.getToggleState());
}

TEST (MediaExtensionToggle, LitFillsTheBodyAndDarkDrawsAnOutline)
{
    FilterToggles t;
    t.videos.setSize (60, 23);
    const auto dark = t.videos.createComponentSnapshot (t.videos.getLocalBounds(), true, 1.0f);
    t.selection.set ({".mp4"});
    const auto lit = t.videos.createComponentSnapshot (t.videos.getLocalBounds(), true, 1.0f);
    EXPECT_EQ (lit.getPixelAt (6, 4), juce::Colour (0xff2f6fd0));
    // Nothing is painted inside a dark toggle, so this pixel of the snapshot stays fully
    // transparent. The outline is sampled at the middle of the top edge, x = 30 of 60.
    EXPECT_EQ (dark.getPixelAt (6, 4).getAlpha(), 0);
    EXPECT_EQ (dark.getPixelAt (30, 0), juce::Colour (0xff2c2c2c));
}

//==============================================================================
TEST (MediaFileItem, ShowsKindDetailsAndExtensionByItsEntry)
{
    struct Case
    {
        const char* label;
        ZantorSFTPClient::Item entry;
        juce::var metadata;
        // Exactly one of the three is true in each case: sounds have the kind icon, while pictures
        // and videos have the thumbnail or, lacking one, the placeholder.
        bool kindIcon, placeholder, thumbnail;
        const char* details;
        const char* extension;
    };
    const auto thumb = makeThumbnail();
    // Sample rates are shown in kHz with one decimal, so 48000 gives 48.0kHz and 44100.0 gives
    // 44.1kHz, given as a whole number or not. The extension loses its dot and keeps its case.
    // Metadata that is incomplete, of the wrong type or no object at all leaves the details empty.
    const Case cases[] = {
        {"a sound without metadata", {"voice", ".wav", nullptr}, {}, true, false, false, "", "wav"},
        {"a sound in capitals", {"VOICE", ".WAV", nullptr}, makeMetadata ({{"bitspersample", 24}, {"samplerate", 48000}}), true, false, false, "24-bit 48.0kHz", "WAV"},
        {"a sound at 44.1 kHz", {"old", ".wav", nullptr}, makeMetadata ({{"bitspersample", 16}, {"samplerate", 44100.0}}), true, false, false, "16-bit 44.1kHz", "wav"},
        {"a picture without thumbnail", {"logo", ".png", nullptr}, {}, false, true, false, "", "png"},
        {"a picture with thumbnail and size", {"logo", ".JPEG", thumb}, makeMetadata ({{"width", 1280}, {"height", 720}}), false, false, true, "1280x720", "JPEG"},
        {"a video with only a width", {"clip", ".mp4", nullptr}, makeMetadata ({{"width", 1920}}), false, true, false, "", "mp4"},
        {"a video with sizes of the wrong type", {"clip", ".mp4", nullptr}, makeMetadata ({{"width", "wide"}, {"height", 1080}}), false, true, false, "", "mp4"},
        {"a sound whose metadata is no object", {"voice", ".wav", nullptr}, juce::var ("24-bit"), true, false, false, "", "wav"},
    };
    for (const auto& c : cases)
    {
        // A new item for each case, because the details line can outlive a change of metadata and
        // would carry over into the next case.
        MediaLibraryPanel::FileComponent item;
        item.setSize (212, 58);
        item.item.set (c.entry);
        item.metadata.set (c.metadata);
        EXPECT_EQ (item.hasKindIcon(), c.kindIcon) << c.label;
        EXPECT_EQ (item.hasPlaceholderIcon(), c.placeholder) << c.label;
        EXPECT_EQ (item.getThumbnail().isVisible(), c.thumbnail) << c.label;
        EXPECT_EQ (item.getDetailsText(), c.details) << c.label;
        EXPECT_EQ (item.getExtensionText(), c.extension) << c.label;
        EXPECT_EQ (item.getNameEditor().name.get(), c.entry.name) << c.label;
    }
}

TEST (MediaFileItem, MetadataWithoutBothSizesKeepsTheDetailsLine)
{
    MediaLibraryPanel::FileComponent item;
    item.item.set ({"clip", ".mp4", nullptr});
    item.metadata.set (makeMetadata ({{"width", 1920}, {"height", 1080}}));
    EXPECT_EQ (item.getDetailsText(), "1920x1080");
    // Half a size is ignored as a whole: the line is neither cleared nor mixed into 1280x1080.
    item.metadata.set (makeMetadata ({{"width", 1280}}));
    EXPECT_EQ (item.getDetailsText(), "1920x1080");
}

TEST (MediaFileItem, HostileNamesAreShownAsTheyStand)
{
    // A dot name, 400 characters, a control character with a tab, and a path with slashes.
    const juce::String names[] = {"..", juce::String::repeatedString ("long name ", 40), juce::String ("a") + juce::String::charToString (1) + "b\tc",
                                  "../../etc/passwd"};
    for (const auto& name : names)
    {
        MediaLibraryPanel::FileComponent item;
        item.setSize (212, 58);
        item.item.set ({name, ".png", nullptr});
        EXPECT_EQ (item.getNameEditor().getLabel().getText(), name);
        // The description is prefix, name and extension joined without escaping, so the name ".."
        // gives "ZANTORMEDIA#...png".
        EXPECT_EQ (item.dragDescription(), "ZANTORMEDIA#" + name + ".png");
        // Painting a name of any length or content must not fail.
        EXPECT_TRUE (item.createComponentSnapshot (item.getLocalBounds(), true, 1.0f).isValid());
    }
}

TEST (MediaFileItem, TheNameAndTheDeleteButtonSitInTheirBoxes)
{
    MediaLibraryPanel::FileComponent item;
    item.setSize (212, 58);
    // In an item of 212 by 58 the name ends 3 pixels from the right edge (107 + 102 = 209), the
    // delete button 5 from the right and the bottom (207 and 53), and the thumbnail 4 from the
    // bottom (54).
    EXPECT_EQ (item.getNameEditor().getBounds(), juce::Rectangle<int> (107, 3, 102, 15));
    EXPECT_EQ (item.getDeleteButton().getBounds(), juce::Rectangle<int> (192, 38, 15, 15));
    EXPECT_EQ (item.getThumbnail().getBounds(), juce::Rectangle<int> (4, 4, 92, 50));
}

TEST (MediaFileItem, TheDeleteButtonShowsUnderThePointerOnlyWhileEditable)
{
    testing_support::HeadlessWindow window;
    MediaLibraryPanel::FileComponent item;
    window.setBounds (0, 0, 400, 200);
    window.addAndMakeVisible (item);
    item.setBounds (10, 10, 212, 58);
    item.item.set ({"clip", ".mp4", nullptr});
    window.setVisible (true);
    window.addToDesktop (0);

    int deletes = 0;
    sigslot::scoped_connection c = item.deleteRequested.connect ([&]
                                                                 { ++deletes; });
    // The item covers x 10 to 222 and y 10 to 68 of the window. Starting outside at (300, 150)
    // makes the move to (50, 30) an entry into it.
    window.sendMouse ({300, 150}, false);
    window.sendMouse ({50, 30}, false);
    EXPECT_FALSE (item.getDeleteButton().isVisible()) << "not editable";

    // No pointer event comes between this and the check: the change of the property alone has to
    // bring up the button.
    item.editable.set (true);
    EXPECT_TRUE (item.getDeleteButton().isVisible()) << "editable while the pointer is over the item";
    window.sendMouse ({300, 150}, false);
    EXPECT_FALSE (item.getDeleteButton().isVisible());
    // Over the name (a child) counts as over the item.
    window.sendMouse ({150, 18}, false);
    EXPECT_TRUE (item.getDeleteButton().isVisible());
    EXPECT_FALSE (item.getRenameButton().isVisible());

    item.getDeleteButton().triggerClick();
    testing_support::deliverPostedMessages();
    EXPECT_EQ (deletes, 1);
    window.removeFromDesktop();
}

TEST (MediaFileItem, ADragCarriesTheFileAndStartsOnce)
{
    // The item is its own drag container, so overriding the container's callback counts the drags
    // that really start.
    struct CountingItem : MediaLibraryPanel::FileComponent
    {
        int starts = 0;
        void dragOperationStarted (const juce::DragAndDropTarget::SourceDetails&) override { ++starts; }
    };
    testing_support::HeadlessWindow window;
    CountingItem item;
    window.setBounds (0, 0, 400, 200);
    window.addAndMakeVisible (item);
    item.setBounds (10, 10, 212, 58);
    item.item.set ({"clip", ".MP4", nullptr});
    item.editable.set (true);
    window.setVisible (true);
    window.addToDesktop (0);

    // The flag says whether the button is down: hover, press, then a move of 10 right and 4 down
    // with the button held, which starts the drag.
    window.sendMouse ({50, 30}, false);
    window.sendMouse ({50, 30}, true);
    window.sendMouse ({60, 34}, true);
    ASSERT_TRUE (item.isDragAndDropActive());
    EXPECT_EQ (item.getCurrentDragDescription().toString(), "ZANTORMEDIA#clip.MP4");
    // The capital .MP4 matches the lower-case video list, so the drop check ignores case, unlike
    // the filter toggles.
    EXPECT_TRUE (isZantorMediaDrop (item.getCurrentDragDescription(), zantorVideoExtensions()));
    // The snapshot hid the button; it is back while the pointer stays over the item.
    EXPECT_TRUE (item.getDeleteButton().isVisible());

    // Further moves with the button held reach the item while the drag runs, and none of them may
    // start another one.
    window.sendMouse ({70, 38}, true);
    window.sendMouse ({80, 40}, true);
    EXPECT_EQ (item.starts, 1) << "a second drag started while one ran";
    // The release ends the drag (its image goes with it) before the item does.
    window.sendMouse ({70, 38}, false);
    EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !item.isDragAndDropActive(); },
                                                       3000));
    window.removeFromDesktop();
}
