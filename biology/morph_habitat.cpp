// The tributary and backwater habitat file: per reach the tributary's accessible length, the
// size of each warm-water habitat kind at full extent and its extent against 21 flow classes.
#include "biology/morph_habitat.h"

#include "physical/input_report.h"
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

// A value the habitat step cannot use: a negative size or length, an extent outside 0..1.
struct Refused : std::runtime_error {
    Refused(int line, const std::string& what, float v, const char* rule)
        : std::runtime_error("line " + std::to_string(line) + ": " + what + " is " +
                             basic::GenS(v) + "; " + rule) {}
};

float size(basic::TextIn& in, const std::string& what) {
    const float v = in.inputSingle();
    if (!(v >= 0))
        throw Refused(in.lastItemLine(), what, v, "a size cannot be negative");
    return v;
}

} // namespace

bool LoadTribHabitat(const std::string& path) {
    // Read into copies, so that a damaged file leaves the tables as they were.
    Array<float> access = TribAccessLength;
    Array<float> maxSize = TribHabMax;
    Array<float> curve = TribHabCurve;
    int line = 1;
    try {
        basic::TextIn in(path);
        const int first = in.inputInteger();
        const int last = in.inputInteger();
        if (first < 1 || last > Main::NReaches || first > last) {
            inputs::showInputMessage(
                "The tributary habitat file " + path + " holds reaches " + rangeText(first, last) +
                ", but the river's reaches are " + rangeText(1, Main::NReaches) + " (reaches " +
                rangeText(Main::FirstReach, Main::LastReach) +
                " simulated). The file is not loaded; the tributary habitat is unchanged.");
            return false;
        }
        // Only the file's own reaches are filled, whatever reaches are simulated now.
        for (int r = first; r <= last; ++r) {
            const std::string reach = " of reach " + std::to_string(r);
            line = in.lineNumber();
            access(r) = size(in, "the tributary's accessible length" + reach);
            for (int k = 1; k <= Kinds; ++k) {
                line = in.lineNumber();
                maxSize(k, r) = size(in, KindName[k] + reach);
                for (int j = 0; j <= Classes; ++j) {
                    line = in.lineNumber();
                    const float v = in.inputSingle();
                    if (!(v >= 0 && v <= 1))
                        throw Refused(in.lastItemLine(),
                                      "the extent of " + std::string(KindName[k]) +
                                          " at flow class " + std::to_string(j) + reach,
                                      v, "an extent lies within 0 to 1");
                    curve(k, r, j) = v;
                }
            }
        }
    } catch (const Refused& e) {
        inputs::showInputMessage("The tributary habitat file " + path + " cannot be used, " +
                                 e.what() +
                                 ".\nThe file is not loaded; the tributary habitat is unchanged.");
        return false;
    } catch (const std::exception& e) {
        if (inputs::isMissingFile(e))
            throw;
        inputs::showInputMessage("The tributary habitat file " + path +
                                 " could not be read at line " + std::to_string(line) + ":\n" +
                                 inputs::errorDescription(e) +
                                 "\nThe file is not loaded; the tributary habitat is unchanged.");
        return false;
    }
    TribAccessLength = std::move(access);
    TribHabMax = std::move(maxSize);
    TribHabCurve = std::move(curve);
    return true;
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
