#pragma once

// The X, Y, W and H fields of the transform editor's floating bar, in pairs. Each keeps an
// int property equal to its part of the edited transform's output rectangle and writes the
// transform, limited to the canvas, when the user changes it.
//
// Message thread only.

#include "switcher/ZantorInfo.h"
#include "ui/common/RecordBinding.h"
#include "ui/switcher/panels/scene/Spinner.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

/** The shared part of the four fields: the edited transform and the follow of one of its
    output rectangle's parts. */
class TransformFieldSpinner : public Spinner<int>
{
public:
    /** Which part of the output rectangle a field shows. */
    enum class Field
    {
        x,
        y,
        width,
        height
    };

    TransformFieldSpinner (Property_Base<ZantorInfo::TransformInfo>& transform, Property_Base<int>& value, Field field, const juce::String& captionText,
                           int pixelsPerStep);

    void updateText() override;

protected:
    Property_Base<ZantorInfo::TransformInfo>& transform;

private:
    int fieldOf (const ZantorInfo::TransformInfo&) const;

    const Field field;
    sigslot::scoped_connection transformConnection;
};

/** x of the output rectangle, one per pointer pixel. */
class XSpinner : public TransformFieldSpinner
{
public:
    XSpinner (Property_Base<ZantorInfo::TransformInfo>& transform, Property_Base<int>& value);
    void setValue (int newValue) override;
    void nudge (int delta) override { setValue (value.get() + delta); }
};

/** y of the output rectangle, one per pointer pixel. */
class YSpinner : public TransformFieldSpinner
{
public:
    YSpinner (Property_Base<ZantorInfo::TransformInfo>& transform, Property_Base<int>& value);
    void setValue (int newValue) override;
    void nudge (int delta) override { setValue (value.get() + delta); }
};

/** Width or height of the output rectangle, two per two pointer pixels (so the centre stays
    on whole pixels); scales about the centre with the aspect lock on, crops about it with
    the lock off. */
class SizeSpinner : public TransformFieldSpinner
{
public:
    SizeSpinner (Property_Base<ZantorInfo::TransformInfo>& transform, Property_Base<bool>& aspectLocked, Property_Base<int>& value, Field field,
                 const juce::String& captionText);
    void setValue (int newValue) override;
    void nudge (int delta) override { setValue (value.get() + 2 * delta); }

private:
    const bool isWidth;
    Property_Base<bool>& aspectLocked;
};

class WSpinner : public SizeSpinner
{
public:
    WSpinner (Property_Base<ZantorInfo::TransformInfo>& transform, Property_Base<bool>& aspectLocked, Property_Base<int>& value)
        : SizeSpinner (transform, aspectLocked, value, Field::width, "W")
    {
    }
};

class HSpinner : public SizeSpinner
{
public:
    HSpinner (Property_Base<ZantorInfo::TransformInfo>& transform, Property_Base<bool>& aspectLocked, Property_Base<int>& value)
        : SizeSpinner (transform, aspectLocked, value, Field::height, "H")
    {
    }
};

/** The X and Y fields side by side in one grey frame. */
class XYSpinner : public juce::Component
{
public:
    Property_Base<bool> editing{false};
    Property_Base<int> xValue{0};
    Property_Base<int> yValue{0};

    explicit XYSpinner (Property_Base<ZantorInfo::TransformInfo>& transform);

    void paint (juce::Graphics&) override;
    void resized() override;

    XSpinner xSpinner;
    YSpinner ySpinner;

private:
    RecordBinding binding;
};

/** The W and H fields with the aspect-lock button between them. */
class WHSpinner : public juce::Component
{
public:
    Property_Base<bool> editing{false};
    /** Not stored: every editor starts unlocked. */
    Property_Base<bool> aspectLocked{false};
    Property_Base<int> wValue{0};
    Property_Base<int> hValue{0};

    explicit WHSpinner (Property_Base<ZantorInfo::TransformInfo>& transform);

    void paint (juce::Graphics&) override;
    void resized() override;

    WSpinner wSpinner;
    HSpinner hSpinner;
    juce::DrawableButton lockButton{"", juce::DrawableButton::ImageFitted};

private:
    RecordBinding binding;
    sigslot::scoped_connection lockConnection;
};

/** The one-pixel grey frame of a spinner pair. */
void paintSpinnerPairFrame (juce::Graphics&, juce::Rectangle<int> area);
