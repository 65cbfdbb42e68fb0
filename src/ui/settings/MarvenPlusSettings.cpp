/*
 * Turns clicks on a row of microphone controls into writes to the shown slot, and slot changes
 * back into button images and texts. The two directions meet only in the slot: buttonClicked draws
 * nothing itself, and the followers installed by bindDevice redraw a button once its property
 * changes. The input level travels from call-out slider to control to slot through the base page.
 * Saving is separate and checks the device key by itself.
 */
#include "ui/settings/MarvenPlusSettings.h"

#include "core/DeviceClasses.h"
#include "devices/ProcessingModelDefaults.h"
#include "devices/usbmic/MarvenPlus.h"
#include "transport/hid/DeviceClassIds.h"
#include "transport/hid/SupportedModels.h"
#include "ui/common/AppColours.h"
#include "ui/common/SettingsGlyphs.h"

namespace
{
/** Reloads a processor's model defaults and switches it to the other state (signals only a change). */
template <typename Params>
void marvenToggleProcessor (Property_Base<Params>& record)
{
    // Kept before the reset, which may replace the flag with the model's default. If a processor
    // is on and its default is off, negating the reloaded flag would switch it on again; negating
    // this copy switches it off.
    const bool wasOn = record.get().enabled;
    resetToModelDefaults (record, firstProductIdOfClass (DeviceClass::marvenPlus));
    auto value = record.get();
    value.enabled = !wasOn;
    record.set (value);
}

// The order is fixed by the icon numbers 0 to 3 that showProcessor receives; it indexes without a
// range check.
const SettingsGlyphs::Glyph marvenProcessorIcons[] = {SettingsGlyphs::Glyph::noiseGate, SettingsGlyphs::Glyph::compressor,
                                                      SettingsGlyphs::Glyph::exciter, SettingsGlyphs::Glyph::bassEnhancer};
} // namespace

MarvenPlusSettings::MarvenPlusSettings (Session& s)
    : MicrophoneRowPage (s, DeviceClass::marvenPlus)
{
    addRow (inputLevel, inputLevelCaption, juce::translate ("INPUT_LEVEL"));
    addRow (hpf, hpfCaption, juce::translate ("HPF"));
    addRow (noiseGateButton, noiseGateCaption, juce::translate ("NOISE_GATE"));
    addRow (compressorButton, compressorCaption, juce::translate ("COMPRESSOR"));
    addRow (exciterButton, exciterCaption, juce::translate ("SHIMRA_EXCITER"));
    addRow (bassEnhancerButton, bassEnhancerCaption, juce::translate ("GRUNDEL"));
    // addRow hides the captions from accessibility clients, so each control carries the text
    // itself. It is read from the captions, hence after the addRow calls.
    const std::pair<juce::Component*, juce::Label*> described[] = {{&inputLevel, &inputLevelCaption}, {&hpf, &hpfCaption}, {&noiseGateButton, &noiseGateCaption}, {&compressorButton, &compressorCaption}, {&exciterButton, &exciterCaption}, {&bassEnhancerButton, &bassEnhancerCaption}};
    for (auto [control, caption] : described)
        control->setDescription (caption->getText());
    noiseGateButton.imageIndent.set (0.2f);
    compressorButton.imageIndent.set (0.15f);
    exciterButton.imageIndent.set (0.2f);
    bassEnhancerButton.imageIndent.set (0.2f);
    addCallout (inputLevel.getCallout());

    for (auto* b : {(ColouredDrawableButton*)&hpf, (ColouredDrawableButton*)&noiseGateButton, (ColouredDrawableButton*)&compressorButton,
                    (ColouredDrawableButton*)&exciterButton, (ColouredDrawableButton*)&bassEnhancerButton})
        addFramedButton (*b);
    saveConnection = saveRequested.connect ([this]
                                            { forwardSaveRequest(); });
    connectInputLevel (inputLevel, 0);
    lookAndFeelChanged();
    showHpfState (hpf, highPassOff);
    showProcessor (noiseGateButton, 0, false);
    showProcessor (compressorButton, 1, false);
    showProcessor (exciterButton, 2, false);
    showProcessor (bassEnhancerButton, 3, false);
}

MarvenPlusSettings::~MarvenPlusSettings()
{
    // Drops the slot's followers while the buttons they draw on still exist; the members are
    // destroyed right after this body.
    releaseDevice();
}

// The key parameter is unused because slot() looks up deviceKey, which already holds the new key
// here.
void MarvenPlusSettings::bindDevice (UID)
{
    auto& s = slot();
    followInputLevel (inputLevel, 0);
    binding.followAndShow (s.highPass, [this] (HighPassFiltrable v)
                           { showHpfState (hpf, v); });
    binding.followAndShow (s.processing.noiseGate, [this] (const NoiseGateParams& p)
                           { showProcessor (noiseGateButton, 0, p.enabled); });
    binding.followAndShow (s.processing.compressor, [this] (const CompressorParams& p)
                           { showProcessor (compressorButton, 1, p.enabled); });
    binding.followAndShow (s.processing.exciter, [this] (const ShimraExciterParams& p)
                           { showProcessor (exciterButton, 2, p.enabled); });
    binding.followAndShow (s.processing.bassEnhancer, [this] (const GrundelParams& p)
                           { showProcessor (bassEnhancerButton, 3, p.enabled); });
}

void MarvenPlusSettings::buttonClicked (juce::Button* button)
{
    // Without a device, slot() would return the session's default slot and a click would change
    // that. The signal below goes out in either case.
    if (deviceKey.get() != emptySessionKey)
    {
        auto& p = slot().processing;
        if (button == &hpf)
            slot().highPass.set (nextStep (slot().highPass.get()));
        else if (button == &noiseGateButton)
            marvenToggleProcessor (p.noiseGate);
        else if (button == &compressorButton)
            marvenToggleProcessor (p.compressor);
        else if (button == &exciterButton)
            marvenToggleProcessor (p.exciter);
        else if (button == &bassEnhancerButton)
            marvenToggleProcessor (p.bassEnhancer);
    }
    settingsChanged();
}

void MarvenPlusSettings::timerCallback()
{
    applySlider (inputLevel);
}

void MarvenPlusSettings::forwardSaveRequest()
{
    // A device that has left the session gets nothing.
    const auto key = deviceKey.get();
    // The uid test rejects a slot that doesn't belong to this key. The first test is still needed:
    // a default slot with the no-device key as its uid would pass the second.
    if (key != emptySessionKey && session.getDeviceState (key).uid == key)
        session.getFamilyRecord<MarvenPlusSlotRecord> (key).saveToMicrophone();
}

void MarvenPlusSettings::showProcessor (SettingsButton& button, int icon, bool on)
{
    button.setButtonText (juce::translate (on ? "ON" : "OFF"));
    // Notifying would make JUCE send a click, and buttonClicked would then toggle the processor
    // that is only being displayed.
    button.setToggleState (on, juce::dontSendNotification);
    auto image = SettingsGlyphs::make (marvenProcessorIcons[icon]);
    if (on)
        image->replaceColour (AppColours::get (1), AppColours::get (24));
    // Copied after the recolouring, so both images match, and before the move, which leaves
    // `image` empty.
    auto copy = image->createCopy();
    setRecolouredButtonImages (button, std::move (image), std::move (copy), juce::Colours::transparentBlack,
                               juce::Colours::transparentBlack, juce::Colours::transparentBlack);
}
