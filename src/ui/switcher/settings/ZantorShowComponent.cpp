/*
 * Runs the show page: renaming, import, export, the default show and the logo. Import, export and
 * a new logo follow one pattern: a dialog opens for the key of the moment, its answer is dropped
 * if the page is gone or the key is no longer current, and the work then goes on elsewhere while
 * the overlay reports it. They share that one overlay, so a result replaces the busy text or hides
 * it. deviceChanged() ties the page to a switcher's model and file client, and clears what the
 * former key left behind.
 */
#include "ui/switcher/settings/ZantorShowComponent.h"

#include "core/Session.h"
#include "core/ZantorShowExporter.h"
#include "core/ZantorShowImporter.h"
#include "switcher/ZantorInfo.h"
#include "ui/common/AppFonts.h"
#include "ui/common/DirectoryChooser.h"
#include "ui/common/FillComponent.h"
#include "ui/switcher/NameEditor.h"
#include "ui/switcher/ZantorLookAndFeel.h"
#include "ui/switcher/ZantorOverlays.h"
#include "ui/switcher/settings/AlertWindowLookAndFeel.h"
#include "ui/switcher/settings/ZantorLogo.h"
#include "ui/switcher/settings/ZantorShowButton.h"
#include "ui/switcher/settings/ZantorShowIcons.h"

namespace
{
const juce::StringArray& logoExtensions()
{
    static const juce::StringArray extensions{".png", ".jpg", ".jpeg"};
    return extensions;
}

// Joins the extensions to "*.png;*.jpg;*.jpeg;", one wildcard for each with a semicolon after it;
// built once, on first use.
juce::String logoFilePattern()
{
    static const auto pattern = []
    {
        juce::String text;
        for (const auto& extension : logoExtensions())
            text << "*" << extension << ";";
        return text;
    }();
    return pattern;
}

juce::File documentsFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
}

void styleGreyButton (juce::TextButton& button, const juce::String& text)
{
    button.setButtonText (juce::translate (text));
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff4a4a4a));
    button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff949494));
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff949494));
    button.getProperties().set (zantorFontSizeKey, 16.0);
}

void styleLabel (juce::Label& label, const juce::String& text, float points, int weight)
{
    label.setText (juce::translate (text), juce::dontSendNotification);
    label.setBorderSize (juce::BorderSize<int> (0));
    label.setFont (AppFonts::getFontWithPointHeight (points, weight));
    label.setColour (juce::Label::textColourId, juce::Colour (0xff949494));
    label.setJustificationType (juce::Justification::centredLeft);
}
} // namespace

//==============================================================================
ZantorShowComponent::ChangeButton::ChangeButton()
    : juce::Button ("Change")
    , swapIcon (ZantorShowIcons::makeSwap())
{
}

void ZantorShowComponent::ChangeButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    const int w = getWidth(), h = getHeight();
    g.setColour (juce::Colour (shouldDrawButtonAsHighlighted ? 0xff434343 : 0xff4a4a4a));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);

    // The limits cut the icon's area off at the right edge: a button 30 wide leaves it 6 pixels,
    // and one of 24 or less leaves none, so nothing is drawn.
    const int iconX = juce::jmin (24, w);
    const int iconW = juce::jmin (19, w - iconX);
    if (swapIcon != nullptr && iconW > 0)
        swapIcon->drawWithin (g, juce::Rectangle<int> (iconX, (h - 17) / 2, iconW, 17).toFloat(), juce::RectanglePlacement::centred, 1.0f);

    const int textX = juce::jmin (50, w);
    g.setColour (juce::Colour (0xff949494));
    g.setFont (AppFonts::getFont (1.0f, 0).withPointHeight (16.0f));
    g.drawText (juce::translate (getName()), juce::Rectangle<int> (textX, -1, w - textX, h), juce::Justification::centredLeft, true);
}

