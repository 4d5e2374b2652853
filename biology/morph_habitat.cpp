// The tributary and backwater habitat file: per reach the tributary's accessible length, the
// size of each warm-water habitat kind at full extent and its extent against 21 flow classes.
#include "biology/morph_habitat.h"

#include "platform/inputs/input_report.h"
#include "state/Main_state.h"

#include <stdexcept>

namespace morph {

using basic::Array;
using basic::Bnd;

namespace {

constexpr int Kinds = 3;
constexpr int Classes = 20; // flow classes 0..20

std::string rangeText(int first, int last) {
    return std::to_string(first) + " to " + std::to_string(last);
}

const char* const KindName[Kinds + 1] = {"", "the tributary's usable width", "the pond area",
                                         "the area per warm backwater"};

using inputs::Refused;

float value(basic::TextIn& in, const std::string& what, const inputs::Domain& domain) {
    const float v = in.inputSingle();
    if (const std::string why = domain.why(what, v); !why.empty())
        throw Refused(in.lastItemLine(), why);
    return v;
}

} // namespace

std::string ReadTribHabitat(const std::string& path) {
    // Read into copies, so that a damaged file leaves the tables as they were.
    Array<float> access = TribAccessLength;
    Array<float> maxSize = TribHabMax;
    Array<float> curve = TribHabCurve;
    try {
        basic::TextIn in(path);
        const int first = in.inputInteger();
        const int last = in.inputInteger();
        if (first < 1 || last > Main::NReaches || first > last)
            return "holds reaches " + rangeText(first, last) + ", but the river's reaches are " +
                   rangeText(1, Main::NReaches) + " (reaches " +
                   rangeText(Main::FirstReach, Main::LastReach) + " simulated).";
        // Only the file's own reaches are filled, whatever reaches are simulated now.
        for (int r = first; r <= last; ++r) {
            const std::string reach = " of reach " + std::to_string(r);
            access(r) = value(in, "the tributary's accessible length" + reach, AccessLength);
            for (int k = 1; k <= Kinds; ++k) {
                maxSize(k, r) = value(in, KindName[k] + reach, HabitatSize);
                for (int j = 0; j <= Classes; ++j) {
                    curve(k, r, j) = value(in,
                                           "the extent of " + std::string(KindName[k]) +
                                               " at flow class " + std::to_string(j) + reach,
                                           Extent);
                }
            }
        }
    } catch (const Refused& e) {
        return "cannot be used, " + std::string(e.what()) + ".";
    } catch (const std::exception& e) {
        if (inputs::isMissingFile(e))
            throw;
        return "could not be read: " + inputs::errorDescription(e, path) + ".";
    }
    TribAccessLength = std::move(access);
    TribHabMax = std::move(maxSize);
    TribHabCurve = std::move(curve);
    return {};
}

bool LoadTribHabitat(const std::string& path) {
    return inputs::applied("tributary habitat file " + path, ReadTribHabitat(path),
                           "The file is not loaded; the tributary habitat is unchanged.");
}

void SaveTribHabitat(const std::string& path) {
    inputs::writeFileReplacing(path, [](basic::TextOut& out) {
        out.print({Main::FirstReach, basic::Sep::Zone, Main::LastReach});
        for (int r = Main::FirstReach; r <= Main::LastReach; ++r) {
            out.print({TribAccessLength(r)});
            for (int k = 1; k <= Kinds; ++k) {
                out.print({TribHabMax(k, r)});
                for (int j = 0; j <= Classes; ++j)
                    out.print({TribHabCurve(k, r, j)});
            }
        }
    });
}

} // namespace morph
