#include "ui/wireless/Pellan2Settings.h"

#include "core/DeviceClasses.h"
#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/common/FillComponent.h"
#include "ui/common/WirelessIcons.h"
#include "ui/wireless/Pellan2GainPresetsPopover.h"
#include "ui/wireless/WirelessButtonModePopOver.h"
#include "ui/wireless/WirelessGainButtons.h"
#include "ui/wireless/WirelessStorage.h"

namespace
{
const juce::Colour pellan2Grey848484 (0xff848484u);

void pellan2SetBothImages (juce::DrawableButton& button, std::unique_ptr<juce::Drawable> off, std::unique_ptr<juce::Drawable> on)
{
    setRecolouredButtonImages (button, std::move (off), std::move (on), juce::Colours::transparentBlack, juce::Colours::transparentBlack,
                               juce::Colours::transparentBlack);
}
} // namespace

Pellan2Settings::Pellan2Settings (Session& s, sigslot::signal<>& startDiagnostics, Property_Base<UID>& powerTarget,
                                  Pellan2DiskFormatter& diskFormatter, Property_Base<bool>& hidden)
    : Pellan2SettingsBase (s, startDiagnostics, powerTarget, 112, true, hidden)
    , autoRecordButton (std::make_unique<SettingsButton>())
    , padButton (std::make_unique<SettingsButton>())
    , backlightButton (std::make_unique<SettingsButton>())
    , gainModeButton (std::make_unique<SettingsButton>())
    , fineGainControl (std::make_unique<WirelessFineGainButton>())
    , presetButton (std::make_unique<WirelessPresetGainButton>())
    , safetyButton (std::make_unique<SettingsButton>())
    , buttonModeButton (std::make_unique<SettingsButton>())
    , buttonModePopOver (std::make_unique<WirelessButtonModePopOver> (s, &deviceKey))
    , presetsPopover (std::make_unique<Pellan2GainPresetsPopover> (s, deviceKey))
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    storage = std::make_unique<WirelessStorage> (s, diskFormatter);
    addChildComponent (*storage);

    auto addTitle = [this] (juce::TextEditor& title, const char* text)
    {
        title.setText (juce::translate (text), false);
        title.setAccessible (false);
        addChildComponent (title);
    };
    addTitle (autoRecordTitle, "Auto Record");
    autoRecordButton->setButtonText ("Off");
    autoRecordButton->addListener (this);
    addChildComponent (*autoRecordButton);

    addTitle (padTitle, "-6_DB_PAD");
    padButton->imageIndent.set (0.18f);
    padButton->addListener (this);
    padButton->setDescription (padTitle.getText());
    addChildComponent (*padButton);

    addTitle (backlightTitle, "Backlight");
    backlightButton->imageIndent.set (0.19f);
    backlightButton->addListener (this);
    addChildComponent (*backlightButton);

    addTitle (gainModeTitle, "GAIN_MODE");
    gainModeButton->imageIndent.set (0.19f);
    gainModeButton->addListener (this);
    addChildComponent (*gainModeButton);

    coarseGainTitle.setText (juce::translate ("Gain"), false);

    addTitle (fineGainTitle, "Gain");
    addChildComponent (*fineGainControl);

    presetButton->addListener (this);
    addChildComponent (*presetButton);
    addTitle (presetTitle, "PRESET");

    addTitle (safetyTitle, "SAFETY_CHANNEL");
    safetyButton->imageIndent.set (0.19f);
    safetyButton->addListener (this);
    addChildComponent (*safetyButton);

    buttonModeTitle.setText (juce::translate ("BUTTON_MODE"), false);
    buttonModeTitle.setAccessible (false);
    addAndMakeVisible (buttonModeTitle);
    buttonModeButton->addListener (this);
    addAndMakeVisible (*buttonModeButton);

    headerTiles = {{autoRecordButton.get(), &autoRecordTitle, 97}, {padButton.get(), &padTitle, 97}, {backlightButton.get(), &backlightTitle, 107}, {gainModeButton.get(), &gainModeTitle, 67}, {coarseGainButton.get(), &coarseGainTitle, 67}, {nullptr, &fineGainTitle, 67}, {presetButton.get(), &presetTitle, 67}, {modeButton.get(), &modeTitle, 67}, {safetyButton.get(), &safetyTitle, 67}, {buttonModeButton.get(), &buttonModeTitle, 77}, {ledsButton.get(), &ledsTitle, 97}};
    for (auto& tile : headerTiles)
        styleTileTitle (*tile.title);

    deviceKey.linkTo (storage->deviceKey);
    lifetime.connect (storage->isCalculating.changed, [this] (bool calculating)
                      { setTilesEnabled (calculating); });
    deviceBinding.followKeyChangesLeaving (
        deviceKey, [this]
        { unbindDevice(); },
        [this] (UID key)
        { bindDevice (key); });
    lifetime.connect (fineGainControl->value.changed, [this] (WirelessDevice::OutputFineGain v)
                      { writeFineGain (v); });
    Pellan2Settings::lookAndFeelChanged();
    Pellan2SettingsBase::lookAndFeelChanged();
}

