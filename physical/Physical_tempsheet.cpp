/*
 * Copies the twelve monthly base and equilibrium temperatures held in Production into one sheet of
 * an .xls workbook. The target is checked step by step, from the kind of file down to the sheet,
 * its columns and its row count, and the first failed check shows a message and returns false. The
 * edits are made on sheets held in memory, and the file is written once, after both columns are
 * filled.
 */
#include "physical/Physical_tempsheet.h"

#include "platform/basic/basic.h"
#include "platform/ui/ui_host.h"
#include "platform/workbook/workbook.h"
#include "state/Production_state.h"

#include <filesystem>
#include <vector>

namespace Physical {

namespace {

// Lower-cases the name and drops one trailing "$", so "Temps$" and "temps" compare equal.
std::string bareSheetName(const std::string& sheet) {
    std::string s = basic::LCase(sheet);
    if (!s.empty() && s.back() == '$')
        s.pop_back();
    return s;
}

} // namespace

bool SaveDamTemperatures(const std::string& workbook, const std::string& sheet) {
    auto refuse = [&](const std::string& why) {
        ui::MsgBox("The base and equilibrium temperatures cannot be saved to the workbook " +
                   workbook + ", sheet " + sheet + ": " + why +
                   ". The workbook is unchanged; the temperatures are kept for this run.");
        return false;
    };
    std::string path = workbook;
    // A path that cannot be resolved is kept as given, and the checks below judge it.
    try {
        path = basic::ResolvePath(workbook);
    } catch (...) {
    }
    // A folder or a FIFO in the workbook's place is told as what it is, not as no workbook.
    std::error_code ec;
    // The error_code overload reports failure without throwing; a missing file passes the three
    // type tests and is refused by FileExists.
    const std::filesystem::file_status stands = std::filesystem::status(path, ec);
    if (std::filesystem::is_directory(stands))
        return refuse("it is a folder, not a workbook");
    if (std::filesystem::is_fifo(stands))
        return refuse("it is not a regular file but a FIFO");
    if (std::filesystem::exists(stands) && !std::filesystem::is_regular_file(stands))
        return refuse("it is not a regular file");
    if (!basic::FileExists(path))
        return refuse("the workbook does not exist");
    // A read-only file must stay as it is even though its folder would let it be replaced.
    const auto perms = std::filesystem::status(path, ec).permissions();
    if (ec || (perms & std::filesystem::perms::owner_write) == std::filesystem::perms::none)
        return refuse("the workbook is read-only");
    try {
        std::vector<wb::Sheet> sheets = wb::readXls(path);
        wb::Sheet* s = nullptr;
        // There is no break, so of several matching names the last is used.
        for (wb::Sheet& candidate : sheets)
            if (bareSheetName(candidate.name) == bareSheetName(sheet))
                s = &candidate;
        if (!s)
            return refuse("the workbook has no such sheet");
        const std::size_t cols = s->colCount();
        auto column = [&](const char* name) {
            for (std::size_t c = 0; c < cols; ++c)
                if (basic::LCase(s->at(0, c).text()) == basic::LCase(name))
                    return static_cast<int>(c);
            // Column 0 is a valid result, hence -1 for a missing one.
            return -1;
        };
        const int out = column("MVDOut"), equil = column("EQUILIB");
        if (out < 0)
            return refuse("the sheet has no column MVDOut");
        if (equil < 0)
            return refuse("the sheet has no column EQUILIB");
        // Row 0 holds the headings, so 13 rows give 12; the zero test keeps the unsigned
        // subtraction from wrapping.
        const std::size_t rows = s->rowCount() == 0 ? 0 : s->rowCount() - 1;
        if (rows != 12)
            return refuse("the sheet holds " + std::to_string(rows) +
                          " data rows in columns MVDOut and EQUILIB, not the 12 months");
        // Single values go in as the decimals the analyst typed (wb::Value of a float).
        for (int k = 1; k <= 12; ++k) {
            s->set(std::size_t(k), std::size_t(out), wb::Value(float(Production::BaseTemp(k))));
            s->set(std::size_t(k), std::size_t(equil), wb::Value(float(Production::EquilTemp(k))));
        }
        // s points into sheets, so every edit through it must come before this move.
        wb::Workbook::create(std::move(sheets)).saveAs(path);
    } catch (const std::exception& e) {
        return refuse(ui::errorMessage(e));
    }
    return true;
}

} // namespace Physical