//==============================================================================
ZantorShowComponent::ZantorShowComponent (Session& s, Property_Base<UID>& uid, Property_Base<bool>& active, DirectoryChooser& c, Clock& k)
    : session (s)
    , deviceUID (uid)
    , chooser (c)
    , clock (k)
    , confirmations (*this, s, [this]
                     { return deviceUID.get(); })
{
    name = std::make_unique<ZantorShowName> (21.0f, AppFonts::getFont (1.0f, 0));

    styleGreyButton (importButton, "Import");
    styleGreyButton (exportButton, "Export");
    styleGreyButton (defaultShowButton, "Load Velk Default Show");
    for (auto* button : {&importButton, &exportButton, &defaultShowButton})
        button->addListener (this);

    verticalDivider = std::make_unique<FillComponent> (juce::Colour (0xff6c6c6c), FillComponent::rectangle);
    horizontalDivider = std::make_unique<FillComponent> (juce::Colour (0xff6c6c6c), FillComponent::rectangle);

    styleLabel (logoSettingsLabel, "Logo Settings", 21.0f, 0);
    changeButton = std::make_unique<ChangeButton>();
    changeButton->addListener (this);
    styleLabel (displayLabel, "Display", 16.0f, 1);
    styleLabel (positionLabel, "Position", 16.0f, 1);

    displaySwitch.setComponentID ("iosStyle");
    displaySwitch.setClickingTogglesState (true);
    displaySwitch.addListener (this);

    positionList.setComponentID ("ZantorStyle");
    positionList.getProperties().set (zantorFontSizeKey, 14.0);
    positionList.setColour (juce::ComboBox::textColourId, juce::Colour (0xffffffff));
    // Ids start at 1 because a combo box uses 0 for no selection. Each is the logo position's
    // number plus one, so this order must match ZantorInfo::LogoJustification.
    positionList.addItem (juce::translate ("Top Left"), 1);
    positionList.addItem (juce::translate ("Top Right"), 2);
    positionList.addItem (juce::translate ("Bottom Left"), 3);
    positionList.addItem (juce::translate ("Bottom Right"), 4);
    positionList.addListener (this);

    overlay = std::make_unique<ZANTORProgressOverlay>();
    logo = std::make_unique<ZantorLogo> (session, deviceUID);

    alertLookAndFeel = std::make_unique<AlertWindowLookAndFeel> (ZantorShowIcons::makeAlertChair(), 43, 41);
    setLookAndFeel (alertLookAndFeel.get());

    exporter = std::make_unique<ZantorShowExporter> (session, deviceUID);
    importer = std::make_unique<ZantorShowImporter> (session, deviceUID, clock);

    for (juce::Component* child : std::initializer_list<juce::Component*>{
             &getNameEditor(), &getPencil(), &importButton, &exportButton, &defaultShowButton, verticalDivider.get(), horizontalDivider.get(),
             &logoSettingsLabel, changeButton.get(), &displayLabel, &displaySwitch, &positionLabel, &positionList, logo.get()})
        addAndMakeVisible (child);
    // Added last so that it lies above the controls, and, unlike them, not made visible here.
    addChildComponent (*overlay);

    deviceBinding.followKeyChanges (deviceUID, [this] (UID key)
                                    { deviceChanged (key); });
    lifetime.connect (exporter->finished, [this] (const juce::String& text)
                      { showResult (text); });
    // The importer signals this between the check of the folder and the import itself, so the busy
    // text moves on from "Checking".
    lifetime.connect (importer->checked, [this]
                      { showBusy (juce::translate ("Importing ") + importingName); });
    lifetime.connect (importer->finished, [this] (const juce::String& text)
                      { showResult (text); });
    lifetime.connect (logo->missingLogo, [this]
                      { showMissingLogo(); });
    lifetime.connect (active.changed, [this] (bool isActive)
                      { setActive (isActive); });

    setWantsKeyboardFocus (true);
    setSize (753, 308);
}

