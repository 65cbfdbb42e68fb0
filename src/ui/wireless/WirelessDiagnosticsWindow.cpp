/*
 * Runs the diagnostics wizard: the report helpers, the content component that switches between
 * step panels, and the window around it. The window's active flag starts and ends a showing
 * through onActiveChanged(), which clears the shared reports and resets the step. From then on the
 * step property drives everything: a coming firmware check first picks currentDevice, and each
 * change makes showStep() activate and reveal the matching panel. The panels hold references to
 * step, currentDevice and reports, and exitRequest leads back to the window, which hides itself.
 */
#include "ui/wireless/WirelessDiagnosticsWindow.h"

#include "core/DeviceClasses.h"
#include "core/DeviceFactoryTable.h"
#include "core/Session.h"
#include "sync/ThreadChecks.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"
#include "ui/wireless/DiagnosticsArtwork.h"
#include "ui/wireless/WirelessDiagnosticsPanels.h"

#include <algorithm>

bool DeviceReport::hasIssues() const
{
    bool firmware = false, memory = false, buttons = false;
    return getIssueFlags (firmware, memory, buttons);
}

// All three flags are assigned before the result is formed, so the caller gets a full set even
// when the first is already true. A check that did not complete counts as no issue.
bool DeviceReport::getIssueFlags (bool& firmware, bool& memory, bool& buttons) const
{
    firmware = diagnosticsCategoryState (firmwareIssues) == DiagnosticsCategoryState::issues;
    memory = diagnosticsCategoryState (memoryIssues) == DiagnosticsCategoryState::issues;
    buttons = diagnosticsCategoryState (buttonIssues) == DiagnosticsCategoryState::issues;
    return firmware || memory || buttons;
}

DiagnosticsCategoryState diagnosticsCategoryState (const std::optional<juce::StringArray>& findings)
{
    // An absent list must stay distinct from an empty one: the first means no completed check, the
    // second a check without findings.
    if (!findings.has_value())
        return DiagnosticsCategoryState::notRun;
    return findings->isEmpty() ? DiagnosticsCategoryState::passed : DiagnosticsCategoryState::issues;
}

std::vector<DeviceReport> sortDiagnosticsReports (const DeviceReports& reports)
{
    std::vector<DeviceReport> sorted;
    sorted.reserve (reports.size());
    for (const auto& [id, r] : reports)
        sorted.push_back (r);
    // The map yields its records by ascending id, and the stable sort keeps that order for equal
    // start times. Ids 3 and 7 started at 500 and 200 come out as 7, 3.
    std::stable_sort (sorted.begin(), sorted.end(), [] (const DeviceReport& a, const DeviceReport& b)
                      { return a.startTime < b.startTime; });
    return sorted;
}

juce::String buildDiagnosticsReport (const DeviceReports& reports)
{
    juce::StringArray lines;
    int number = 0;
    for (const auto& r : sortDiagnosticsReports (reports))
    {
        // Counted before units without issues are skipped, so the numbers match the full start
        // order. If only the second of three units has findings A and B, the text is the single
        // line "-Device 2 (name): A B".
        ++number;
        if (!r.hasIssues())
            continue;
        // The name is appended after formatting, so a percent sign in it is not read as a format
        // specifier.
        auto line = juce::String::formatted ("-Device %d (", number) + r.deviceName + "):";
        for (const auto* category : {&r.firmwareIssues, &r.memoryIssues, &r.buttonIssues})
            if (diagnosticsCategoryState (*category) == DiagnosticsCategoryState::issues)
                line << " " << (*category)->joinIntoString (" ");
        lines.add (line);
    }
    return lines.joinIntoString ("\n");
}

juce::String diagnosticsButtonName (int button)
{
    switch (button)
    {
    case WirelessDiagnosticsComponent::powerButton:
        return "Power Button";
    case WirelessDiagnosticsComponent::muteButton:
        return "Mute Button";
    case WirelessDiagnosticsComponent::pairButton:
        return "Pair Button";
    case WirelessDiagnosticsComponent::leftNavigation:
        return "Left Navigation";
    case WirelessDiagnosticsComponent::rightNavigation:
        return "Right Navigation";
    case WirelessDiagnosticsComponent::record:
        return "Record";
    default:
        return {};
    }
}