Pellan2Settings::~Pellan2Settings()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Let go of the record while every slot on the key still has its page.
    deviceKey.set (emptySessionKey);
    lifetime.clear();
    deviceBinding.stopFollowing();
    deviceKey.changed.disconnect (&Property_Base<UID>::forceSet, &storage->deviceKey);
}

void Pellan2Settings::setTileVisible (juce::Component& title, juce::Component& button, bool visible)
{
    title.setVisible (visible);
    button.setVisible (visible);
}

void Pellan2Settings::bindDevice (UID key)
{
    auto& record = session.getDeviceState (key);
    if (key == emptySessionKey || record.uid != key)
        return;
    auto& w = record.wireless;
    const bool transmitter = key.deviceClass == DeviceClass::pellan2Tx;
    deviceBinding.clear();

    deviceBinding.follow (w.buttonMode, [this] (WirelessDevice::ButtonModeType m)
                          { showButtonMode ((int)m); });
    if (transmitter)
    {
        deviceBinding.followAndShow (w.lavGain, [this] (uint8_t v)
                                     { showLavalierPad (v); });
        deviceBinding.followAndShow (w.ledBrightness, [this] (WirelessDevice::LEDsBrightnessType v)
                                     { showLedsBrightness ((uint8_t)v); });
        deviceBinding.followAndShow (w.recordingMode, [this] (WirelessTxDevice::RecordingModeType m)
                                     { showRecordingMode ((int)m); });
    }
    else
    {
        deviceBinding.followAndShow (w.outputGainMode, [this] (WirelessDevice::OutputGainMode m)
                                     { showGainMode ((int)m); });
        deviceBinding.followAndShow (w.coarseGain, [this] (WirelessDevice::CoarseGain v)
                                     { showCoarseGain ((int)v); });
        deviceBinding.followAndShow (w.fineGain, [this] (WirelessDevice::OutputFineGain v)
                                     { showFineGain (v); });
        deviceBinding.followAndShow (w.presetGain, [this] (WirelessDevice::OutputPresetGain i)
                                     { showPresetGain ((int)i); });
        // The preset names come from the array: a renamed preset shows at once.
        deviceBinding.follow (w.gainPresets, [this, &w] (const WirelessGainPresets::GainPresetArray&)
                              { showPresetGain ((int)w.presetGain.get()); });
        deviceBinding.followAndShow (w.mergedMode, [this] (uint8_t v)
                                     {
            showOutputMode (v);
            showSafetyChannel(); });
        deviceBinding.followAndShow (w.backLight, [this] (uint8_t v)
                                     { showBacklight (v); });
        deviceBinding.followAndShow (w.safetyChannel, [this] (uint8_t)
                                     { showSafetyChannel(); });
    }
    showButtonMode ((int)w.buttonMode.get());

    setTileVisible (autoRecordTitle, *autoRecordButton, transmitter);
    setTileVisible (padTitle, *padButton, transmitter);
    setTileVisible (ledsTitle, *ledsButton, transmitter);
    setTileVisible (backlightTitle, *backlightButton, !transmitter);
    setTileVisible (gainModeTitle, *gainModeButton, !transmitter);
    setTileVisible (modeTitle, *modeButton, !transmitter);
    setTileVisible (safetyTitle, *safetyButton, !transmitter);
    setTileVisible (buttonModeTitle, *buttonModeButton, true);
    storage->showRecordingFormat.set (transmitter);
    storage->setVisible (transmitter);
    updateGainTiles();

    setSize (juce::jmax (1, getWidth()), transmitter ? transmitterHeight : receiverHeight);
    resized();
}

void Pellan2Settings::unbindDevice()
{
    presetsPopover->dismiss();
    buttonModePopOver->dismiss();
}

