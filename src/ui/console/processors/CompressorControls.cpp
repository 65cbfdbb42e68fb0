/*
 * Shows the compressor record on five rotaries and turns a rotary movement into an edit of one
 * field of that record. The constructor pairs each rotary with a pointer to its field, so
 * editFieldOnTurn() knows which one to replace; in the other direction a change of the record
 * reaches showParams(), which refreshes the five rotaries together.
 */
#include "ui/console/processors/CompressorControls.h"

using namespace ProcessorPanels;

CompressorControls::CompressorControls (Property_Base<CompressorParams>& c)
    : thresholdRotary (std::make_unique<ParameterRotary> (rotaryName ("THRESHOLD"), -60.0f, 0.0f, "dB", ParameterRotary::labelsRight))
    , ratioRotary (std::make_unique<RatioRotary> (rotaryName ("RATIO"), 1.5f, 4.5f, ":1"))
    , attackRotary (std::make_unique<AttackRotary> (rotaryName ("ATTACK"), 0.1f, 10.0f, "ms"))
    , releaseRotary (std::make_unique<AttackRotary> (rotaryName ("RELEASE"), 5.0f, 200.0f, "ms"))
    , gainRotary (std::make_unique<ParameterRotary> (rotaryName ("GAIN"), 0.0f, 9.0f, "dB", ParameterRotary::labelsRight))
    , compressor (c)
{
    setOpaque (false);
    const std::pair<ParameterRotary*, float CompressorParams::*> fields[] = {
        {thresholdRotary.get(), &CompressorParams::threshold}, {ratioRotary.get(), &CompressorParams::ratio}, {attackRotary.get(), &CompressorParams::attack}, {releaseRotary.get(), &CompressorParams::release}, {gainRotary.get(), &CompressorParams::gain}};
    for (auto& [rotary, field] : fields)
    {
        styleProcessorRotary (*rotary);
        addAndMakeVisible (*rotary);
    }
    for (auto& [rotary, field] : fields)
        editFieldOnTurn (guard, *rotary, compressor, field);

    compressorConnection = compressor.changed.connect ([this] (const CompressorParams& p)
                                                       { showParams (p); });
    // The connection reports changes only, so the record's present state is shown once by hand.
    showParams (compressor.get());
}

CompressorControls::~CompressorControls()
{
    compressorConnection.disconnect();
}

void CompressorControls::showParams (const CompressorParams& p)
{
    // Goes through the same guard that was given to editFieldOnTurn(), so that showing a value is
    // not taken for a turn and written back.
    guard.showAll (p.enabled, {{thresholdRotary.get(), p.threshold}, {ratioRotary.get(), p.ratio}, {attackRotary.get(), p.attack}, {releaseRotary.get(), p.release}, {gainRotary.get(), p.gain}});
}

void CompressorControls::resized()
{
    placeOnGrid (getWidth(), getHeight(), {thresholdRotary.get(), attackRotary.get(), gainRotary.get()}, {ratioRotary.get(), releaseRotary.get()});
}
