// Parameter files at the edges of what their readers take, run on the sample river. Each value
// a file's description holds is set to the lowest or the highest value its domain takes, every
// value at once and in mixes, and the whole model is run headless from the sample's start: no
// run may raise a run-time error or store a value that is not finite.
#pragma once
#include "biology/Popsubs.h"
#include "biology/Production.h"
#include "physical/Physical.h"
#include "platform/inputs/parameter_file.h"
#include "platform/ui/ui_host.h"
#include "recreation/Rec.h"
#include "shell/tests/shell_fixture.h"
#include "state/Main_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace edges {

inline void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The mixes of bounds tried: all low, all high and some drawn at random (the same each run).
inline std::vector<std::vector<bool>> mixes(std::size_t n, int drawn = 4) {
    std::vector<std::vector<bool>> m = {std::vector<bool>(n, false), std::vector<bool>(n, true)};
    std::mt19937 random(46);
    for (int d = 0; d < drawn; ++d) {
        std::vector<bool> mix(n);
        for (std::size_t i = 0; i < n; ++i)
            mix[i] = (random() & 1) != 0;
        m.push_back(mix);
    }
    return m;
}

// What went wrong in the whole-model run of `years` years from the sample's start: a
// run-time error told, or the first value stored that is not finite. "" when nothing did.
inline std::string runFault(ui::MessageRecorder& messages, const char* years) {
    messages.clear();
    shelltest::RunSample("48", years);
    for (const auto& m : messages.messages())
        if (m.text.find("Run-time error") != std::string::npos)
            return m.text;
    if (Main::CumMonth != 12 * std::stoi(years))
        return "the run ended after " + std::to_string(Main::CumMonth) + " months" +
               (messages.messages().empty() ? "" : ": " + messages.messages().back().text);
    const auto firstNonFinite = [](const char* name, const auto& a) -> std::string {
        if (!a.IsDimensioned())
            return {};
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!std::isfinite(a.data()[i]))
                return std::string(name) + " holds " + basic::GenD(a.data()[i]);
        return {};
    };
    for (int g = 1; g <= Main::NGraphs; ++g)
        for (int s = 1; s <= Main::NSets(g); ++s)
            for (int r = 1; r <= Main::NReaches; ++r)
                for (int m = 1; m <= Main::CumMonth; ++m)
                    if (const float v = Main::Results(0, g, s, r, m); !std::isfinite(v))
                        return "graph " + std::to_string(g) + " series " + std::to_string(s) +
                               " reach " + std::to_string(r) + " month " + std::to_string(m) +
                               " holds " + basic::GenS(v);
    using namespace Production;
    using namespace Popsubs;
    for (const std::string& fault :
         {firstNonFinite("Oxygen", Oxygen), firstNonFinite("Algae", Algae),
          firstNonFinite("Detritus", Detritus), firstNonFinite("DetritusBudget", DetritusBudget),
          firstNonFinite("Benthos", BenthosGroup), firstNonFinite("Drift", Drift),
          firstNonFinite("TerrInsects", TerrInsects), firstNonFinite("VegCover", VegCover),
          firstNonFinite("IndPop", IndPop), firstNonFinite("TotalAbundance", TotalAbundance),
          firstNonFinite("NumbersAtAge", NumbersAtAge), firstNonFinite("WeightAtAge", WeightAtAge),
          firstNonFinite("ReachShare", ReachShare),
          firstNonFinite("HarvestRate", Popsubs::HarvestRate),
          firstNonFinite("AngCatchByReach", Rec::AngCatchByReach),
          firstNonFinite("AngEffortByReach", Rec::AngEffortByReach),
          firstNonFinite("CampUse", Rec::CampUse)})
        if (!fault.empty())
            return fault;
    return {};
}

// The lowest and the highest value a described value takes, as its kind holds them.
inline void describedBounds(const inputs::Value& v, double& lo, double& hi) {
    const inputs::Domain d = inputs::domainOf(v);
    if (v.kind == inputs::Kind::Single) {
        const float l = static_cast<float>(d.lo);
        lo = d.aboveLo ? std::nextafter(l, INFINITY) : l;
        hi = static_cast<float>(d.hi);
        return;
    }
    const double most = v.kind == inputs::Kind::Integer ? 32767 : 2147483647;
    lo = std::max(d.aboveLo ? std::floor(d.lo) + 1 : std::ceil(d.lo), -most - 1);
    hi = std::min(std::floor(d.hi), most);
}

