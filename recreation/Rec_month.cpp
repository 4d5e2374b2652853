// Rec: the recreation month step — usable campsites under the sand the eddies hold, the
// rafting window's two campsite charts — and the economic values of angling and rafting.
#include "recreation/Rec.h"
#include "recreation/Rec_effort.h"

#include "platform/inputs/input_report.h"
#include "physical/Sediment.h"
#include "physical/Sediment_capacity.h"
#include "platform/workbook/workbook.h"
#include "state/Main_state.h"

#include <cmath>

namespace Rec {

// Capacity is refreshed before the charts because PlotDemandCapacity reads ReachCampCap. It is
// refreshed even while the rafting window is hidden; a month outside 1..12 changes nothing,
// RecMonth included.
void MonthStep(Integer month) {
    if (month < 1 || month > 12)
        return;
    RecMonth = month;
    UpdateCampCapacity();
    if (RaftingShown != basic::False) {
        PlotDemandCapacity(month);
        PlotCampUse(month);
    }
}

// Adds up the sand in each reach's slices, turns the sum into a point on that reach's beach curve,
// and copies the three capacities found there into ReachCampCap.
void UpdateCampCapacity() {
    using namespace Sediment;
    if (!ReachCampCap.IsDimensioned())
        return;
    for (int r = Main::FirstReach; r <= Main::LastReach; ++r) {
        if (!ReachCampCap.InRange({1, r}))
            continue;
        // Without the sand tables or the beach curves of a reach there is nothing to camp on.
        if (!SandStore.InRange({1, r, 0}) || !BeachSliceLo.InRange({r}) ||
            !BeachStoreCap.InRange({r}) || !BeachCurve.InRange({r, 3, 50})) {
            for (int k = 1; k <= 3; ++k)
                ReachCampCap(k, r) = 0;
            continue;
        }
        float sand = 0;
        // A slice outside the sand table adds nothing, and a reach whose high slice lies below its
        // low one keeps a sum of 0.
        for (int s = BeachSliceLo(r); s <= BeachSliceHi(r); ++s)
            if (SandStore.InRange({1, r, s}))
                sand += SandStore(1, r, s);
        const int p = BeachCurvePoint(r, sand);
        for (int k = 1; k <= 3; ++k)
            ReachCampCap(k, r) = BeachCurve(r, k, p);
    }
}

// Reads all twelve months into local arrays and copies them to the shared tables only once every
// row has passed, so a refused sheet never leaves them half updated. A missing file is rethrown to
// the caller; other exceptions end in a message and a normal return.
void LoadEconomicValues(const std::string& workbook, const std::string& sheet) {
    Integer dolDayAng[13] = {}, commercial[13] = {}, privateTrip[13] = {};
    const std::string where = workbook + ", sheet " + sheet;
    try {
        wb::Workbook book = wb::Workbook::open(workbook);
        auto rs = book.openSheet(sheet);
        int m = 0;
        // Rows after the twelfth are ignored; m is also the count of months tested after the loop.
        for (rs->MoveFirst(); !rs->eof() && m < 12; rs->MoveNext()) {
            ++m;
            // An angler-day's dollars are summed over the year's effort in 32 bits.
            struct Column {
                const char* name;
                Integer* into;
                double lo, hi;
            };
            const Column columns[] = {{"Dol_Day_Ang", dolDayAng, 0, MaxAnglerDayDollars},
                                      {"Dol_Com_Trp", commercial, -32768, 32767},
                                      {"Dol_Priv_Trp", privateTrip, -32768, 32767}};
            for (const auto& [name, into, lo, hi] : columns) {
                const wb::Value& v = rs->field(name);
                // A value that is not a number becomes NaN, which the finite test refuses.
                const double x = v.numOr(std::nan(""));
                // The half dollar either side admits what still rounds to a whole number in range:
                // with a limit of 1000, 1000.4 passes and 1000.5 is refused. It also keeps the
                // conversion to Integer from overflowing.
                if (v.isEmpty() || !std::isfinite(x) || !(x > lo - 0.5 && x < hi + 0.5)) {
                    // The row is given as m + 1 because the headings take the first one: January
                    // is row 2.
                    inputs::showInputMessage(
                        "The economic values in " + where + " cannot be used: row " +
                        std::to_string(m + 1) + " (month " + std::to_string(m) + ") has " +
                        (v.isEmpty() ? std::string("no value")
                                     : std::string("\"").append(v.text()).append("\"")) +
                        " for \"" + name + "\", where a whole number of dollars from " +
                        basic::CStr(lo) + " to " + basic::CStr(hi) +
                        " belongs.\nThe economic values are unchanged.");
                    return;
                }
                into[m] = basic::CInt(x);
            }
        }
        rs->Close();
        book.Close();
        if (m < 12) {
            inputs::showInputMessage("The economic values in " + where + " hold " +
                                     std::to_string(m) +
                                     " months, not 12 (one row a month "
                                     "from January).\nThe economic values are unchanged.");
            return;
        }
    } catch (const std::exception& e) {
        if (inputs::isMissingFile(e))
            throw;
        inputs::showInputMessage("The economic values in " + where + " could not be read:\n" +
                                 inputs::errorDescription(e) +
                                 "\nThe economic values are unchanged.");
        return;
    }
    for (int m = 1; m <= 12; ++m) {
        DolDayAng(m) = dolDayAng[m];
        TripEconValue(1, m) = commercial[m];
        TripEconValue(2, m) = privateTrip[m];
    }
}

// A month's dollars are launches a day x party size x days x dollars: 2 launches of 16 people over
// 30 days at 100 give 96000.
RaftingYearValue RaftingValue() {
    RaftingYearValue value;
    for (int i = 1; i <= NTripTypes && i <= 3; ++i) {
        // Trip types 1 and 2 take the commercial dollars, type 3 the private ones; types beyond 3
        // add nothing.
        const int type = i <= 2 ? 1 : 2;
        for (int m = 1; m <= 12; ++m) {
            const float v = LaunchSched(i, m) * static_cast<float>(PartySize(i)) *
                            Main::DaysInMonth(m) * static_cast<float>(TripEconValue(type, m));
            // Each month is rounded before it is added, so the commercial and private parts sum
            // exactly to the total.
            const double dollars = std::nearbyint(static_cast<double>(v));
            (type == 1 ? value.commercial : value.privateTrips) += dollars;
            value.total += dollars;
        }
    }
    return value;
}

// Charts one value per camp, in camp order: its use over the three first indexes, summed and
// multiplied by the days of the month.
void PlotCampUse(Integer month) {
    if (month < 1 || month > 12 || !CampUse.IsDimensioned())
        return;
    grCampUse.ClearAll();
    const float days = Main::DaysInMonth(month);
    for (int c = 1; c <= NCamps; ++c) {
        grCampUse.AppendValue(
            0, (CampUse(1, c, month) + CampUse(2, c, month) + CampUse(3, c, month)) * days);
    }
    grCampUse.Draw();
}

void PlotDemandCapacity(Integer month) {
    if (RaftingShown == basic::False || month < 1 || month > 12 || !ReachCampUse.IsDimensioned() ||
        !ReachCampCap.IsDimensioned())
        return;
    Graph.ClearAll();
    const float days = Main::DaysInMonth(month);
    for (int r = Main::FirstReach; r <= Main::LastReach; ++r) {
        if (!ReachCampCap.InRange({1, r}))
            continue;
        // Each k fills two neighbouring series, use then capacity: k = 1 gives 0 and 1, k = 3
        // gives 4 and 5.
        for (int k = 1; k <= 3; ++k) {
            Graph.AppendValue(2 * k - 2, ReachCampUse(k, r, month));
            // Capacity is multiplied by the month's days here, while ReachCampUse is charted as it
            // stands.
            Graph.AppendValue(2 * k - 1, ReachCampCap(k, r) * days);
        }
    }
    Graph.Draw();
}

} // namespace Rec
