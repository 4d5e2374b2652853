// Water temperature and dissolved oxygen of each reach below the dam, the dam's monthly
// temperatures from the physical workbook, and the production state at the start of a run.
#include "biology/Production.h"

#include "biology/Production_shared.h"
#include "platform/inputs/input_report.h"
#include "physical/morph.h"
#include "physical/Physical.h"
#include "physical/Physical_hydroinputs.h"
#include "physical/Sediment_parfile.h"
#include "platform/workbook/workbook.h"
#include "state/Main_state.h"

#include <cmath>

namespace Production {

using basic::Array;
using basic::Bnd;

namespace {

// Water in a reach relaxes from what flows in towards `target` over the reach: the mixed
// inflow of the reach above and the tributary, then the exchange along the wetted surface.
// A reach without flow holds its water for ever: it takes the target, the formula's limit.
float relax(float above, float tributary, float target, float exchange, int i) {
    const float Q = Physical::MonFlow(i);
    if (!(Q > 0))
        return target;
    const float Qt = morph::TribFlow(i, Main::HydMonth);
    const float mix = ((Q - Qt) * above + Qt * tributary) / Q;
    const double k = double(exchange) * Physical::MonWidth(i) * Main::ReachLength(i) / Q;
    return static_cast<float>(target + (mix - target) * std::exp(-k));
}

} // namespace

void LoadTemperatures(const std::string& workbook, const std::string& sheet) {
    Array<float> base = BaseTemp, equil = EquilTemp;
    inputs::RowProblems problems(workbook + ", sheet " + sheet);
    int rows = 0;
    const bool read = inputs::readSheetRows(
        workbook, sheet, problems,
        [&](const wb::Recordset& rs, int row) {
            ++rows;
            if (rows > 12)
                return true; // counted for the message; the tables hold months 1..12
            const double b = rs.field("MVDOut").num();
            const double e = rs.field("EQUILIB").num();
            // Water below 0 or above 100 deg C is no river's.
            if (!(b >= 0 && b <= 100 && e >= 0 && e <= 100)) {
                problems.add("with a temperature outside 0..100 deg C", row);
                return true;
            }
            base(rows) = static_cast<float>(b);
            equil(rows) = static_cast<float>(e);
            return true;
        },
        // The month is the record's position, an empty record's too.
        inputs::EmptyRecords::Read);
    if (!read)
        return;
    BaseTemp = std::move(base);
    EquilTemp = std::move(equil);
    if (rows != 12)
        inputs::showInputMessage(workbook + ", sheet " + sheet + " holds " +
                                 std::to_string(rows) +
                                 " month rows; it must hold exactly 12, January first. " +
                                 (rows < 12 ? "The missing months keep their temperatures."
                                            : "The rows after the twelfth are ignored."));
    problems.report();
}

void StepTemperature(Integer& month) {
    const int m = month;
    const Integer y = Main::CurYear;
    const auto& flagged = Physical::ExpTempYear;
    if (y >= flagged.LBound() && y <= flagged.UBound() && flagged(y) != basic::False)
        WaterTemp(1) = Physical::ExpTemp(m);
    else if (NaturalSystemYear())
        WaterTemp(1) = EquilTemp(m);
    else
        WaterTemp(1) = BaseTemp(m);
    for (int i = Main::FirstReach; i <= Main::LastReach; ++i)
        WaterTemp(i) = relax(WaterTemp(i - 1), EquilTemp(m), EquilTemp(m), HeatEx, i);
}

void StepOxygen(Integer& /*month*/) {
    Oxygen(1) = LakeOutflowO2;
    for (int i = Main::FirstReach; i <= Main::LastReach; ++i) {
        const float t = WaterTemp(i) + GRc;
        if (t == 0) {
            RunNotice("Oxygen saturation", "GRc",
                      "The oxygen saturation (GRa - GRb) / (water temperature + GRc) divides by "
                      "0 in reach " + std::to_string(i) +
                      ": revise GRc in the production parameters. Such reaches keep the "
                      "oxygen that flows in.");
            Oxygen(i) = Oxygen(i - 1);
            continue;
        }
        // Tributary water enters saturated at the reach's temperature.
        const float S = (GRa - GRb) / t;
        Oxygen(i) = relax(Oxygen(i - 1), S, S, OxyExchange, i);
    }
}

void ResetState() {
    for (int i = Main::FirstReach; i <= Main::LastReach; ++i) {
        PrevWettedMin(i) = 1000000;
        Benthos(i) = static_cast<float>(1.34 * std::exp(2.0 * Main::FirstReach - 2.0 * i));
        BenthosGroup(i, 1) = BenthosGroup(i, 2) = 0.5f * Benthos(i);
        for (int j = 1; j <= NIndPops && j <= IndPop.UBound(2); ++j)
            IndPop(i, j) = 1;
    }
}

} // namespace Production