ZantorShowComponent::~ZantorShowComponent()
{
    // Following stops before the empty key is applied, so no key change can bind the page again.
    // The importer and the exporter go only after their signals are cut, and the look and feel is
    // taken off before its owner is destroyed.
    deviceBinding.stopFollowing();
    deviceChanged (emptySessionKey);
    lifetime.clear();
    importer.reset();
    exporter.reset();
    setLookAndFeel (nullptr);
    for (auto* button : {&importButton, &exportButton, &defaultShowButton})
        button->removeListener (this);
    changeButton->removeListener (this);
    displaySwitch.removeListener (this);
    positionList.removeListener (this);
}

void ZantorShowComponent::showBusy (const juce::String& text)
{
    overlay->title.set (text);
    overlay->progress.set (-1.0f);
    overlay->finished.set (false);
    overlay->active.set (true);
}

void ZantorShowComponent::showMessage (const juce::String& text)
{
    overlay->title.set (text);
    overlay->finished.set (true);
    overlay->active.set (true);
}

ZantorInfo& ZantorShowComponent::model() const
{
    return session.getZantorInfo (deviceUID.get());
}

void ZantorShowComponent::deviceChanged (UID key)
{
    // The overlay, the awaited logo and the check number belong to the former switcher, so they
    // are reset first, also for the empty key with which the destructor unbinds the page.
    overlay->active.set (false);
    pendingLogo = {};
    ++logoCheck; // a check under way no longer concerns this page
    deviceBinding.clear();
    if (key == emptySessionKey)
        return;

    auto& device = session.getZantorInfo (key);
    deviceBinding.link (device.showName, getNameEditor().name);
    deviceBinding.connect (device.logoEnable.changed, [this] (bool on)
                           { logoEnableChanged (on); });
    deviceBinding.connect (device.logoPosition.changed, [this] (ZantorInfo::LogoJustification position)
                           { logoPositionChanged ((int)position); });
    auto& client = session.findZantorSFTPClient (key);
    // The logo upload's own outcome: another owner's transfers say nothing about it.
    deviceBinding.connect (client.taskSucceeded, [this] (Task task)
                           { if (task.owner == this) logoTaskFinished (task, false); });
    deviceBinding.connect (client.taskFailed, [this] (Task task)
                           { if (task.owner == this) logoTaskFinished (task, true); });
    // Import, export and the logo need the switcher's files: a refused connection (a changed
    // host key) is told when it arises and each time the page is opened while it holds.
    deviceBinding.connect (client.connectionProblem.changed, [this] (const juce::String& text)
                           { if (text.isNotEmpty()) showMessage (text); });
    // The signals tell only of later changes, so the present values are applied by hand. The
    // connection problem has to come after the overlay was hidden above, or its message would
    // vanish at once.
    logoEnableChanged (device.logoEnable.get());
    logoPositionChanged ((int)device.logoPosition.get());
    if (const auto problem = client.connectionProblem.get(); problem.isNotEmpty())
        showMessage (problem);
}

// The flag governs the name and the three show buttons here; the logo controls stay usable while
// the switcher records or streams.
void ZantorShowComponent::setActive (bool isActive)
{
    name->applyActive (isActive);
    for (juce::Component* control : std::initializer_list<juce::Component*>{&importButton, &exportButton, &defaultShowButton})
        control->setEnabled (isActive);
}

// The exporter and the importer both end here: an empty text has nothing to tell and hides the
// overlay, another one replaces the busy text.
void ZantorShowComponent::showResult (const juce::String& text)
{
    if (text.isEmpty())
    {
        overlay->active.set (false);
        return;
    }
    showMessage (juce::translate (text));
}

void ZantorShowComponent::buttonClicked (juce::Button* button)
{
    if (button == &importButton)
        askToImport();
    else if (button == &defaultShowButton)
        askToLoadDefaultShow();
    else if (button == &exportButton)
        exportShow();
    else if (button == &displaySwitch)
    {
        // The click has already flipped the switch itself. The model's value is the one turned
        // over, and its change signal then puts the switch in line with it.
        auto& device = model();
        device.logoEnable.set (!device.logoEnable.get());
    }
    else if (button == changeButton.get())
        changeLogo();
}