void Pellan2Settings::buttonClicked (juce::Button* b)
{
    Pellan2SettingsBase::buttonClicked (b);
    auto* record = findRecord();
    if (record == nullptr)
        return;
    auto& w = record->wireless;
    auto toggled = [] (uint8_t v)
    { return (uint8_t)(v == 0 ? 1 : 0); };

    if (b == autoRecordButton.get())
    {
        const int next = (int)w.recordingMode.get() + 1;
        w.recordingMode.set (WirelessTxDevice::RecordingModeType (next > 3 || next < 0 ? 0 : next));
    }
    else if (b == padButton.get())
    {
        w.lavGain.set (toggled (w.lavGain.get()));
    }
    else if (b == backlightButton.get())
    {
        w.backLight.set (toggled (w.backLight.get()));
    }
    else if (b == gainModeButton.get())
    {
        const int mode = (int)w.outputGainMode.get();
        if (mode >= 0 && mode <= 2)
            w.outputGainMode.set (WirelessDevice::OutputGainMode ((mode + 1) % 3));
    }
    else if (b == safetyButton.get())
    {
        w.safetyChannel.set (toggled (w.safetyChannel.get()));
    }
    else if (b == buttonModeButton.get())
    {
        if (isTransmitter())
            buttonModePopOver->show (buttonModeButton->getScreenBounds());
        else
            w.buttonMode.set ((int)w.buttonMode.get() >= 1 ? WirelessDevice::buttonNone : WirelessDevice::buttonMarker);
    }
    else if (b == presetButton.get())
    {
        presetsPopover->show (presetButton->getScreenBounds());
    }
}

void Pellan2Settings::showRecordingMode (int mode)
{
    static const char* const texts[] = {"Off", "ALWAYS", "BACKUP", "Button"};
    const bool known = mode >= 0 && mode <= 3;
    autoRecordButton->imageIndent.set (known && mode > 0 ? 0.21f : 0.19f);
    autoRecordButton->setToggleState (known && mode > 0, juce::dontSendNotification);
    autoRecordButton->setButtonText (known ? juce::translate (texts[mode]) : juce::String());
    autoRecordButton->setDescription (autoRecordTitle.getText() + " " + autoRecordButton->getButtonText());
}

void showLavalierPad (uint8_t v, juce::Button& button)
{
    button.setToggleState (v == 0, juce::dontSendNotification);
    button.setButtonText (juce::translate (v == 0 ? "On" : "Off"));
}

void Pellan2Settings::showLavalierPad (uint8_t v)
{
    ::showLavalierPad (v, *padButton);
}

void Pellan2Settings::showBacklight (uint8_t v)
{
    backlightButton->setToggleState (v != 0, juce::dontSendNotification);
    backlightButton->setButtonText (juce::translate (v != 0 ? "On" : "Off"));
    backlightButton->setDescription (backlightTitle.getText() + " " + backlightButton->getButtonText());
}

void Pellan2Settings::showGainMode (int mode)
{
    using WirelessIcons::Icon;
    static const char* const texts[] = {"COARSE", "FINE", "Camera"};
    static const Icon icons[] = {Icon::gainCoarse, Icon::gainFine, Icon::gainCamera};
    if (mode >= 0 && mode <= 2)
    {
        const auto c24 = AppColours::get (24);
        pellan2SetBothImages (*gainModeButton, WirelessIcons::makeRecoloured (icons[mode], AppColours::get (0), c24),
                              WirelessIcons::makeRecoloured (icons[mode], AppColours::get (0), c24));
        gainModeButton->setButtonText (juce::translate (texts[mode]));
    }
    else
    {
        gainModeButton->setImages (nullptr);
        gainModeButton->setButtonText ({});
    }
    gainModeButton->setDescription (gainModeTitle.getText() + " " + gainModeButton->getButtonText());
    updateGainTiles();
    resized();
}

void Pellan2Settings::updateGainTiles()
{
    const bool receiver = deviceKey.get().deviceClass == DeviceClass::pellan2Rx;
    int mode = -1;
    if (receiver)
        if (auto* record = findRecord())
            mode = (int)record->wireless.outputGainMode.get();
    setTileVisible (coarseGainTitle, *coarseGainButton, receiver && mode == 0);
    setTileVisible (fineGainTitle, *fineGainControl, receiver && mode == 1);
    setTileVisible (presetTitle, *presetButton, receiver && mode == 2);
}

void Pellan2Settings::showFineGain (WirelessDevice::OutputFineGain v)
{
    // A value the control cannot show is not taken in, so nothing goes back to the unit.
    if ((int)v < 0 || (int)v > 10)
        return;
    fineGainControl->value.set (v);
}

void Pellan2Settings::writeFineGain (WirelessDevice::OutputFineGain v)
{
    auto* record = findRecord();
    if (record == nullptr || deviceKey.get().deviceClass != DeviceClass::pellan2Rx)
        return;
    record->wireless.fineGain.set (v);
}

void Pellan2Settings::showPresetGain (int index)
{
    pellan2SetBothImages (*presetButton, WirelessIcons::make (WirelessIcons::Icon::triangleDown),
                          WirelessIcons::make (WirelessIcons::Icon::triangleDown));
    juce::String name;
    // An index from the unit outside the ten presets names none.
    if (auto* record = findRecord(); record != nullptr && index >= 0 && index < 10)
        name = record->wireless.gainPresets.get()[(size_t)index].name;
    presetButton->setButtonText (name);
    presetButton->setDescription (juce::translate ("Preset Gain") + " " + name);
}

