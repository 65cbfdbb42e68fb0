/*
 * Two properties steer this panel: `active` and `deviceUID` decide through deviceBinding which
 * switcher it follows, and deviceChanged then swaps its connections over to that switcher's file
 * client and info record. A new listing or new metadata runs through refreshListing, which makes
 * and drops items, then applyFilter, which sets their visibility, then resized and layoutItems,
 * which stack the visible ones. In the other direction, imports, deletions and renames are queued
 * at the client under a QueuedBy naming this panel, and the task signals are matched against that
 * owner before they reach the transfer overlay. Answers that come later carry the key they were
 * started with, because the panel may follow another switcher by then.
 */
#include "ui/switcher/panels/media/MediaLibraryPanel.h"

#include "core/Session.h"
#include "switcher/ZantorInfo.h"
#include "ui/common/DirectoryChooser.h"
#include "ui/switcher/ZantorConfirmationGuard.h"
#include "ui/switcher/ZantorDialogues.h"
#include "ui/switcher/ZantorLookAndFeel.h"
#include "ui/switcher/ZantorMediaDrag.h"
#include "ui/switcher/ZantorOverlays.h"
#include "ui/switcher/ZantorTitleBarIcons.h"
#include "ui/switcher/panels/media/CardUsageBar.h"
#include "ui/switcher/panels/media/ExtensionToggle.h"
#include "ui/switcher/panels/media/MediaFileItem.h"

#include <algorithm>

namespace
{
// A picture held in the program, drawn for it.
constexpr const char* mediaLibraryClapperSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="26" height="17" viewBox="0 0 26 17">
<path d="M0 5H26V17H0ZM0 0.5L24.5 0L25 3.5L0.5 4ZM4 0.4L7 3.9H9.5L6.5 0.35ZM11 0.3L14 3.8H16.5L13.5 0.25ZM18 0.2L21 3.7H23.5L20.5 0.15Z" fill="#000000"/>
</svg>)";

constexpr const char* mediaSettingKey = "lastZantorMediaPath";

// Compares whole extensions with their dot, so ".WAV" matches ".wav" but "wav" does not. An empty
// extension matches nothing, which keeps files without one out of both the list and the import.
bool containsIgnoringCase (const std::vector<juce::String>& list, const juce::String& extension)
{
    return extension.isNotEmpty() && std::any_of (list.begin(), list.end(), [&] (const juce::String& entry)
                                                  { return entry.equalsIgnoreCase (extension); });
}

// The text is translated before it is put in capitals, so the lookup uses the key exactly as
// written. All three toggles are given the same selection property, the panel's extensionFilter.
std::unique_ptr<MediaLibraryPanel::ExtensionToggle> makeMediaToggle (const char* text, Property_Base<std::vector<juce::String>>& selection,
                                                                     const std::vector<juce::String>& kinds)
{
    return std::make_unique<MediaLibraryPanel::ExtensionToggle> (juce::translate (text).toUpperCase(), selection, kinds);
}
} // namespace

// Built on the first call and shared afterwards, in the order videos, graphics, sounds. It limits
// what is listed; what may be imported is acceptedExtensions, which depends on the client.
const std::vector<juce::String>& MediaLibraryPanel::knownExtensions()
{
    static const std::vector<juce::String> list = []
    {
        std::vector<juce::String> all;
        for (const auto* kinds : {&zantorVideoExtensions(), &zantorGraphicsExtensions(), &zantorSoundExtensions()})
            all.insert (all.end(), kinds->begin(), kinds->end());
        return all;
    }();
    return list;
}

// lastIndexOfChar gives -1 for a missing character, so a name without separators is returned whole
// from index 0. For "show/a.mp4" the cut is 4 and the result "a.mp4"; a path ending in a separator
// gives an empty name.
juce::String MediaLibraryPanel::transferTitleName (const juce::String& path)
{
    const int cut = std::max (path.lastIndexOfChar ('/'), path.lastIndexOfChar ('\\'));
    return path.substring (cut + 1);
}

