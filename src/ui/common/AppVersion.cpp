/*
 * Keeps one version string, built on first call and shared afterwards.
 */
#include "ui/common/AppVersion.h"

const juce::String& getAppVersionString()
{
    static const juce::String version{"2.0.56"};
    return version;
}