void Pellan2Settings::showSafetyChannel()
{
    bool merged = false, on = false;
    if (auto* record = findRecord())
    {
        merged = record->wireless.mergedMode.get() == 1;
        on = merged && record->wireless.safetyChannel.get() == 1;
    }
    safetyButton->setToggleState (on, juce::dontSendNotification);
    safetyButton->setButtonText (juce::translate (on ? "On" : "Off"));
    safetyButton->setEnabled (merged);
    safetyTitle.setAlpha (merged ? 1.0f : 0.5f);
    safetyButton->setDescription (safetyTitle.getText() + " " + safetyButton->getButtonText());
}

void Pellan2Settings::showButtonMode (int mode)
{
    const auto deviceClass = deviceKey.get().deviceClass;
    auto icon = WirelessButtonModePopOver::getModeIcon (mode, deviceClass);
    buttonModeButton->imageIndent.set (mode == 3 ? 0.21f : 0.19f);
    if (icon != nullptr)
    {
        auto onIcon = icon->createCopy();
        pellan2SetBothImages (*buttonModeButton, std::move (icon), std::move (onIcon));
    }
    else
        buttonModeButton->setImages (nullptr);
    buttonModeButton->setButtonText (WirelessButtonModePopOver::getModeText (mode, deviceClass));
    buttonModeButton->setDescription (juce::translate ("Mode") + " " + buttonModeTitle.getText() + " " + buttonModeButton->getButtonText());
}

void Pellan2Settings::setTilesEnabled (bool calculating)
{
    for (auto& tile : headerTiles)
    {
        tile.title->setEnabled (!calculating);
        if (tile.button != nullptr)
            tile.button->setEnabled (!calculating);
    }
    fineGainControl->setEnabled (!calculating);
    powerLabel.setEnabled (!calculating);
    powerButton->setEnabled (!calculating);
    if (!calculating)
        showSafetyChannel();
}

void Pellan2Settings::resized()
{
    Pellan2SettingsBase::resized();
    headerFill->setBounds (headerArea);

    auto buttonOf = [this] (const HeaderTile& tile) -> juce::Component*
    {
        if (tile.button != nullptr)
            return tile.button;
        return fineGainControl.get();
    };
    int n = 0;
    for (auto& tile : headerTiles)
        if (buttonOf (tile)->isVisible())
            ++n;
    int x = (getWidth() - 78 * n + 22) / 2;
    for (auto& tile : headerTiles)
    {
        auto* button = buttonOf (tile);
        if (!button->isVisible())
            continue;
        button->setBounds (x, 19, 56, 56);
        tile.title->setBounds (x + 28 - tile.titleWidth / 2, 73, tile.titleWidth, 40);
        x += 78;
    }
}

void Pellan2Settings::lookAndFeelChanged()
{
    using WirelessIcons::Icon;
    const auto c14 = AppColours::get (14), c22 = AppColours::get (22), c24 = AppColours::get (24);
    auto standard = [&] (ColouredDrawableButton& b)
    { b.setColours (c14, c14, c22, c14); };

    pellan2SetBothImages (*autoRecordButton, WirelessIcons::make (Icon::recordOff),
                          WirelessIcons::makeRecoloured (Icon::recordOn, pellan2Grey848484, AppColours::get (26)));
    standard (*autoRecordButton);
    pellan2SetBothImages (*padButton, WirelessIcons::makeRecoloured (Icon::padOff, AppColours::get (0), c22),
                          WirelessIcons::makeRecoloured (Icon::padOn, AppColours::get (0), c24));
    standard (*padButton);
    auto dimSun = WirelessIcons::make (Icon::sun);
    dimSun->setAlpha (0.25f);
    pellan2SetBothImages (*backlightButton, std::move (dimSun), WirelessIcons::makeRecoloured (Icon::sun, pellan2Grey848484, c24));
    standard (*backlightButton);
    standard (*gainModeButton);
    standard (*presetButton);
    standard (*buttonModeButton);
    setRecolouredButtonImages (*safetyButton, WirelessIcons::make (Icon::safety), WirelessIcons::make (Icon::safety), pellan2Grey848484, c24,
                               juce::Colours::transparentBlack);
    standard (*safetyButton);
    for (auto* b : {autoRecordButton.get(), padButton.get(), backlightButton.get(), gainModeButton.get(), safetyButton.get(), buttonModeButton.get()})
        b->repaint();
    presetButton->repaint();
}