// Builds the children first and connects the panel's own properties last, so no handler can meet a
// child that does not exist yet. The panel starts hidden and follows no switcher until `active`
// turns true.
MediaLibraryPanel::MediaLibraryPanel (Session& s, Property_Base<UID>& windowKey, ZantorDialogues& d, juce::PropertySet& store,
                                      DirectoryChooser& fileChooser)
    : session (s)
    , dialogues (d)
    , settingsStore (store)
    , chooser (fileChooser)
{
    headerIcon = ZantorTitleBarIcons::fromSvgText (mediaLibraryClapperSvg);
    // The icon may be null when its text gives no drawable; paint makes the same test and then
    // draws the title alone.
    if (headerIcon != nullptr)
        headerIcon->replaceColour (juce::Colours::black, juce::Colour (0xffb7b7b7));
    cardBar = std::make_unique<uSDComponent> (session, windowKey);
    videosToggle = makeMediaToggle ("VIDEOS", extensionFilter, zantorVideoExtensions());
    graphicsToggle = makeMediaToggle ("GRAPHICS", extensionFilter, zantorGraphicsExtensions());
    soundsToggle = makeMediaToggle ("SOUNDS", extensionFilter, zantorSoundExtensions());

    addAndMakeVisible (*cardBar);
    addAndMakeVisible (*videosToggle);
    addAndMakeVisible (*graphicsToggle);
    addAndMakeVisible (*soundsToggle);
    // The false keeps ownership here: `content` is a member, and the viewport must not delete it.
    viewport.setViewedComponent (&content, false);
    viewport.setScrollBarThickness (5);
    addAndMakeVisible (viewport);

    addMediaButton.setButtonText (juce::translate ("ADD MEDIA"));
    addMediaButton.getProperties().set (zantorFontSizeKey, 14.0);
    addMediaButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff2c2c2c));
    addMediaButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff2c2c2c));
    addMediaButton.onClick = [this]
    { chooseFilesToImport(); };
    addAndMakeVisible (addMediaButton);

    spinner = std::make_unique<ProgressSpinner> (juce::Colour (0xff0645bf), juce::Colour (0x00000000), 0.15f);
    transferOverlay = std::make_unique<ZANTORProgressOverlay>();
    // Added without being shown, and after the other children, so they lie in front of the list
    // and the button once visible.
    addChildComponent (*spinner);
    addChildComponent (*transferOverlay);

    // While the panel is inactive the guard is told the empty key, whatever `deviceUID` still
    // holds.
    confirmation = std::make_unique<ZantorConfirmationGuard> (*this, session, [this]
                                                              { return active.get() ? deviceUID.get() : emptySessionKey; });

    ownConnections.emplace_back (active.changed.connect ([this] (bool on)
                                                         { setActive (on); }));
    ownConnections.emplace_back (extensionFilter.changed.connect ([this] (const std::vector<juce::String>& selection)
                                                                  { applyFilter (selection); }));
    setVisible (false);
}

// Following stops and the client's connections go before any item is destroyed, so no signal can
// call into a half-dismantled panel. deviceChanged touches the overlay, so it has to run here,
// while the members still exist.
MediaLibraryPanel::~MediaLibraryPanel()
{
    deviceBinding.stopFollowing();
    deviceChanged (emptySessionKey);
    setVisible (false);
    ownConnections.clear();
    for (auto& [name, item] : items)
        content.removeChildComponent (item.get());
    items.clear();
}

//==============================================================================
void MediaLibraryPanel::setActive (bool on)
{
    // deviceChanged is the handler for the followed key; emptySessionKey stands for no switcher,
    // which deviceChanged answers by dropping its connections and accepting no files.
    deviceBinding.followKeyWhile (on, deviceUID, emptySessionKey, [this] (UID uid)
                                  { deviceChanged (uid); });
    setVisible (on);
}

