#pragma once

// Per-model default values of the processing records, and the two-way link between a
// device object's records and its processing block's records.

#include "devices/MicProcessingParams.h"

#include <cstdint>
#include <vector>

/** Returns the record with the model defaults of productId for its current kind (kind 0
    and the group not in force are kept; a kind-1 reset also clears levorantFlag). */
CompressorParams withModelDefaults (CompressorParams record, uint16_t productId);
/** Returns the record with the noise-gate defaults of productId; `enabled` is kept. */
NoiseGateParams withModelDefaults (NoiseGateParams record, uint16_t productId);
/** Returns the record with the exciter defaults of productId (`extra` 200); `enabled` is kept. */
ShimraExciterParams withModelDefaults (ShimraExciterParams record, uint16_t productId);
/** Returns the record with the bass-enhancer defaults of productId; `enabled` is kept. */
GrundelParams withModelDefaults (GrundelParams record, uint16_t productId);

/** Sets the property to its record with the model defaults (signals only a change). */
void resetToModelDefaults (Property_Base<CompressorParams>& record, uint16_t productId);
/** Sets the property to its record with the model defaults (signals only a change). */
void resetToModelDefaults (Property_Base<NoiseGateParams>& record, uint16_t productId);
/** Sets the property to its record with the model defaults (signals only a change). */
void resetToModelDefaults (Property_Base<ShimraExciterParams>& record, uint16_t productId);
/** Sets the property to its record with the model defaults (signals only a change). */
void resetToModelDefaults (Property_Base<GrundelParams>& record, uint16_t productId);
/** Resets all four records of the block to the model defaults of productId. */
void resetToModelDefaults (MicProcessingParams& block, uint16_t productId);

/** Returns true when every float of the record is finite. */
bool isFiniteRecord (const CompressorParams& r);
/** Returns true when every float of the record is finite. */
bool isFiniteRecord (const NoiseGateParams& r);
/** Returns true when every float of the record is finite. */
bool isFiniteRecord (const ShimraExciterParams& r);
/** Returns true when every float of the record is finite. */
bool isFiniteRecord (const GrundelParams& r);

/** Links a device object's record (source) to its block's record (target): the target
    takes the source's value now and each later change of the source (checked set); each
    change of the target is forced onto the source, so values read from the device always
    reach the source's observers. A record holding NaN or infinity is not passed on by the
    checked direction: the block must never send it. With `connections` the link ends with them. */
void bindCompressorProperty (Property_Base<CompressorParams>& source, Property_Base<CompressorParams>& target, std::vector<sigslot::scoped_connection>* connections = nullptr);
/** The same link for noise-gate records. */
void bindNoiseGateProperty (Property_Base<NoiseGateParams>& source, Property_Base<NoiseGateParams>& target, std::vector<sigslot::scoped_connection>* connections = nullptr);
/** The same link for exciter records. */
void bindShimraExciterProperty (Property_Base<ShimraExciterParams>& source, Property_Base<ShimraExciterParams>& target, std::vector<sigslot::scoped_connection>* connections = nullptr);
/** The same link for bass-enhancer records. */
void bindGrundelProperty (Property_Base<GrundelParams>& source, Property_Base<GrundelParams>& target, std::vector<sigslot::scoped_connection>* connections = nullptr);
