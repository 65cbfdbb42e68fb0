#include "ui/switcher/panels/RecStreamViewPanel.h"

#include "core/Session.h"
#include "switcher/ZantorInfo.h"
#include "ui/switcher/ZantorLookAndFeel.h"

RecStreamViewPanel::RecStreamViewPanel (Session& s, Property_Base<BaseSessionInfo::UID>& uid)
    : session (s)
    , deviceUID (uid)
{
    setInterceptsMouseClicks (false, false);
    setSize (232, 66);
    keyConnection = deviceUID.changed.connect ([this] (BaseSessionInfo::UID key)
                                               { follow (key); });
    follow (deviceUID.get());
}

RecStreamViewPanel::~RecStreamViewPanel() = default;

void RecStreamViewPanel::follow (BaseSessionInfo::UID key)
{
    deviceConnections.clear();
    followed = key;
    if (key != emptySessionKey)
    {
        auto& info = session.getZantorInfo (key);
        deviceConnections.emplace_back (info.record.changed.connect ([this] (bool)
                                                                     { readState(); }));
        deviceConnections.emplace_back (info.live.changed.connect ([this] (bool)
                                                                   { readState(); }));
        deviceConnections.emplace_back (info.activeTimes.changed.connect ([this] (const std::pair<juce::String, juce::String>&)
                                                                          { readState(); }));
    }
    readState();
}

void RecStreamViewPanel::readState()
{
    if (followed == emptySessionKey)
    {
        recording = live = false;
        recordTime = streamTime = {};
    }
    else
    {
        auto& info = session.getZantorInfo (followed);
        recording = info.record.get();
        live = info.live.get();
        recordTime = info.activeTimes.get().first;
        streamTime = info.activeTimes.get().second;
    }
    repaint();
}

void RecStreamViewPanel::paint (juce::Graphics& g)
{
    auto area = getLocalBounds().reduced (6);
    const auto drawMark = [&g] (juce::Rectangle<int> r, const juce::String& label, const juce::String& time, bool lit, juce::Colour litColour)
    {
        auto top = r.removeFromTop (r.getHeight() / 2);
        g.setColour (lit ? litColour : juce::Colour (0xFF575757));
        g.fillEllipse (top.removeFromLeft (top.getHeight()).reduced (6).toFloat());
        g.setColour (lit ? juce::Colours::white : juce::Colour (0xFF6C6C6C));
        g.setFont (getZantorFontWithPointHeight (16.0f));
        g.drawText (label, top.withTrimmedLeft (4), juce::Justification::centredLeft, true);
        g.setFont (getZantorFontWithPointHeight (14.0f));
        g.drawText (time, r, juce::Justification::centredLeft, true);
    };
    drawMark (area.removeFromLeft (area.getWidth() / 2), "REC", recordTime, recording, juce::Colour (0xFFFF0055));
    drawMark (area, "LIVE", streamTime, live, juce::Colour (0xFF1FEF81));
}
