#include "physical/cross_sections.h"

#include "physical/morph_loaders.h"
#include "physical/Physical_hydraulics.h"
#include "platform/basic/basic_files.h"
#include "platform/ui/ui_host.h"
#include "state/Main_state.h"

namespace CrossSections {

using basic::Str;

const basic::Long AxisQ[12] = {5000,  8000,  10000, 15000, 18000, 20000,
                               25000, 30000, 35000, 40000, 45000, 60000};

namespace {

// A reach-file mile as an external mile. The mile is taken as the reach-breaks file wrote it
// (its shortest single-precision decimal): its single-precision value itself lies off the
// decimal, so a section surveyed exactly at the reach's end would fall inside the reach and
// be listed for both neighbours.
double externalMile(float mile) { return basic::Val(basic::GenS(mile)) - ExternalMileShift; }

// " WHERE MILE < end AND MILE > start" of a reach, in external miles.
std::string insideReach(int reach) {
    const Main::ReachRange& rm = Main::ReachMiles(reach);
    return " WHERE MILE < " + Str(externalMile(rm.EndRM)) + " AND MILE > " +
           Str(externalMile(rm.StartRM));
}

} // namespace

std::string SQLForReach(int reach) {
    return std::string("SELECT DISTINCT MILE FROM StarsOut") + insideReach(reach);
}

std::string SQLForMile(double mile) {
    return std::string("SELECT STAGE FROM StarsOut") + " WHERE MILE  =  " + Str(mile);
}

std::string SQLForStageRange(int reach) {
    return std::string("Select MAX(stage) as [maxS] , MIN(stage) as [minS] from StarsOut") +
           insideReach(reach);
}

basic::Integer GetReach(float mile) {
    for (int i = 1; i <= Main::NReaches; ++i)
        if (Main::ReachMiles(i).StartRM <= mile && mile < Main::ReachMiles(i).EndRM)
            return static_cast<basic::Integer>(i);
    return 0;
}

std::optional<wb::Database> OpenMileData() {
    try {
        return wb::Database::open("", "MileData");
    } catch (const basic::Error& e) {
        if (e.number() == basic::ErrFileNotFound)
            ui::MsgBox("The cross-section database \"MileData\" was not found in " +
                       basic::CurDir() + ". The cross sections cannot be shown.");
        else
            ui::MsgBox("The cross-section database \"MileData\" in " + basic::CurDir() +
                       " cannot be read: " + e.what());
        return std::nullopt;
    }
}

std::vector<std::string> SectionList(wb::Database& db, int reach) {
    std::vector<std::string> lines;
    auto rs = db.openRecordset(SQLForReach(reach));
    for (; !rs->eof(); rs->MoveNext())
        lines.push_back(rs->field(0).text());
    rs->Close();
    return lines;
}

StageRange MinMaxReachWidth(wb::Database& db, int reach) {
    auto rs = db.openRecordset(SQLForStageRange(reach));
    StageRange r;
    r.min = static_cast<float>(rs->field("mins").num());
    r.max = static_cast<float>(rs->field("maxs").num());
    rs->Close();
    return r;
}

void PlotWidthDischarge(wb::Database& db, ui::Picture& pic, double mile, int reach,
                        ui::TextTarget& lbMaxWidth, ui::TextTarget& lbMinWidth) {
    try {
        pic.Cls();
        const StageRange range = MinMaxReachWidth(db, reach);
        pic.Scale(AxisQ[0], range.max, AxisQ[11], range.min);
        lbMaxWidth.SetText(Str(range.max));
        lbMinWidth.SetText(Str(range.min));
        auto rs = db.openRecordset(SQLForMile(mile));
        if (rs->eof())
            return;
        std::vector<float> stages;
        for (; !rs->eof(); rs->MoveNext())
            stages.push_back(static_cast<float>(rs->field(0).num()));
        rs->Close();

        // The reach's own stage table, without its zero row, is the red rating curve.
        const int savedWidth = pic.DrawWidth;
        pic.DrawWidth = 2;
        for (int b = 1; b <= 11; ++b)
            pic.Line(AxisQ[b - 1], Physical::StageTab(reach, b + 1), AxisQ[b],
                     Physical::StageTab(reach, b + 2), ui::RGB(255, 0, 0));
        pic.DrawWidth = 1;
        const int n = static_cast<int>(stages.size());
        for (int b = 1; b <= n - 1 && b <= 11; ++b)
            pic.Line(AxisQ[b - 1], stages[b - 1], AxisQ[b], stages[b], ui::RGB(0, 0, 0));
        pic.DrawWidth = savedWidth;
        pic.Refresh();
    } catch (const std::exception&) {
        // A section the database cannot give stops its drawing where it stands.
        pic.Refresh();
    }
}

std::vector<std::vector<std::string>> SubstrateTable(int reach) {
    std::vector<std::vector<std::string>> t;
    std::vector<std::string> head{"Discharge"};
    for (int c = 1; c <= 5; ++c)
        head.push_back(morph::SubstrateName(c));
    t.push_back(head);
    for (int row = 1; row <= morph::MaxQLevels; ++row) {
        std::vector<std::string> line{"<=" + basic::Format(morph::SubstrateQ(row), "###,##0")};
        for (int c = 1; c <= 5; ++c)
            line.push_back(basic::Format(morph::SubstrateFrac(reach, row, c) * 100, "0"));
        t.push_back(line);
    }
    return t;
}

} // namespace CrossSections