void ZantorShowComponent::comboBoxChanged (juce::ComboBox* box)
{
    if (box != &positionList)
        return;
    // Id 3, Bottom Left, is stored as position 2. An id outside 1 to 4, such as the 0 of an empty
    // selection, is not passed on.
    const int id = positionList.getSelectedId();
    if (id < 1 || id > 4)
        return;
    model().logoPosition.set (ZantorInfo::LogoJustification (id - 1));
}

void ZantorShowComponent::askToImport()
{
    showZantorAlert (*this, showImportWarningText, {"Cancel", "Continue"}, confirmations.onContinue ([this] (ZantorInfo&)
                                                                                                     { importFolder(); }));
}

void ZantorShowComponent::importFolder()
{
    // The key and a safe pointer are taken now because the dialog answers later, when the page may
    // be gone or show another switcher. An answer without a folder ends the import as well.
    const auto askedKey = deviceUID.get();
    const juce::Component::SafePointer<ZantorShowComponent> self (this);
    chooser.chooseDirectory (juce::translate ("Please select the directory to import from"), documentsFolder(),
                             [self, askedKey] (const juce::File& folder)
                             {
                                 if (self == nullptr || folder == juce::File() || !self->confirmations.stillCurrent (askedKey, 0, {}))
                                     return;
                                 auto& device = self->model();
                                 // Recording or streaming may have begun while the dialog was
                                 // open. The disabled buttons do not cover that, since they only
                                 // keep a new dialog from being opened.
                                 if (device.record.get() || device.live.get())
                                     return;
                                 self->importer->start (folder.getFullPathName());
                                 // The folder is checked first, off the message thread.
                                 self->importingName = folder.getFileName();
                                 self->showBusy (juce::translate ("Checking ") + folder.getFileName());
                             });
}

void ZantorShowComponent::askToLoadDefaultShow()
{
    showZantorAlert (*this, "This will replace current settings.       \nLoad Velk default show?       ", {"Cancel", "Continue"},
                     confirmations.onContinue (
                         [] (ZantorInfo& device)
                         {
                             if (!device.record.get() && !device.live.get())
                                 device.loadShow ("__DefaultShow__");
                         }));
}

// Works out a path and creates nothing. A show named "Gig/1" gives Gig1_ followed by the date and
// the time to the second; if that exists already, a number in brackets is added, so two exports
// never share a folder.
juce::File ZantorShowComponent::exportFolderFor (const juce::File& chosen, const juce::String& showName, juce::Time time)
{
    // The name comes from the switcher: one legal name, never a path of its own.
    const auto safeName = juce::File::createLegalFileName (showName).removeCharacters ("/\\");
    const auto base = safeName + "_" + time.formatted ("%Y-%m-%d_%H-%M-%S");
    const auto target = chosen.getChildFile (base);
    return target.exists() ? chosen.getNonexistentChildFile (base, {}, true) : target;
}

void ZantorShowComponent::exportShow()
{
    const auto askedKey = deviceUID.get();
    const juce::Component::SafePointer<ZantorShowComponent> self (this);
    chooser.chooseDirectory (juce::translate ("EXPORT_DIRECTORY_CHOOSER"), documentsFolder(),
                             [self, askedKey] (const juce::File& chosen)
                             {
                                 if (self == nullptr || chosen == juce::File() || !self->confirmations.stillCurrent (askedKey, 0, {}))
                                     return;
                                 const auto showName = self->model().showName.get();
                                 const auto target = exportFolderFor (chosen, showName, self->clock.wallTime());
                                 // The exporter makes the folder, for the user alone (the show file holds the stream keys).
                                 if (!self->exporter->startExport (target.getFullPathName()))
                                     return;
                                 // The busy text comes only after a successful start, as it is the
                                 // exporter's finished signal that takes it down.
                                 self->showBusy (juce::translate ("Exporting ") + showName);
                             });
}