//==============================================================================
WirelessDiagnosticsComponent::WirelessDiagnosticsComponent (HidDevices& hid, Session& s, Pellan2Checker& c,
                                                            sigslot::signal<>& firmwareRequest, Property_Base<bool>& activeFlag,
                                                            Property_Base<juce::String>& informationSite)
    : hidDevices (hid)
    , session (s)
    , checker (c)
    , firmwareWindowRequest (firmwareRequest)
    , windowActive (activeFlag)
    , headerPicture (DiagnosticsArtwork::createBanner())
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // The panels keep references to members declared ahead of them in the class, which are
    // therefore built earlier and destroyed later than the panels.
    promptPanel = std::make_unique<PromptPanel> (step);
    warningPanel = std::make_unique<WarningPanel> (step, exitRequest);
    waitForDevicePanel = std::make_unique<WaitForDevicePanel> (hidDevices, session, firmwareWindowRequest, step, exitRequest);
    integrityCheckPanel = std::make_unique<IntegrityCheckPanel> (hidDevices, checker, currentDevice, step, reports);
    buttonTestPanel = std::make_unique<ButtonTestPanel> (hidDevices, checker, step, currentDevice, reports);
    reportPanel = std::make_unique<ReportPanel> (step, reports);
    donePanel = std::make_unique<DonePanel> (reports, exitRequest, informationSite);

    for (juce::Component* panel : std::initializer_list<juce::Component*>{promptPanel.get(), warningPanel.get(), waitForDevicePanel.get(),
                                                                          integrityCheckPanel.get(), buttonTestPanel.get(),
                                                                          reportPanel.get(), donePanel.get()})
        addChildComponent (panel);

    // Sizing after the panels are added lets resized() place them all, hidden ones included.
    setSize (standardWidth, standardHeight);
    // Connected last, because onActiveChanged() dereferences the panels.
    activeConnection = windowActive.changed.connect ([this] (bool shown)
                                                     { onActiveChanged (shown); });
}

// Has to be defined where the panel classes are complete, since the unique_ptr members delete
// them. The slots are disconnected first, so a step change while a panel stops cannot reach
// showStep().
WirelessDiagnosticsComponent::~WirelessDiagnosticsComponent()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    activeConnection.disconnect();
    stepShownConnection.disconnect();
    stepComingConnection.disconnect();
    // The working panels let go of the HID layer and the job before anything is deleted.
    waitForDevicePanel->active = false;
    integrityCheckPanel->active = false;
    buttonTestPanel->active = false;
}

std::vector<int> WirelessDiagnosticsComponent::getEligibleDevices (HidDevices& hidDevices, Session& session)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    std::vector<int> eligible;
    for (auto id : hidDevices.getDeviceIds())
    {
        const auto info = hidDevices.getDeviceInfo (id);
        if (!info.has_value() || !(isReceiverProductId (info->productId) || isTransmitterProductId (info->productId)))
            continue;
        if (!isDeviceExcluded (hidDevices, session, id))
            eligible.push_back (id);
    }
    return eligible;
}

bool WirelessDiagnosticsComponent::isDeviceExcluded (HidDevices& hidDevices, Session& session, int deviceId)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    const auto info = hidDevices.getDeviceInfo (deviceId);
    if (!info.has_value())
        return true;

    // A docked Varnel unit answers to its case, not to the wizard's tests.
    const auto key = makeDeviceKey (info->productId, deviceId);
    // Other classes are accepted without a look at the session; just these two depend on the
    // record's nestraPresent flag.
    if (key.deviceClass != DeviceClass::varnelRx && key.deviceClass != DeviceClass::varnelTx)
        return false;
    return session.getDeviceState (key).wireless.nestraPresent.get();
}

juce::String WirelessDiagnosticsComponent::deviceDisplayName (const HidDeviceInfo& info)
{
    constexpr uint16_t dolvar = 99;
    // Tested first, so product 99 keeps its bare name even if a product test below accepts it.
    if (info.productId == dolvar)
        return info.name;
    if (isReceiverProductId (info.productId))
        return info.name + " RX";
    if (isTransmitterProductId (info.productId))
        return info.name + " TX";
    return info.name;
}

