// morph: the physical workbook's sheets that describe the river's shape and side inputs —
// spates, tributary inflows, backwaters, margins and eddies, debris fans, tributaries and
// substrate by reach — and the look-up from a river mile to its reach.
#pragma once
#include "physical/morph.h"
#include "platform/basic/basic.h"
#include "state/morph_state.h"

#include <string>

namespace morph {

// The first reach of 1..NReaches that holds the mile, both ends included, so a mile on the
// boundary of two reaches belongs to the upstream one; 0 when no reach holds it.
basic::Integer ReachOfMile(float mile);

// LoadTribInflows, telling whether the sheet was read: false when it could not be (the reason
// has been shown and the tributary tables are as they were).
bool ReadTribInflows(const std::string& workbook, const std::string& sheet);
// CumTribFlow of record months 1..lastMonth: each simulated reach's tributary inflow summed
// with the reaches above it.
void SumTribInflows(int lastMonth);

// Substrate fractions of each stage slice: those of the discharge level its mid-height reaches.
void ComputeSliceSubstrate();

} // namespace morph
