#include "ui/common/FirmwareNotices.h"

juce::String updateServiceAdvice()
{
    return juce::translate ("To get it, set an update service (the \"UpdateServiceUrl\" setting) and restart Corvane.");
}

juce::String unsuppliedFirmwareText (FirmwareVersion newest)
{
    return juce::translate ("Newer firmware (Version <VERSION>) exists, but this installation cannot supply it.").replace ("<VERSION>", formatVersion (newest))
           + " " + updateServiceAdvice();
}

juce::String unsuppliedFirmwareHint (bool aUnitWaits)
{
    if (aUnitWaits)
        return juce::translate ("A device needs firmware this installation cannot supply before it can be used.") + " " + updateServiceAdvice();
    return juce::translate ("Newer firmware exists that this installation cannot supply.") + " " + updateServiceAdvice();
}
