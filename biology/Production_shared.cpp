/*
 * Stateless helpers that the production steps call for messages and conditions, each answering
 * from what the driver, sediment and population modules hold at that moment.
 */
#include "biology/Production_shared.h"

#include "biology/Popsubs.h"
#include "physical/Sediment_parfile.h"
#include "state/Main_messages.h"
#include "state/Main_state.h"

namespace Production {

void RunNotice(const std::string& kind, const std::string& item, const std::string& text) {
    Main::RunMessage(kind, item, text);
}

bool NaturalSystemYear() {
    return Sediment::HistMVDSSConc != basic::False && Main::CurYear < 63;
}

float ConsumptionFactor(int reach, int type) {
    const float base = Popsubs::BaseFoodConsRatio(reach, type);
    // Negated so that a NaN base also gives 1.
    if (!(base > 0))
        return 1;
    const float other = Popsubs::OtherMortProp(type);
    // With other 0.4, a ratio of 3 and a base of 2 this gives 0.4 + 0.6 * 1.5 = 1.3.
    return other + (1 - other) * Popsubs::FoodConsRatio(reach, type) / base;
}

} // namespace Production