// Clears what belonged to the previous switcher before looking at the new key, so the empty key
// ends with no connections and no accepted extensions. Items are not touched directly: the
// refreshListing below drops those the new client does not list.
void MediaLibraryPanel::deviceChanged (UID key)
{
    transferOverlay->active.set (false);
    deviceBinding.clear();
    acceptedExtensions.clear();
    if (key == emptySessionKey)
        return;

    // Accepted are videos, graphics and whatever sound formats this client's audio formats can
    // name, which may be more than the list shows. Several formats can share an extension, so each
    // is checked before it is added.
    auto& client = session.findZantorSFTPClient (key);
    acceptedExtensions = zantorVideoExtensions();
    acceptedExtensions.insert (acceptedExtensions.end(), zantorGraphicsExtensions().begin(), zantorGraphicsExtensions().end());
    const auto& formats = client.getAudioFormats();
    for (int i = 0; i < formats.getNumKnownFormats(); ++i)
        for (const auto& extension : formats.getKnownFormat (i)->getFileExtensions())
            if (!containsIgnoringCase (acceptedExtensions, extension))
                acceptedExtensions.push_back (extension);

    // Every connection made through deviceBinding ends with its clear() at the next change of
    // switcher, so handlers of an earlier client do not pile up.
    deviceBinding.connect (client.itemsChanged, [this]
                           { refreshListing(); });
    deviceBinding.connect (client.loading.changed, [this] (bool on)
                           { setSpinnerActive (on); });
    deviceBinding.connect (client.validationFailed, [this] (const juce::String& text)
                           { showError (text); });
    // A refused connection (a changed host key, a damaged known-hosts file) is told when it
    // arises, with what to do, and again each time the library is opened while it holds:
    // the list stays empty until it is mended.
    deviceBinding.connect (client.connectionProblem.changed, [this] (const juce::String& text)
                           {
                               if (text.isNotEmpty())
                                   showError (text); });
    // Only this panel's own transfers show here: a logo fetch or an import is another's.
    deviceBinding.connect (client.taskStarted, [this] (const ZantorSFTPClient::Task& task)
                           { if (task.owner == this) transferStarted (task); });
    deviceBinding.connect (client.taskSucceeded, [this] (const ZantorSFTPClient::Task& task)
                           { if (task.owner == this) transferEnded (task); });
    deviceBinding.connect (client.taskFailed, [this] (const ZantorSFTPClient::Task& task)
                           { if (task.owner == this) transferFailed (task); });
    // The value comes without a task, so there is no owner to compare. transferProgress only sets
    // the overlay's number and does not bring the overlay up.
    deviceBinding.connect (client.progress.changed, [this] (float value)
                           { transferProgress (value); });
    auto& info = session.getZantorInfo (key);
    deviceBinding.connect (info.mediaPathValid.changed, [this] (bool on)
                           { setMediaEditable (on); });
    deviceBinding.connect (info.mediaMeta.changed, [this] (const auto&)
                           { refreshListing(); });

    // The signals above report changes only, so the present values are fetched once by hand.
    // Editability comes before the listing because new items copy `mediaEditable` when they are
    // made.
    setMediaEditable (info.mediaPathValid.get());
    refreshListing();
    setSpinnerActive (client.loading.get());
    if (const auto problem = client.connectionProblem.get(); problem.isNotEmpty())
        showError (problem);
}

// Brings `items`, keyed by full name, in line with the client's listing in two passes: first drop
// what no longer matches, then add what is missing. An unchanged entry keeps its component and
// with it the component's state.
void MediaLibraryPanel::refreshListing()
{
    const auto key = deviceUID.get();
    if (key == emptySessionKey)
        return;
    auto& info = session.getZantorInfo (key);
    auto& client = session.findZantorSFTPClient (key);
    // Remembered because laying out resizes the content, which can move the view; it is put back
    // at the end.
    const int viewY = viewport.getViewPositionY();
    const auto& listing = client.items;

    // An item whose entry changed (its thumbnail arrived) goes, and is made anew below.
    std::vector<juce::String> gone;
    // The whole entry is compared, not just its name, so a changed entry counts as gone although
    // its file is still there. The names are collected first, since erasing inside this loop would
    // invalidate its iterator.
    for (const auto& [name, component] : items)
        if (std::find (listing.begin(), listing.end(), component->item.get()) == listing.end())
            gone.push_back (name);
    for (const auto& name : gone)
    {
        content.removeChildComponent (items[name].get());
        items.erase (name);
    }

    const auto metadata = info.mediaMeta.get();
    for (const auto& entry : listing)
    {
        if (!containsIgnoringCase (knownExtensions(), entry.extension))
            continue;
        const auto fullName = entry.name + entry.extension;
        // The subscript creates an empty slot for an unknown name, so a null slot marks an item
        // still to be made. The extension test has to come before it, or unlisted kinds would
        // leave null entries in the map that later loops would dereference.
        auto& slot = items[fullName];
        if (slot == nullptr)
        {
            slot = std::make_unique<FileComponent>();
            slot->editable.set (mediaEditable);
            // Both handlers hold a copy of the entry, as the listing may be replaced before they
            // fire. The copy does not go stale, because an item whose entry changes is dropped
            // above and made anew with new handlers.
            slot->deleteRequested.connect ([this, entry]
                                           { confirmDelete (entry); });
            slot->renameRequested.connect ([this, entry] (const juce::String& newName)
                                           { renameFile (entry, newName); });
            content.addAndMakeVisible (*slot);
        }
        slot->item.set (entry);
        // An item without metadata keeps what it had. Metadata that arrives later gets here
        // because mediaMeta's change also runs this method.
        if (auto found = metadata.find (fullName); found != metadata.end())
            slot->metadata.set (found->second);
    }

    applyFilter (extensionFilter.get());
    // Comes after applyFilter, since the content needs its new height first; the viewport limits
    // the position if the list has become too short for it.
    viewport.setViewPosition (0, viewY);
}