// A value just outside the domain that the file can still hold (below the lower bound where
// there is one), or false when the kind holds nothing outside it.
inline bool describedBeyond(const inputs::Value& v, double& beyond) {
    double lo = 0, hi = 0;
    describedBounds(v, lo, hi);
    const double most = v.kind == inputs::Kind::Single ? std::numeric_limits<float>::max()
                        : v.kind == inputs::Kind::Long ? 2147483647
                                                       : 32767;
    if (lo > -most) {
        const inputs::Domain d = inputs::domainOf(v);
        beyond = d.aboveLo ? d.lo : lo - std::max(1.0, std::fabs(lo));
        return true;
    }
    if (hi < most) {
        beyond = v.kind == inputs::Kind::Single ? std::min(most, hi * 2 + 1) : hi + 1;
        return true;
    }
    return false;
}

// The numbers the files' descriptions hold (truths and texts have no bounds), each with its
// place, in file order as the indices stand now.
using Numbers = std::vector<std::pair<const inputs::Value*, inputs::At>>;
inline Numbers describedNumbers(const std::vector<const inputs::ParameterFile*>& files) {
    Numbers all;
    for (const inputs::ParameterFile* file : files)
        inputs::forEachValue(*file, [&](const inputs::Value& v, const inputs::At& at) {
            if (v.kind != inputs::Kind::Truth && v.kind != inputs::Kind::Text)
                all.emplace_back(&v, at);
        });
    return all;
}

inline void* liveOf(const inputs::Value* v) {
    return const_cast<void*>((*v->target).variable());
}

// A number as a file's seven digits give it back.
inline double asWritten(const inputs::Value& v, double x) {
    return v.kind == inputs::Kind::Single
               ? static_cast<float>(basic::Val(basic::GenS(static_cast<float>(x))))
               : std::nearbyint(x);
}

