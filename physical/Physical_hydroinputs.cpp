#include "physical/Physical_hydroinputs.h"

#include "physical/morph_loaders.h"
#include "physical/Physical.h"
#include "platform/inputs/failed_load.h"
#include "platform/inputs/input_report.h"
#include "platform/workbook/workbook.h"
#include "state/Main_state.h"

#include <cmath>
#include <stdexcept>

namespace Physical {

using basic::Array;
using basic::Bnd;
using basic::Integer;

int recordMonth(double year, double month) {
    if (month != std::floor(month) || year != std::floor(year) || month < 1 || month > 12)
        return 0;
    const double m = (year - 48) * 12 + month;
    return m >= 1 && m <= 600 ? static_cast<int>(m) : 0;
}

void ReadExpSequence(const std::string& path) {
    inputs::applied("experimental release sequence " + path, ReadExpSequenceFile(path),
                    "The sequence in use is unchanged.");
}

namespace {

// The line of a calendar year's row: after the heading, the twelve months, the empty line and
// the row of column names.
int yearLine(int y) {
    return 16 + (y - 48);
}

} // namespace

const inputs::ParameterFile& ExpSequenceFile() {
    using namespace inputs::layout;
    using inputs::At;
    static const inputs::ParameterFile file{
        "experimental release sequence",
        {
            block({textLine("\"Experimental monthly temperature pattern\"")}),
            // The dam's release temperature is water's: 0 to 100 deg C.
            block({line([](const At& at) { return Main::MonthName(at.outer); },
                        {value("the temperature of month {1}", entry(ExpTemp, {outer()}),
                               inputs::within(0, 100))})},
                  repeat(1, 12)),
            block({textLine(""), textLine("\"Year\",\"Diurnal_Pattern\",\"Exp._Temp_Year\"")}),
            // A code that names no pattern of the list is kept as it stands (the list may be
            // another's); the year has no pattern and the run says so.
            block({line([](const At& at) { return basic::Trim(basic::Str(at.outer + 1900)); },
                        {value("the diurnal code of year {1}", entry(DiurnalCode, {outer()}),
                               inputs::within(-32768, 32767), inputs::Kind::Integer),
                         truth("the experimental temperature of year {1}",
                               entry(ExpTempYear, {outer()}))})},
                  repeat(48, 147)),
        }};
    return file;
}

std::string ReadExpSequenceFile(const std::string& path) {
    try {
        inputs::readWhole(ExpSequenceFile(), path);
    } catch (const std::exception& e) {
        if (inputs::isMissingFile(e))
            throw;
        return inputs::whyNotTaken(e, path);
    }
    inputs::RowProblems problems("The experimental release sequence " + path, "line");
    const std::string noPattern = "with a diurnal code that names no pattern (the list holds " +
                                  std::to_string(NDiurnalScenarios) +
                                  "); those years have no pattern";
    for (int y = 48; y <= 147; ++y)
        if (DiurnalCode(y) < 1 || DiurnalCode(y) > NDiurnalScenarios)
            problems.add(noPattern, yearLine(y), "code " + std::to_string(DiurnalCode(y)));
    problems.report();
    return {};
}

void WriteExpSequence(const std::string& path) {
    try {
        inputs::writeFileReplacing(
            path, [](basic::TextOut& out) { inputs::writeFile(ExpSequenceFile(), out); });
    } catch (const std::exception& e) {
        inputs::showInputMessage("The experimental release sequence could not be saved to " + path +
                                 ":\n" + inputs::errorDescription(e));
    }
}

void ReadReleaseVolumes(const std::string& workbook, const std::string& sheet, Integer column) {
    ReadReleaseRecord(workbook, sheet, column);
}

namespace {

// A month's release volume, acre-ft. Ten million acre-ft is some 165,000 cfs for a whole month,
// far above what the dam can pass; the month step's flows, stages and sand loads computed from
// it stay finite.
constexpr inputs::Domain ReleaseVolume = inputs::within(0, 1e7);
// A year of the record as the sheet gives it: a whole number converted to 16 bits.
constexpr inputs::Domain RecordYear = inputs::within(-32768, 32767);

} // namespace

bool ReadReleaseRecord(const std::string& workbook, const std::string& sheet, Integer column) {
    const std::string why = ReleaseRecordRefusal(workbook, sheet, column);
    if (!why.empty())
        inputs::showInputMessage(why + "\nThe release volumes in use are unchanged.");
    return why.empty();
}

std::string ReleaseRecordRefusal(const std::string& workbook, const std::string& sheet,
                                 Integer column) {
    Array<float> annual(Bnd(48, 148));
    Array<float> volume = RelVol;
    Array<float> warmUp = WarmUpRelVol;
    const bool historical = sheet == "Historical$";
    inputs::RowProblems problems(workbook + ", sheet " + sheet);
    int j = 0;
    std::string failure;
    const bool read = inputs::readSheetRows(
        workbook, sheet, problems,
        [&](const wb::Recordset& rs, int row) {
            // The record month is the row's position: the sheet starts in January 1948.
            ++j;
            const int position = historical ? rs.findField("ACFT") : static_cast<int>(column);
            const double cell = historical ? rs.field("ACFT").num() : rs.field(position).num();
            const std::string name = position >= 0 && position < rs.FieldCount()
                                         ? rs.FieldName(position)
                                         : "column " + std::to_string(position + 1);
            if (!problems.check(row, name.c_str(), cell, ReleaseVolume))
                return j < 600;
            const float value = static_cast<float>(cell);
            int year;
            if (historical) {
                const double yr = rs.field("YR").num();
                if (!problems.check(row, "YR", yr, RecordYear))
                    return j < 600;
                year = basic::CInt(yr);
                if (year == 93 || year == 94) {
                    if (warmUp.InRange({j}))
                        warmUp(j) = value;
                    else
                        problems.add("of the warm-up years 93 and 94 away from their record months",
                                     row);
                }
            } else {
                year = 48 + (j - 1) / 12;
            }
            volume(j) = value;
            if (annual.InRange({year}))
                annual(year) += value;
            else
                problems.add("with a year outside 48..148 (not summed into a year)", row);
            return j < 600;
        },
        // The record month is the position, an empty record's too.
        inputs::EmptyRecords::Read, &failure);
    if (!read)
        return failure;
    if (j == 0)
        return inputs::noRecords(workbook, sheet, "It gives the dam no monthly release volumes.");
    RelVol = std::move(volume);
    AnnRelVol = std::move(annual);
    WarmUpRelVol = std::move(warmUp);
    problems.report();
    return {};
}

void ReadSpikeFlags(const std::string& workbook, const std::string& sheet) {
    Array<basic::Boolean> spike = SpikeMonth;
    inputs::RowProblems problems(workbook + ", sheet " + sheet);
    int j = 0;
    const bool read = inputs::readSheetRows(
        workbook, sheet, problems,
        [&](const wb::Recordset& rs, int) {
            ++j;
            spike(j) = rs.field(static_cast<int>(TraceNo)).num() == 0 ? basic::False : basic::True;
            return j < 600;
        },
        // The record month is the position, an empty record's too.
        inputs::EmptyRecords::Read);
    if (!read)
        return;
    SpikeMonth = std::move(spike);
    problems.report();
}

namespace {

// Places observed rows by reach and record month: the reach is looked up again whenever the
// mile changes (the rows of one site stand together).
class ObservedRows {
public:
    explicit ObservedRows(inputs::RowProblems& problems) : problems_(problems) {}
    // The reach and record month of a row, or false when it has no place in the tables.
    bool place(float mile, double year, double month, int row, int& reach, int& m) {
        if (first_ || mile != mile_) {
            reach_ = morph::ReachOfMile(mile);
            mile_ = mile;
            first_ = false;
        }
        if (reach_ == 0) {
            problems_.add("at a mile that lies in no reach", row);
            return false;
        }
        m = recordMonth(year, month);
        if (m == 0) {
            problems_.add("whose year and month lie outside the record months 1..600", row);
            return false;
        }
        reach = reach_;
        return true;
    }

private:
    inputs::RowProblems& problems_;
    bool first_ = true;
    float mile_ = 0;
    int reach_ = 0;
};

// Reads the observed rows of a sheet (mile, YR, the month column and the value column) and
// hands each placed row's reach, record month and value to `store`.
// A sheet that holds only its heading row is told with `without`, what the run does then.
template <class F>
bool readObserved(const std::string& workbook, const std::string& sheet, const char* monthColumn,
                  const char* valueColumn, const inputs::Domain& domain, const char* without,
                  inputs::RowProblems& problems, F&& store) {
    ObservedRows rows(problems);
    int records = 0;
    const bool read =
        inputs::readSheetRows(workbook, sheet, problems, [&](const wb::Recordset& rs, int row) {
            ++records;
            const double mile = rs.field("MVD_Mile").num();
            const double year = rs.field("YR").num();
            const double month = rs.field(monthColumn).num();
            const double value = rs.field(valueColumn).num();
            if (!problems.check(row, "MVD_Mile", mile, inputs::AnySingle) ||
                !problems.check(row, valueColumn, value, domain))
                return true;
            int r, m;
            if (rows.place(static_cast<float>(mile), year, month, row, r, m))
                store(r, m, value);
            return true;
        });
    if (read && records == 0 && problems.empty())
        inputs::showInputMessage(inputs::noRecords(workbook, sheet, without));
    return read;
}

// An observed water temperature, deg C, kept to the whole degree.
constexpr inputs::Domain WaterTemperature = inputs::within(0, 100);
// An observed suspended sediment concentration, mg/L: a million is water that is all sediment.
constexpr inputs::Domain Concentration = inputs::within(0, 1e6);

} // namespace

void ReadMainTemp(const std::string& workbook, const std::string& sheet) {
    Array<float> temp = MainTemp;
    // The record-month-0 mean of a reach is taken over all its rows, also when its rows stand
    // in several runs of miles.
    Array<float> sum(Bnd(1, Main::NReaches));
    Array<int> count(Bnd(1, Main::NReaches));
    inputs::RowProblems problems(workbook + ", sheet " + sheet);
    const bool read = readObserved(workbook, sheet, "MNTH", "AVGTEMP", WaterTemperature,
                                   "The graphs of observed temperatures show none.", problems,
                                   [&](int r, int m, double value) {
                                       // Observed temperatures are kept to the whole degree.
                                       const Integer t = basic::CInt(value);
                                       temp(r, m) = t;
                                       sum(r) += t;
                                       ++count(r);
                                   });
    if (!read)
        return;
    for (int r = 1; r <= Main::NReaches; ++r)
        if (count(r) > 0)
            temp(r, 0) = sum(r) / static_cast<float>(count(r));
    MainTemp = std::move(temp);
    problems.report();
}

void ReadMainSed(const std::string& workbook, const std::string& sheet) {
    Array<float> sed = MainSed;
    inputs::RowProblems problems(workbook + ", sheet " + sheet);
    const bool read = readObserved(
        workbook, sheet, "MONTH", "AVGSSMGL", Concentration,
        "The reaches have no observed suspended sediment: a run that takes the "
        "dam's sediment from the record before 1963 has none.",
        problems, [&](int r, int m, double value) { sed(r, m) = static_cast<float>(value); });
    if (!read)
        return;
    MainSed = std::move(sed);
    problems.report();
}

} // namespace Physical