// Taken by value so that an empty selection can be replaced by every known extension. Filtered
// items are only hidden: they stay in the map and return without being rebuilt.
void MediaLibraryPanel::applyFilter (std::vector<juce::String> selection)
{
    if (selection.empty())
        selection = knownExtensions();
    for (auto& [name, component] : items)
        component->setVisible (containsIgnoringCase (selection, component->item.get().extension));
    // Hidden items take no room, so a new layout is needed: with the middle one of three hidden,
    // the others sit at 0 and 65.
    resized();
}

// The flag is kept as well as passed on, because items made later by refreshListing read it.
// Without a valid media path the toggles and ADD MEDIA disappear, while the list stays.
void MediaLibraryPanel::setMediaEditable (bool on)
{
    mediaEditable = on;
    for (auto& [name, component] : items)
        component->editable.set (on);
    // The casts give the braced list a single element type; the toggles and the button are
    // pointers to different classes.
    for (juce::Component* c : {(juce::Component*)videosToggle.get(), (juce::Component*)graphicsToggle.get(), (juce::Component*)soundsToggle.get(),
                               (juce::Component*)&addMediaButton})
        c->setVisible (on);
}

void MediaLibraryPanel::setSpinnerActive (bool on)
{
    spinner->spinning.set (on);
}

// The overlay goes before the dialogue is asked for. If more of the panel's tasks are queued, the
// next transferStarted brings it back.
void MediaLibraryPanel::showError (const juce::String& text)
{
    transferOverlay->active.set (false);
    dialogues.showDialogue (text, {}, juce::translate ("CLOSE").toUpperCase(), {}, {}, juce::Colour (0xff1fef81), juce::Colour (0xffff0055));
}

//==============================================================================
void MediaLibraryPanel::transferStarted (const ZantorSFTPClient::Task& task)
{
    // Stays empty for a deletion, which shows the overlay without a title. Task types not named in
    // the switch leave the overlay as it is.
    juce::String title;
    switch (task.type)
    {
    case ZantorSFTPClient::download:
        title = juce::translate ("Downloading ") + transferTitleName (task.first);
        break;
    case ZantorSFTPClient::upload:
        title = juce::translate ("Uploading ") + transferTitleName (task.first);
        break;
    case ZantorSFTPClient::convertAudio:
        title = juce::translate ("Converting ") + transferTitleName (task.first);
        break;
    case ZantorSFTPClient::deleteFile:
        break;
    default:
        return;
    }
    // A deletion gets -1, the value importFiles also uses during a check. Downloads, uploads and
    // conversions start at 0 and move on through transferProgress.
    transferOverlay->progress.set (task.type == ZantorSFTPClient::deleteFile ? -1.0f : 0.0f);
    transferOverlay->title.set (title);
    transferOverlay->active.set (true);
}

void MediaLibraryPanel::transferEnded (const ZantorSFTPClient::Task&)
{
    transferOverlay->active.set (false);
}

// The name comes from the task's first path, or from the second when the first is empty:
// "show/a.mp4" gives "THE TRANSFER OF a.mp4 FAILED."
void MediaLibraryPanel::transferFailed (const ZantorSFTPClient::Task& task)
{
    transferEnded (task);
    // Only the failed transfer ends (with the steps it needed); the others go on.
    const auto name = transferTitleName (task.first.isNotEmpty() ? task.first : task.second);
    // The reason, when the client has one for the user (a link gone silent, a file changed
    // after its check), on a line of its own.
    const auto said = juce::translate ("THE TRANSFER OF ") + name + juce::translate (" FAILED.");
    showError (task.reason.isEmpty() ? said : said + "\n" + task.reason);
}