void WirelessDiagnosticsComponent::showStep (ModeType s)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    promptPanel->setVisible (s == prompt);
    warningPanel->setVisible (s == warning);

    auto show = [] (auto& panel, bool on)
    {
        // The panels are switched in step order, so on a move forward the old panel is deactivated
        // before the new one is activated. Visibility is read back from active, so it follows the
        // value the property holds by then.
        panel.active = on;
        panel.setVisible (panel.active.get());
    };
    show (*waitForDevicePanel, s == waitForDevice);
    // Both checks share one panel, which stays active from the firmware check into the memory
    // check.
    show (*integrityCheckPanel, s == firmwareCheck || s == memoryCheck);
    show (*buttonTestPanel, s == buttonTest);
    show (*reportPanel, s == report);
    show (*donePanel, s == done);
}

void WirelessDiagnosticsComponent::onActiveChanged (bool shown)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Dropped before the reset below, so that step = prompt does not run the slots of an earlier
    // showing; showStep() is then called directly to bring up the first panel.
    stepShownConnection.disconnect();
    stepComingConnection.disconnect();
    reports.clear();
    currentDevice = -1;

    if (shown)
    {
        step = prompt;
        stepShownConnection = step.changed.connect ([this] (ModeType s)
                                                    { showStep (s); });
        stepComingConnection = step.aboutToChange.connect ([this] (ModeType s)
                                                           { onStepAboutToChange (s); });
        showStep (step.get());
        return;
    }

    // Stops the panels that work with the devices. The step and the visible panel stay as they are
    // until the next showing resets them.
    waitForDevicePanel->active = false;
    integrityCheckPanel->active = false;
    buttonTestPanel->active = false;
}

void WirelessDiagnosticsComponent::onStepAboutToChange (ModeType coming)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (coming != firmwareCheck)
        return;
    const auto eligible = getEligibleDevices (hidDevices, session);
    // With no eligible unit, or with several, currentDevice keeps its value. If the list is just
    // {4} and the current id is -1, it becomes 4 before the step itself changes.
    if (eligible.size() == 1 && currentDevice.get() != eligible.front())
        currentDevice = eligible.front();
}

void WirelessDiagnosticsComponent::paint (juce::Graphics& g)
{
    g.fillAll (DiagnosticsColours::background);
    if (headerPicture != nullptr)
        headerPicture->drawWithin (g, juce::Rectangle<float> (0.0f, 0.0f, (float)getWidth(), (float)std::min (getHeight(), headerHeight)),
                                   juce::RectanglePlacement::centred, 1.0f);
}

void WirelessDiagnosticsComponent::resized()
{
    // At the standard size the panels get 350 - 129 = 221 pixels below the banner. The minimum
    // keeps their height from going negative in a component lower than the banner.
    const int y = std::min (getHeight(), headerHeight);
    for (auto* child : getChildren())
        child->setBounds (0, y, getWidth(), getHeight() - y);
}

//==============================================================================
WirelessDiagnosticsWindow::WirelessDiagnosticsWindow (HidDevices& hidDevices, Session& session, Pellan2Checker& checker,
                                                      sigslot::signal<>& firmwareWindowRequest,
                                                      Property_Base<juce::String>& informationSite)
    : ToolWindow (juce::Colour (0x00000000), titleBarHeight)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // The content keeps a reference to active and follows its changes, so active has to outlive
    // it.
    content = std::make_unique<WirelessDiagnosticsComponent> (hidDevices, session, checker, firmwareWindowRequest, active, informationSite);
    holdContent (*content);

    exitConnection = content->exitRequest.connect ([this]
                                                   {
        // The content is kept, not deleted, as this slot runs inside a signal the content owns.
        // Clearing active afterwards makes the content stop its working panels.
        removeFromDesktop();
        if (active.get())
            active.set (false); });
}

WirelessDiagnosticsWindow::~WirelessDiagnosticsWindow()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    exitConnection.disconnect();
    // The window lets go of the content before it is deleted, so the base class is not left with a
    // dangling pointer.
    clearContentComponent();
    content.reset();
}

void WirelessDiagnosticsWindow::showAround (juce::Component& around)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    bringUpToolWindow (*this, around);
    // A window that is already up is just brought forward: active is not set again, so the current
    // step and the reports survive.
    if (!active.get())
        active.set (true);
}