// The rules of the files' lines (each repeat on its own) and blocks made to hold over the
// values of `all` as they stand, in file order: a sum at most its bound keeps its first values
// and puts one that would take it above at its lowest; a sum that must lie above its bound gets
// its last value high; a sum that must be whole or none keeps its first values up to the whole
// and then, with `fillWhole`, gives the last what is short of the whole where its domain takes
// that, else puts them all at 0; a rule that sums by groups keeps each group's first values.
inline void holdRules(const std::vector<const inputs::ParameterFile*>& files, const Numbers& all,
                      bool fillWhole = false) {
    // The values of `lines` at places first..last of `r`, in file order.
    const auto covered = [&](const std::vector<const inputs::Line*>& lines, const inputs::Rule& r) {
        std::vector<std::size_t> at;
        for (std::size_t i = 0; i < all.size(); ++i)
            for (const inputs::Line* line : lines)
                if (!line->values.empty() && &line->values.front() <= all[i].first &&
                    all[i].first <= &line->values.back() && all[i].second.place >= r.first &&
                    all[i].second.place <= r.last)
                    at.push_back(i);
        return at;
    };
    // A rule that sums one value of a block's repeats in groups by another of their lines
    // (SumAtMostBy): in file order, a value that would take its group's sum above the bound
    // is put at its lowest.
    const auto holdGroups = [&](const inputs::Block& b, const inputs::Rule& r) {
        std::vector<const inputs::Line*> lines;
        for (const inputs::Line& line : b.lines)
            lines.push_back(&line);
        inputs::Rule atKey = r, atValue = r;
        atKey.first = atKey.last = r.key;
        const std::vector<std::size_t> keys = covered(lines, atKey);
        const std::vector<std::size_t> values = covered(lines, atValue);
        std::map<double, float> sums;
        for (std::size_t k = 0; k < values.size() && k < keys.size(); ++k) {
            const auto& [kv, kat] = all[keys[k]];
            const auto& [v, at] = all[values[k]];
            float& sum = sums[kv->target->get(liveOf(kv), kat)];
            if (inputs::addedAsTheModel(sum, v->target->get(liveOf(v), at)) >
                static_cast<float>(r.bound)) {
                double lo = 0, hi = 0;
                describedBounds(*v, lo, hi);
                v->target->set(liveOf(v), at, lo);
            }
            sum = inputs::addedAsTheModel(sum, v->target->get(liveOf(v), at));
        }
    };
    const auto hold = [&](const inputs::Rule& r, const std::vector<std::size_t>& values) {
        float sum = 0; // as the reader's rules sum
        for (std::size_t i : values) {
            const auto& [v, at] = all[i];
            double lo = 0, hi = 0;
            describedBounds(*v, lo, hi);
            const double x = v->target->get(liveOf(v), at);
            const float with = inputs::addedAsTheModel(sum, x);
            if ((r.kind == inputs::Rule::SumAtMost && with > static_cast<float>(r.bound)) ||
                (r.kind == inputs::Rule::WholeOrNone && with > r.bound + r.tolerance))
                v->target->set(liveOf(v), at, lo);
            // A sum that must lie above its bound gets its last value high.
            if (r.kind == inputs::Rule::SumAbove && i == values.back() && !(with > r.bound))
                v->target->set(liveOf(v), at, hi);
            sum = inputs::addedAsTheModel(sum, v->target->get(liveOf(v), at));
        }
        const auto whole = [&] { return std::fabs(sum - r.bound) <= r.tolerance; };
        if (r.kind != inputs::Rule::WholeOrNone || values.empty() || whole())
            return;
        if (fillWhole) {
            const auto& [v, at] = all[values.back()];
            const double was = v->target->get(liveOf(v), at);
            const double rest = asWritten(*v, r.bound - (sum - was));
            if (inputs::domainOf(*v).holds(rest)) {
                v->target->set(liveOf(v), at, rest);
                float again = 0;
                for (std::size_t k : values)
                    again = inputs::addedAsTheModel(
                        again, all[k].first->target->get(liveOf(all[k].first), all[k].second));
                sum = again;
            }
        }
        if (!whole())
            for (std::size_t i : values)
                all[i].first->target->set(liveOf(all[i].first), all[i].second, 0);
    };
    for (const inputs::ParameterFile* file : files)
        for (const inputs::Block& b : file->blocks) {
            for (const inputs::Line& line : b.lines)
                for (const inputs::Rule& r : line.rules) {
                    // Each of the line's repeats on its own.
                    std::vector<std::size_t> values = covered({&line}, r);
                    for (std::size_t k = 0; k < values.size();) {
                        std::vector<std::size_t> one;
                        const inputs::At& first = all[values[k]].second;
                        while (k < values.size() && all[values[k]].second.outer == first.outer &&
                               all[values[k]].second.inner == first.inner)
                            one.push_back(values[k++]);
                        hold(r, one);
                    }
                }
            std::vector<const inputs::Line*> lines;
            for (const inputs::Line& line : b.lines)
                lines.push_back(&line);
            for (const inputs::Rule& r : b.rules)
                if (r.kind == inputs::Rule::SumAtMostBy)
                    holdGroups(b, r);
                else
                    hold(r, covered(lines, r));
        }
}

