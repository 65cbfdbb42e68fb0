#include "ui/common/DismissCallOutBox.h"

void dismissEnclosingCallOutBox (juce::Component& component)
{
    if (auto* box = component.findParentComponentOfClass<juce::CallOutBox>())
        box->dismiss();
}
