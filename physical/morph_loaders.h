// morph: the physical workbook's sheets that describe the river's shape and side inputs —
// spates, tributary inflows, backwaters, margins and eddies, debris fans, tributaries and
// substrate by reach — and the look-up from a river mile to its reach.
#pragma once
#include "physical/morph.h"
#include "platform/basic/basic.h"

#include <string>

namespace morph {

// Spate (flood event) number by record month (0 To 600); 0 where the sheet has no row.
extern basic::Array<basic::Integer> SpateNum;
// mg/L divided by this is grams per cubic foot.
extern float MgLPerGFt3;
// Sum of the reach's debris-fan basin areas (FirstReach To LastReach), sq ft.
extern basic::Array<float> FanBasinArea;
// Tributaries in the order of the tributary sheet, and the reach each enters (0 To 2).
extern basic::Integer NTribs;
extern basic::Array<basic::Integer> TribReach;
// Discharge levels of every substrate transect, their discharges (0 To MaxQLevels, cfs), and
// the mean fraction of bed in each substrate class by reach and level
// (FirstReach To NReaches, 0 To MaxQLevels, 0 To 5).
extern basic::Integer MaxQLevels;
extern basic::Array<basic::Long> SubstrateQ;
extern basic::Array<float> SubstrateFrac;
// "fines", "sand", "gravel/cobble", "talus", "bedrock" (0 To 5).
extern basic::Array<std::string> SubstrateName;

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
