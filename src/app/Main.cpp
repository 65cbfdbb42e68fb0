#include "ui/shell/CorvaneApplication.h"

// The entry point hands JUCE a factory for the application object.
static juce::JUCEApplicationBase* createCorvaneApplication()
{
    return new CorvaneApplication();
}

int main (int argc, char* argv[])
{
    juce::JUCEApplicationBase::createInstance = &createCorvaneApplication;
    return juce::JUCEApplicationBase::main (argc, (const char**) argv);
}