void MediaLibraryPanel::transferProgress (float value)
{
    transferOverlay->progress.set (value);
}

//==============================================================================
void MediaLibraryPanel::confirmDelete (const ZantorSFTPClient::Item& entry)
{
    // The key is read when the question is asked, so a later CONTINUE still concerns the switcher
    // whose file was shown, not one selected meanwhile.
    const auto key = deviceUID.get();
    auto remove = confirmation->guard ([this, key, entry] (ZantorInfo&)
                                       {
                                           auto& client = session.findZantorSFTPClient (key);
                                           // Has to be a named local: it must last until the call
                                           // below, and a temporary would be gone before the task
                                           // is queued. The owner it names is what the task
                                           // handlers in deviceChanged look for.
                                           const ZantorSFTPClient::QueuedBy by (client, this);
                                           client.deleteMediaFile (entry); });
    dialogues.showDialogue ("ARE YOU SURE YOU WANT TO DELETE " + entry.name + entry.extension + "?", "CONTINUE", "CANCEL", std::move (remove), {},
                            juce::Colour (0xff1fef81), juce::Colour (0xffff0055));
}

// `entry.name` has no extension, so for "clip.mp4" the text "clip" counts as unchanged and nothing
// is queued; an empty name is ignored too.
void MediaLibraryPanel::renameFile (const ZantorSFTPClient::Item& entry, const juce::String& newName)
{
    if (newName == entry.name || newName.isEmpty())
        return;
    const auto key = deviceUID.get();
    if (key != emptySessionKey)
    {
        auto& client = session.findZantorSFTPClient (key);
        const ZantorSFTPClient::QueuedBy by (client, this);
        client.renameMediaFile (newName, entry);
    }
}

//==============================================================================
bool MediaLibraryPanel::isInterestedInFileDrag (const juce::StringArray& files)
{
    // One acceptable file is enough to welcome the drag; importFiles leaves out the others.
    // Without a switcher the accepted list is empty and every drag is refused.
    return std::any_of (files.begin(), files.end(), [this] (const juce::String& path)
                        { return containsIgnoringCase (acceptedExtensions, juce::File (path).getFileExtension()); });
}

void MediaLibraryPanel::filesDropped (const juce::StringArray& files, int, int)
{
    importFiles (files);
}

// Files of other kinds are left out silently: of "a.mp4" and "b.txt" only the first is checked.
// The key goes along with each check, so its result finds the right switcher.
void MediaLibraryPanel::importFiles (const juce::StringArray& paths)
{
    const auto key = deviceUID.get();
    auto& client = session.findZantorSFTPClient (key);
    juce::StringArray kept;
    for (const auto& path : paths)
        if (containsIgnoringCase (acceptedExtensions, juce::File (path).getFileExtension()))
            kept.add (path);
    // A panel without a switcher has accepted nothing, so nothing reaches the idle client.
    // Each file is a transfer of its own: one that fails leaves the others queued. Its check
    // opens and reads the file, which a slow drive or a named pipe could hold: it runs on
    // the client's check thread and the window goes on meanwhile.
    const juce::Component::SafePointer<MediaLibraryPanel> self (this);
    for (const auto& path : kept)
    {
        // Raised before the check is handed over, so the count already includes this file whenever
        // its answer arrives.
        ++checksPending;
        transferOverlay->progress.set (-1.0f);
        // Each pass overwrites the title, so after several files the overlay names the last one
        // handed over.
        transferOverlay->title.set (juce::translate ("Checking ") + transferTitleName (path));
        transferOverlay->active.set (true);
        client.checkFile (path, false, [self, key] (const ZantorSFTPClient::FileCheck& found)
                          {
                              // The safe pointer turns null when the panel is deleted, and a check
                              // ending after that is dropped.
                              if (self != nullptr)
                                  self->checkEnded (key, found); });
    }
}