// The described file's bounds walked from the description itself, so that every value it
// holds is covered: on the sample river, each value is put just outside its domain and the
// written file must be refused naming it; then the room is put at each mix of every value's
// bounds (the rules made to hold by holdRules, a sum that must be whole or none kept at its
// first values up to the whole, or none), written, read back whole by `refusal` (the reader,
// "" for a file taken) and run `years` years. A file of sections is given as its sections,
// written one after the other. A count that sizes the file's later tables, or any value that
// shapes the lines after it (Value::shapesLaterLines), is tried outside its domain but kept as
// it stands in the mixes. Returns the number of values walked.
inline std::size_t runAtDescribedBounds(
    const std::vector<const inputs::ParameterFile*>& files, const std::string& path,
    const std::function<std::string(const std::string&)>& refusal, const char* years) {
    ui::ScopedRecorder messages;
    EXPECT_TRUE(shelltest::StartSample(false));
    const auto write = [&] {
        inputs::writeFileReplacing(path, [&](basic::TextOut& out) {
            for (const inputs::ParameterFile* file : files)
                inputs::writeFile(*file, out);
        });
    };
    write();
    const std::string sample = readText(path);
    const Numbers all = describedNumbers(files);
    for (const auto& [v, at] : all) {
        double beyond = 0;
        if (!describedBeyond(*v, beyond))
            continue;
        void* live = liveOf(v);
        const double was = v->target->get(live, at);
        v->target->set(live, at, beyond);
        write();
        v->target->set(live, at, was);
        const std::string told = refusal(path);
        EXPECT_NE(told.find(inputs::nameOf(*v, at) + " is "), std::string::npos)
            << inputs::nameOf(*v, at) << " at " << beyond << ": " << told;
    }
    int mix = 0;
    for (const auto& high : mixes(all.size())) {
        SCOPED_TRACE("mix " + std::to_string(mix++));
        for (std::size_t i = 0; i < all.size(); ++i) {
            const auto& [v, at] = all[i];
            double lo = 0, hi = 0;
            describedBounds(*v, lo, hi);
            if (!v->shapesLaterLines)
                v->target->set(liveOf(v), at, high[i] ? hi : lo);
        }
        holdRules(files, all);
        write();
        const std::string text = readText(path);
        const std::string told = refusal(path);
        EXPECT_EQ(told, "") << text;
        if (told.empty()) {
            EXPECT_EQ(runFault(*messages, years), "") << text;
        }
    }
    writeText(path, sample);
    EXPECT_EQ(refusal(path), "");
    shelltest::ResetProgramState();
    return all.size();
}

inline std::size_t
runAtDescribedBounds(const inputs::ParameterFile& file, const std::string& path,
                     const std::function<std::string(const std::string&)>& refusal,
                     const char* years) {
    return runAtDescribedBounds(std::vector<const inputs::ParameterFile*>{&file}, path, refusal,
                                years);
}

// Every value the file's description holds, named, as text, in file order as the indices
// stand now: two sets compared through it compare every value, one added to the description
// too.
inline std::string describedValues(const inputs::ParameterFile& file) {
    std::string s;
    inputs::forEachValue(file, [&](const inputs::Value& v, const inputs::At& at) {
        const void* var = v.target->variable();
        const double x = v.target->get(var, at);
        s += inputs::nameOf(v, at) + "=" +
             (v.kind == inputs::Kind::Text     ? v.target->text(var, at)
              : v.kind == inputs::Kind::Single ? basic::GenS(static_cast<float>(x))
                                               : basic::GenS(x)) +
             "\n";
    });
    return s;
}

// Sets every value the file's description holds to one of its own within its domain and exact
// in the file's seven digits: names "name 1", "name 2", ...; truths in turn; numbers spread
// over their domains; then the rules of its lines and blocks made to hold (holdRules, a sum
// that must be whole made whole). A count that sizes later tables and a value that shapes the
// lines after it (Value::shapesLaterLines) keep what they hold, so that the lines set are the
// lines written: the caller sets them first. `turn` 1 gives every value another than turn 0
// does (but where a rule decides), for a read that must put each one in place.
inline void setEveryValue(const inputs::ParameterFile& file, int turn = 0) {
    int k = turn;
    inputs::forEachValue(file, [&](const inputs::Value& v, const inputs::At& at) {
        if (v.shapesLaterLines)
            return;
        void* var = liveOf(&v);
        ++k;
        if (v.kind == inputs::Kind::Text) {
            v.target->setText(var, at, "name " + std::to_string(k));
            return;
        }
        if (v.kind == inputs::Kind::Truth) {
            v.target->set(var, at, k % 2 ? -1 : 0);
            return;
        }
        double lo = 0, hi = 0;
        describedBounds(v, lo, hi);
        lo = std::max(lo, -1e6);
        hi = std::min(hi, 1e6);
        v.target->set(var, at, asWritten(v, lo + (hi - lo) * (1 + k % 5) / 8.0));
    });
    holdRules({&file}, describedNumbers({&file}), true);
}

} // namespace edges
