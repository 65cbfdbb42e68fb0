#pragma once

// The show page, the content of the show window: rename the current show, import a show
// folder (which replaces every show and all media on the switcher's card), export the
// current show into a new folder, load the built-in default show, and the logo column
// (upload a logo, show or hide it, choose its corner). The long transfers run in the show
// importer and exporter and the switcher's file client; a progress overlay over the whole
// page shows their progress and outcome.
//
// Every question is asked about the switcher the page follows when it is asked (the
// confirmation guard), and the folder and file questions go through the chooser seam.
// Exports never delete: the folder is named from the show name made one safe file name,
// and when it exists already a free sibling name is taken.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "switcher/ZantorSFTPClient.h"
#include "sync/Clock.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/RecordBinding.h"
#include "ui/switcher/ZantorConfirmationGuard.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class AlertWindowLookAndFeel;
class DirectoryChooser;
class FillComponent;
class NameEditor;
class Session;
class ZANTORProgressOverlay;
class ZantorLogo;
class ZantorShowExporter;
class ZantorShowImporter;
class ZantorShowName;

class ZantorShowComponent : public juce::Component,
                            public juce::Button::Listener,
                            public juce::ComboBox::Listener
{
public:
    using UID = BaseSessionInfo::UID;
    using Task = ZantorSFTPClient::Task;

    /** 753 x 308; binds at the next change of `deviceUID`. `active` is the show button's:
        false while the switcher records or streams. */
    ZantorShowComponent (Session& session, Property_Base<UID>& deviceUID, Property_Base<bool>& active, DirectoryChooser& chooser,
                         Clock& clock = Clock::system());
    ~ZantorShowComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* box) override;

    /** Follows the switcher of the key: the name, the logo settings and its file client. */
    void deviceChanged (UID key);
    /** Enables renaming, import, export and the default show while `isActive`. */
    void setActive (bool isActive);
    /** An import's or export's end: empty hides the overlay, a text shows it with CLOSE. */
    void showResult (const juce::String& text);

    /** Asks before an import; on Continue asks for the folder. */
    void askToImport();
    /** Asks for the folder to import, then starts the import unless the switcher records or streams. */
    void importFolder();
    /** Asks before loading the default show. */
    void askToLoadDefaultShow();
    /** Asks for the folder to export into, then starts the export. */
    void exportShow();
    /** Asks for a logo file, then checks it (checkChosenLogo). */
    void changeLogo();
    /** Checks the chosen logo on the file client's check thread ("Checking <name>" shows
        meanwhile), then uploads it or shows why it was refused. */
    void checkChosenLogo (const juce::String& path);
    /** Queues the upload of the checked logo on the switcher's file client; the show keeps
        its logo until the new one is in place. */
    void uploadChosenLogo (const std::shared_ptr<const CheckedFile>& logo);
    /** A task of the file client ended while a logo upload may be pending: the last one
        names the new logo, or says why the upload failed. */
    void logoTaskFinished (const Task& task, bool failed);
    /** The first line of a failed logo upload's message; the failed step's text follows. */
    static juce::String logoUploadFailedText() { return "The logo could not be uploaded. The show keeps its logo."; }
    /** The switcher lacks the named logo. */
    void showMissingLogo();
    void logoEnableChanged (bool on);
    void logoPositionChanged (int position);

    /** Returns the export folder for a show name at a time, inside `chosen`: the name made
        one safe file name, "_" and the time; a free sibling when that exists. */
    static juce::File exportFolderFor (const juce::File& chosen, const juce::String& showName, juce::Time time);

    NameEditor& getNameEditor() noexcept;
    juce::DrawableButton& getPencil() noexcept;
    juce::TextButton& getImportButton() noexcept { return importButton; }
    juce::TextButton& getExportButton() noexcept { return exportButton; }
    juce::TextButton& getDefaultShowButton() noexcept { return defaultShowButton; }
    juce::Button& getChangeButton() noexcept { return *changeButton; }
    juce::ToggleButton& getDisplaySwitch() noexcept { return displaySwitch; }
    juce::ComboBox& getPositionList() noexcept { return positionList; }
    ZANTORProgressOverlay& getOverlay() noexcept { return *overlay; }
    ZantorLogo& getLogo() noexcept { return *logo; }
    ZantorShowImporter& getImporter() noexcept { return *importer; }
    ZantorShowExporter& getExporter() noexcept { return *exporter; }
    const juce::String& getPendingLogo() const noexcept { return pendingLogo; }

    /** The logo column's "Change" button: a swap icon and its text. */
    class ChangeButton : public juce::Button
    {
    public:
        ChangeButton();
        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        std::unique_ptr<juce::Drawable> swapIcon;
    };

private:
    ZantorInfo& model() const;
    /** The overlay with an endless bar under the text. */
    void showBusy (const juce::String& text);
    /** The overlay with the text and CLOSE. */
    void showMessage (const juce::String& text);

    Session& session;
    Property_Base<UID>& deviceUID;
    DirectoryChooser& chooser;
    Clock& clock;
    std::unique_ptr<ZantorShowName> name;
    juce::TextButton importButton;
    juce::TextButton exportButton;
    juce::TextButton defaultShowButton;
    std::unique_ptr<FillComponent> verticalDivider;
    std::unique_ptr<FillComponent> horizontalDivider;
    juce::Label logoSettingsLabel;
    std::unique_ptr<ChangeButton> changeButton;
    juce::Label displayLabel;
    juce::ToggleButton displaySwitch;
    juce::Label positionLabel;
    juce::ComboBox positionList;
    std::unique_ptr<ZANTORProgressOverlay> overlay;
    std::unique_ptr<ZantorLogo> logo;
    std::unique_ptr<AlertWindowLookAndFeel> alertLookAndFeel;
    std::unique_ptr<ZantorShowExporter> exporter;
    std::unique_ptr<ZantorShowImporter> importer;
    juce::String pendingLogo;
    /** The folder name of the import under way, for its progress text. */
    juce::String importingName;
    /** Counts the logo checks asked for: the answer of an older one (or of one asked before
        the page followed another switcher) is dropped. */
    uint32_t logoCheck = 0;
    ZantorConfirmationGuard confirmations;
    RecordBinding deviceBinding;
    RecordBinding lifetime;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZantorShowComponent)
};