void MediaLibraryPanel::checkEnded (UID key, const ZantorSFTPClient::FileCheck& found)
{
    checksPending = std::max (0, checksPending - 1);
    // Looked up again by key instead of being kept from importFiles, since the switcher may have
    // left while the check ran.
    auto& client = session.findZantorSFTPClient (key);
    // With two files, the first answer leaves one check pending and the overlay stays up. After
    // the last check it also stays while this panel still has tasks waiting at the client.
    if (checksPending == 0 && client.pendingTasksOf (this) == 0)
        transferOverlay->active.set (false);
    // The panel may follow another switcher by now: the file goes to the one it was dropped on.
    if (found.error.isNotEmpty())
    {
        // The reason is shown only while the same switcher is on view, but a file with an error is
        // not uploaded in either case.
        if (deviceUID.get() == key)
            showError (found.error);
        return;
    }
    // A switcher that left meanwhile takes nothing (the session's stand-in client never runs).
    if (&client == &session.findZantorSFTPClient (emptySessionKey))
        return;
    const ZantorSFTPClient::QueuedBy by (client, this);
    // The show folder is read now, when the check has ended, not when the file was dropped.
    client.uploadCheckedMediaFileInto (found, client.getCurrentShowFolder());
}

void MediaLibraryPanel::chooseFilesToImport()
{
    // The extensions ".mp4" and ".wav" give "*.mp4;*.wav;". With nothing accepted the pattern
    // becomes "*", so the chooser still shows files.
    juce::String patterns;
    for (const auto& extension : acceptedExtensions)
        patterns << "*" << extension << ";";
    if (patterns.isEmpty())
        patterns = "*";

    // The remembered folder is used only if it is still there. The test for an absolute path comes
    // before the File is built, because juce::File expects one; otherwise the documents folder is
    // the start.
    const auto remembered = settingsStore.getValue (mediaSettingKey);
    auto start = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    if (remembered.isNotEmpty() && juce::File::isAbsolutePath (remembered) && juce::File (remembered).exists())
        start = juce::File (remembered);

    juce::Component::SafePointer<MediaLibraryPanel> self (this);
    chooser.chooseFiles (juce::translate ("Please select a file"), start, patterns, [self] (const juce::Array<juce::File>& chosen)
                         {
                             // An empty choice leaves the remembered folder as it was.
                             if (self == nullptr || chosen.isEmpty())
                                 return;
                             juce::StringArray paths;
                             for (const auto& file : chosen)
                             {
                                 // Written for each file, so the folder of the last one is what
                                 // remains.
                                 self->settingsStore.setValue (mediaSettingKey, file.getParentDirectory().getFullPathName());
                                 paths.add (file.getFullPathName());
                             }
                             self->importFiles (paths); });
}

//==============================================================================
MediaLibraryPanel::FileComponent* MediaLibraryPanel::findItem (const juce::String& fullName) const
{
    // Uses find, not the subscript, so that asking for an unknown name adds no empty slot. The map
    // keeps ownership: the pointer holds only until refreshListing drops the item.
    const auto found = items.find (fullName);
    return found != items.end() ? found->second.get() : nullptr;
}

namespace
{
// The map sorts with regard to case, which puts "Zoo.mp4" before "apple.mp4"; sorting by the
// lower-case name turns that round. The stable sort leaves names that differ only in case in the
// map's order. layoutItems and both name getters use it, so reported and shown order agree.
template <typename Items>
std::vector<std::pair<juce::String, MediaLibraryPanel::FileComponent*>> mediaItemsInListOrder (const Items& items)
{
    std::vector<std::pair<juce::String, MediaLibraryPanel::FileComponent*>> ordered;
    ordered.reserve (items.size());
    for (const auto& [name, component] : items)
        ordered.emplace_back (name.toLowerCase(), component.get());
    std::stable_sort (ordered.begin(), ordered.end(), [] (const auto& a, const auto& b)
                      { return a.first < b.first; });
    return ordered;
}
} // namespace

juce::StringArray MediaLibraryPanel::getItemNames() const
{
    juce::StringArray names;
    for (const auto& [lower, component] : mediaItemsInListOrder (items))
        names.add (component->item.get().name + component->item.get().extension);
    return names;
}

// isVisible is the item's own flag as applyFilter set it, so the answer is the same while the
// whole panel is hidden.
juce::StringArray MediaLibraryPanel::getVisibleItemNames() const
{
    juce::StringArray names;
    for (const auto& [lower, component] : mediaItemsInListOrder (items))
        if (component->isVisible())
            names.add (component->item.get().name + component->item.get().extension);
    return names;
}

