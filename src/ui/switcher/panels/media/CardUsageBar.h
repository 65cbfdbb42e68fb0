#pragma once

// The media library's card line: the switcher's microSD card name, a bar of how full it is
// and "1.2 GB of 29.7 GB used"; without a card, a request to insert one. It follows the
// window's device key from the key's first change on and reads the card status the
// switcher's state model keeps.
//
// Message thread only.

#include "ui/common/RecordBinding.h"
#include "ui/switcher/panels/media/MediaLibraryPanel.h"

#include <cstdint>

class MediaLibraryPanel::uSDComponent : public juce::Component
{
public:
    /** `windowKey` must outlive the bar. */
    uSDComponent (Session& session, Property_Base<UID>& windowKey);
    ~uSDComponent() override;

    /** Binds to the card status of that switcher; the none key unbinds and keeps the picture. */
    void deviceChanged (UID key);
    /** Re-reads the card status and repaints. */
    void update();

    /** Returns a byte count as text in steps of 1024 ("1 KB", "1.5 MB", "29.8 GB"). */
    static juce::String formatSize (uint64_t bytes);

    bool isCardPresent() const { return present; }
    const juce::String& getCardName() const { return cardName; }
    const juce::String& getUsageText() const { return usageText; }
    float getUsedFraction() const { return usedFraction; }
    /** The colour of the bar's fill now: red from 90 % used, else cyan. */
    juce::Colour getFillColour() const;
    /** The fill's width in a bar of the current size. */
    int getFillWidth() const;

    void paint (juce::Graphics& g) override;

private:
    Session& session;
    Property_Base<UID>& windowKey;
    std::unique_ptr<juce::Drawable> cardIcon;
    bool present = false;
    juce::String cardName;
    juce::String usageText;
    float usedFraction = 0.0f;
    RecordBinding cardBinding;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (uSDComponent)
};