// A new logo takes four steps: this dialog, checkChosenLogo(), uploadChosenLogo() and
// logoTaskFinished(), each set off by the success of the one before. Only the last writes the new
// name into the model.
void ZantorShowComponent::changeLogo()
{
    const auto askedKey = deviceUID.get();
    const juce::Component::SafePointer<ZantorShowComponent> self (this);
    chooser.chooseFile (juce::translate ("Please select a file"), documentsFolder(), logoFilePattern(),
                        [self, askedKey] (const juce::File& file)
                        {
                            if (self == nullptr || file == juce::File() || !self->confirmations.stillCurrent (askedKey, 0, {}))
                                return;
                            self->checkChosenLogo (file.getFullPathName());
                        });
}

void ZantorShowComponent::checkChosenLogo (const juce::String& path)
{
    // The check reads the picture, which a slow drive or a named pipe could hold: it runs on
    // the file client's check thread, and the page says so meanwhile. A file the switcher
    // would refuse changes nothing: the current logo stays.
    const auto askedKey = deviceUID.get();
    // Each check gets its own number, and only the latest may act. If a second file is chosen
    // while check 5 runs, the counter becomes 6 and the answer to 5 is dropped.
    const auto asked = ++logoCheck;
    showBusy (juce::translate ("Checking ") + juce::File (path).getFileName());
    const juce::Component::SafePointer<ZantorShowComponent> self (this);
    session.findZantorSFTPClient (askedKey).checkFile (path, true, [self, askedKey, asked] (const ZantorSFTPClient::FileCheck& found)
                                                       {
                                                           if (self == nullptr || self->logoCheck != asked || !self->confirmations.stillCurrent (askedKey, 0, {}))
                                                               return;
                                                           if (found.error.isNotEmpty())
                                                               self->showMessage (found.error);
                                                           else
                                                               self->uploadChosenLogo (found.file); });
}

void ZantorShowComponent::uploadChosenLogo (const std::shared_ptr<const CheckedFile>& logo)
{
    auto& client = session.findZantorSFTPClient (deviceUID.get());
    // Tasks queued while `by` lives carry this page as their owner; the task signals and
    // pendingTasksOf() pick out the upload by it.
    const ZantorSFTPClient::QueuedBy by (client, this);
    // The show keeps its logo until the new one has taken its place on the card.
    client.uploadCheckedLogo (logo);
    // Doubles as the mark of a running upload: logoTaskFinished() does nothing while it is empty.
    pendingLogo = logo->getFile().getFileName();
    showBusy (juce::translate ("Uploading ") + pendingLogo);
}

void ZantorShowComponent::logoTaskFinished (const Task& task, bool failed)
{
    // A failure ends the upload's remaining steps, so the upload is over once none of its
    // tasks waits; the last one's outcome is the upload's.
    auto& client = session.findZantorSFTPClient (deviceUID.get());
    // If an upload took three tasks, the ends of the first two would return here with 2 and then 1
    // still waiting, and the third would go on.
    if (pendingLogo.isEmpty() || client.pendingTasksOf (this) > 0)
        return;
    const auto name = pendingLogo;
    // Cleared before the model changes or a message appears, so the upload counts as over and
    // cannot be completed twice.
    pendingLogo = {};
    if (failed)
    {
        // The old logo is still in place, and the show still names it.
        showMessage (juce::translate (logoUploadFailedText()) + "\n" + ZantorSFTPClient::describeTaskError (task, client.showFolder.get()));
        return;
    }
    // The same name again: the switcher reads the file anew only when the name changes.
    if (model().logoFile.get() == name)
        model().logoFile.set ({});
    // The file is in place by now, so the show can name it. A ZantorSharedLogo bound to this model
    // fetches it back on the change.
    model().logoFile.set (name);
    overlay->active.set (false);
}

// The name stands between two texts that are translated apart, so the spaces at the seams are part
// of the translation keys.
void ZantorShowComponent::showMissingLogo()
{
    showMessage (juce::translate ("Missing logo file ") + model().logoFile.get() + juce::translate (" on uSD card."));
}

void ZantorShowComponent::logoEnableChanged (bool on)
{
    // Sent without notification, because this is the switcher's own value: a notified change would
    // reach buttonClicked() and turn the value over again.
    displaySwitch.setToggleState (on, juce::dontSendNotification);
}

