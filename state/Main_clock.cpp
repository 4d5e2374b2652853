// The model clock, the dimensioning of every per-reach array once the reach-breaks file has
// given the reaches, and of the catalogue tables and the store once the catalogue is read.
#include "state/Main_state.h"

namespace Main {

using basic::I16;

void SetSimDate(Integer year, Integer month) {
    StepFlags(2) = basic::True;
    StepFlags(3) = basic::False;
    CumMonth = I16(year * 12 + month - 12);
    // From calendar year 98 on the run reuses the input record from year 48.
    if (CurYear > 97) {
        HydMonth = I16((CurYear - 98) * 12 + month);
        HydYear = I16(CurYear - 50);
    } else {
        HydMonth = I16((CurYear - 48) * 12 + month);
        HydYear = CurYear;
    }
    RunHydMonth = HydMonth;
    YearsDone = I16(year - 1);
}

void AllocReachArrays() {
    state::SizeToRiver();
}

void AllocGraphTables() {
    state::SizeBy(NGraphs);
    state::SizeBy(MaxSets);
    Results.Clear();
    SlotMonths.Fill(0);
    SlotStartYear.Fill(0);
}

} // namespace Main
