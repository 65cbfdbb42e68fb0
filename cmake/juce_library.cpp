// JUCE module sources are added to this library by the juce::juce_* targets.