void ZantorShowComponent::logoPositionChanged (int position)
{
    // The reverse of comboBoxChanged(): position 2 selects id 3, Bottom Left. A value outside 0 to
    // 3 clears the selection instead of showing a wrong one.
    if (position >= 0 && position <= 3)
        positionList.setSelectedId (position + 1, juce::dontSendNotification);
    else
        positionList.setSelectedId (0, juce::dontSendNotification);
}

void ZantorShowComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff303030));
    g.setColour (juce::Colour (0xff949494));
    g.setFont (AppFonts::getFontWithPointHeight (15.0f, 0));
    // Both hints stand at fixed coordinates that suit the page of 753 x 308: the buttons on the
    // left end at 208, and this text has its first baseline at 237. Changed row heights in
    // resized() call for new numbers here.
    g.drawMultiLineText (juce::translate ("Shows can be exported to a folder that contains all settings and media"), 40, 237, 295,
                         juce::Justification::left);
    g.setFont (AppFonts::getFontWithPointHeight (14.0f, 0));
    g.drawMultiLineText (juce::translate ("Recommended size 150 x 150 pixels"), 580, 217, 145, juce::Justification::left);
}

void ZantorShowComponent::resized()
{
    auto area = getLocalBounds();
    overlay->setBounds (area);

    // The left column: the name row and the three buttons.
    auto left = area.removeFromLeft (getWidth() / 2 - 2);
    // At a page width of 753 the column is 374 wide, and 290 remain between the margins. The
    // slices come off from top to bottom, so a changed height moves all that lies below; the
    // buttons start at 61, 114 and 167.
    left.removeFromLeft (42);
    left.removeFromRight (42);
    left.removeFromTop (11);
    left.removeFromBottom (17);
    auto nameRow = left.removeFromTop (34);
    getPencil().setBounds (nameRow.removeFromRight (21).withSizeKeepingCentre (21, 21));
    nameRow.removeFromRight (10);
    getNameEditor().setBounds (nameRow);
    left.removeFromTop (16);
    importButton.setBounds (left.removeFromTop (41));
    left.removeFromTop (12);
    exportButton.setBounds (left.removeFromTop (41));
    left.removeFromTop (12);
    defaultShowButton.setBounds (left.removeFromTop (41));

    // The right column: the divider, then the logo with "Change" and the display settings.
    verticalDivider->setBounds (area.getX(), 14, 2, juce::jmax (0, getHeight() - 34));
    // What the left column left over starts at 374. After the divider's 2, a gap of 33 and the
    // right margin of 27, this column runs from 409 to 726.
    area.removeFromLeft (2 + 33);
    area.removeFromRight (27);
    area.removeFromTop (11);
    logoSettingsLabel.setBounds (area.removeFromTop (34));
    area.removeFromTop (5);
    auto logoArea = area.removeFromTop (154);
    const auto logoColumn = logoArea.removeFromLeft (142);
    // The logo keeps its place and size at every page size.
    logo->setBounds (408, 50, 142, 142);
    // The button hangs on the column's bottom at 204, not on the logo's at 192, which leaves a gap
    // of 12.
    changeButton->setBounds (logoColumn.getX(), logoColumn.getBottom(), 142, 40);
    // What remains beside the logo is 150 wide, 317 less 142 and 25, and holds the display
    // settings.
    logoArea.removeFromLeft (25);
    auto settings = logoArea;
    auto displayRow = settings.removeFromTop (26);
    displayLabel.setBounds (displayRow.removeFromLeft (77));
    displaySwitch.setBounds (displayRow.removeFromLeft (48));
    settings.removeFromTop (22);
    horizontalDivider->setBounds (settings.removeFromTop (2));
    settings.removeFromTop (16);
    positionLabel.setBounds (settings.removeFromTop (26));
    settings.removeFromTop (7);
    positionList.setBounds (settings.removeFromTop (29));
}

NameEditor& ZantorShowComponent::getNameEditor() noexcept
{
    return name->getEditor();
}

juce::DrawableButton& ZantorShowComponent::getPencil() noexcept
{
    return name->getPencil();
}