// Items are 58 high and 65 apart, leaving gaps of 7: three visible ones sit at 0, 65 and 130 and
// make the content 195 high. The content is 5 narrower than the viewport, which is the thickness
// of the scroll bar.
void MediaLibraryPanel::layoutItems()
{
    const int w = std::max (getWidth() - 24, 0);
    int y = 0;
    for (const auto& [lower, component] : mediaItemsInListOrder (items))
    {
        if (!component->isVisible())
            continue;
        component->setBounds (0, y, 212, 58);
        y += 65;
    }
    content.setBounds (0, 0, w + 5, y);
}

// Slices are cut from the top and bottom of the remaining area, each limited to the height left,
// so a small panel gives empty parts instead of negative sizes. At a height of 700 the card bar
// starts at 108, the toggles at 155, the list spans 190 to 622 and the button 632 to 662.
void MediaLibraryPanel::resized()
{
    const int w = std::max (getWidth() - 24, 0);
    auto area = getLocalBounds();
    // The 99 at the top is the title band; paint starts its black body at the same height, so the
    // two numbers must change together.
    area.removeFromTop (std::min (area.getHeight(), 99));
    area.removeFromTop (std::min (area.getHeight(), 9));
    area.removeFromBottom (std::min (area.getHeight(), 9));
    cardBar->setBounds (12, area.getY(), w, std::min (area.getHeight(), 35));
    area.removeFromTop (std::min (area.getHeight(), 35));
    area.removeFromTop (std::min (area.getHeight(), 12));

    const int rowY = area.getY();
    const int rowHeight = std::min (area.getHeight(), 23);
    area.removeFromTop (rowHeight);
    int left = w, x = 12;
    // Two gaps of 4 are taken off before dividing. A panel 236 wide has w = 212 and toggles of 68
    // at 12, 84 and 156, ending at 224. Below a w of 8 the division can go negative, which the
    // limit in the loop turns into 0.
    const int toggleWidth = (w - 8) / 3;
    for (auto* toggle : {videosToggle.get(), graphicsToggle.get(), soundsToggle.get()})
    {
        const int width = std::max (0, std::min (left, toggleWidth));
        toggle->setBounds (x, rowY, width, rowHeight);
        x += width + 4;
        left = std::max (0, left - width - 4);
    }

    area.removeFromBottom (std::min (area.getHeight(), 29));
    const int buttonHeight = std::min (area.getHeight(), 30);
    addMediaButton.setBounds (12, area.getBottom() - buttonHeight, w, buttonHeight);
    area.removeFromBottom (buttonHeight);
    area.removeFromBottom (std::min (area.getHeight(), 10));
    area.removeFromTop (std::min (area.getHeight(), 12));
    viewport.setBounds (12, area.getY(), w + 10, area.getHeight());

    // The overlay spans from the top of the list to the bottom of the button. If one of them is
    // empty, the other's bounds are used alone.
    const auto button = addMediaButton.getBounds();
    const auto list = viewport.getBounds();
    transferOverlay->setBounds (button.isEmpty() ? list : list.isEmpty() ? button
                                                                         : button.getUnion (list));
    // Where the spinner sits is ours to choose: centred over the list while the first
    // listing is awaited.
    spinner->setBounds (list.withSizeKeepingCentre (std::min (list.getWidth(), 40), std::min (list.getHeight(), 40)));

    // applyFilter relies on this call to place items after their visibility changes.
    layoutItems();
}

void MediaLibraryPanel::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    if (headerIcon != nullptr)
    {
        // Centres a 24 x 15 picture in the space right of the first 28 pixels and in the 55-high
        // title row. A panel of 300 x 700 puts it at 28, 47.
        const int x = std::min (w, 28) + (std::min (w - std::min (w, 28), 24) - 24) / 2;
        const int y = 27 + (std::min (h - 27, 55) - 15) / 2;
        headerIcon->drawWithin (g, juce::Rectangle<int> (x, y, 24, 15).toFloat(), juce::RectanglePlacement::centred, 1.0f);
    }
    g.setColour (juce::Colours::white);
    g.setFont (getZantorFontWithPointHeight (18.0f));
    g.drawText (juce::translate ("MEDIA LIBRARY"), 65, 27, w - 65, 55, juce::Justification::centredLeft, true);
    g.setColour (juce::Colours::black);
    // The body is at most 594 high, so in a panel of 700 it ends at 693.
    g.fillRect (0, 99, w, std::min (std::max (h - 99, 0), 594));
}
