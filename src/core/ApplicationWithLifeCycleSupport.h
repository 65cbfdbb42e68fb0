#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The program's base application class: a JUCE application that later gains the
    observable suspended state and the in-process restart. */
class ApplicationWithLifeCycleSupport : public juce::JUCEApplication
{
public:
    ApplicationWithLifeCycleSupport() = default;
};
