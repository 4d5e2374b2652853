// Rec: the camping beaches of the river, the candidate camps of every night of every trip, and
// the assignment of the launch schedule to those camps month by month.
#include "recreation/Rec.h"

#include "physical/morph_loaders.h"
#include "platform/inputs/input_report.h"
#include "platform/workbook/Util_excel.h"
#include "platform/workbook/workbook.h"
#include "state/Main_state.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

namespace Rec {

namespace {

// The database "Links", open only while the set-up runs.
wb::Database* RecDB = nullptr;

// What a set-up found wrong with the camps table, shown once per set-up in one message.
struct CampProblems {
    std::vector<std::string> lines;
    std::string sizes; // camps with a bad size code
    void add(const std::string& line) { lines.push_back(line); }
};
CampProblems* Problems = nullptr;

void report(const std::string& text) {
    if (text == LastReport)
        return;
    LastReport = text;
    inputs::showInputMessage(text);
}

// The sheet the camps come from, and the table it is read through.
std::string campsSheet() {
    return "the sheet \"CampingBeaches\" of " + basic::AppDir() + "physical.xls";
}
std::string campsWhere() {
    return "The camps of " + campsSheet() + " (the table \"Camps\" of the database " +
           basic::AppDir() + "Links)";
}

// Camps the assignment and the counts may use: a size class 1..3 and a reach. The set-up
// gives a camp that is not at its own place in mile order class 0, so it is left out too.
bool usable(int c) {
    return c >= 1 && c <= NCamps && CampSizeClass.InRange({c}) && CampSizeClass(c) >= 1 &&
           CampSizeClass(c) <= 3 && CampReach(c) >= 1 && CampReach(c) <= Main::NReaches;
}

// A number of the current row, or false when the cell is empty or no number.
bool numberField(const wb::Recordset& rs, const char* name, double& v) {
    const wb::Value& f = rs.field(name);
    if (f.isEmpty())
        return false;
    v = f.numOr(std::nan(""));
    return std::isfinite(v);
}

void dimCampTables() {
    RowsRead = 0;
    MaxCampCand = 0;
    state::SizeAfresh(CampMile, CampSizeCode, CampReach, CampSizeClass, ReachCampCount,
                      ReachCampCap, NCampCand, CampCand);
}

// Holds the database file for this program while the set-up re-links and reads it: the set-up
// deletes and re-makes the link, and another program started from the same application
// directory at that moment would find no camps table. Such a program lets go within a moment;
// one that keeps holding the file is waited for a little while only.
class LinksLock {
public:
    LinksLock() = default;
    ~LinksLock() {
        if (fd_ >= 0) {
            ::flock(fd_, LOCK_UN);
            ::close(fd_);
        }
    }
    LinksLock(const LinksLock&) = delete;
    LinksLock& operator=(const LinksLock&) = delete;
    // False when another program still held the file after `waitMs`.
    bool take(const std::string& path, int waitMs) {
        fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0)
            return true; // nothing to hold: opening the database tells what is wrong
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR)
                return true; // a file system without such locks: nothing to wait for
            if (std::chrono::steady_clock::now() >= until) {
                ::close(fd_);
                fd_ = -1;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

private:
    int fd_ = -1;
};

// A database of the set-up's own, "Links" in a new temporary folder, for when the application
// directory's cannot be used; the folder goes when the set-up is done.
class OwnLinks {
public:
    OwnLinks() = default;
    ~OwnLinks() {
        if (!dir_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(dir_, ec);
        }
    }
    OwnLinks(const OwnLinks&) = delete;
    OwnLinks& operator=(const OwnLinks&) = delete;
    std::string make() {
        std::error_code ec;
        const std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
        std::string pattern = (ec ? std::filesystem::path("/tmp") : tmp) / "kestrava-camps-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("no temporary folder could be made beside " +
                                     basic::DirOf(pattern) + " (" + basic::PlainReason(errno) +
                                     ")");
        dir_ = pattern;
        const std::string path = dir_ + "/Links";
        wb::Database::create(path).Close();
        return path;
    }

private:
    std::string dir_;
};

// The set-ups of one start-up (HeldLinksWaitedOnce) standing, and why the first of them found
// "Links" held by another program ("" when it did not).
int WaitOnceScopes = 0;
std::string HeldWhy;

// The application directory's "Links", held by this program and open, when the set-up can
// re-make the camps link in it now; otherwise none, and `why` names the file and says what
// stands in the way (the set-up then links the camps in a database of its own); `held` tells
// that another program held it for the whole wait.
std::optional<wb::Database> openLinks(const std::string& links, LinksLock& lock, std::string& why,
                                      bool& held) {
    held = false;
    try {
        if (!basic::FileExists(links)) {
            const std::string dir = basic::DirOf(links);
            if (::access(dir.c_str(), W_OK) != 0) {
                why = "The database " + links + " does not exist, and the folder " + dir +
                      " does not let it be made (" + basic::PlainReason(errno) + ").";
                return std::nullopt;
            }
            wb::Database::create(links).Close(); // made on first use
        } else if (basic::IsWriteProtected(links)) {
            why = "The database " + links + " is write-protected.";
            return std::nullopt;
        }
        if (!lock.take(links, wb::HeldDatabaseWaitMs)) {
            held = true;
            why = "The database " + links + " is held by another program (it stayed locked for " +
                  std::to_string(wb::HeldDatabaseWaitMs / 1000) + " seconds).";
            return std::nullopt;
        }
        wb::Database db = wb::Database::openPath(links);
        db.requireWritable();
        return db;
    } catch (const std::exception& e) {
        const auto* engine = dynamic_cast<const wb::Error*>(&e);
        held = engine && engine->number() == wb::ErrHeld;
        why = inputs::errorDescription(e) + ".";
        return std::nullopt;
    }
}

// A row of the camps table that holds none of the four columns is no camp: a stray cell far
// down the sheet makes the rows above it part of the table, and sorted by mile those empty
// rows would come first and take the places of the camps.
const char* const HoldsACamp =
    "MILE IS NOT NULL OR SIZE IS NOT NULL OR PREF IS NOT NULL OR \"INDEX\" IS NOT NULL";

// The camps table's camps in the given order, with the four columns the set-up reads: a sheet
// with a stray cell far to the right has hundreds of empty columns, which "SELECT *" would
// read for every camp. A missing column is told as the table's, as "SELECT *" tells it.
std::unique_ptr<wb::Recordset> campRows(const char* orderBy) {
    auto first = RecDB->openRecordset("SELECT *  FROM Camps LIMIT 1");
    if (first->eof())
        return first;
    for (const char* column : {"MILE", "SIZE", "PREF", "INDEX"})
        first->field(column);
    return RecDB->openRecordset(std::string("SELECT MILE, SIZE, PREF, \"INDEX\" FROM Camps "
                                            "WHERE ") +
                                HoldsACamp + " ORDER BY " + orderBy);
}

} // namespace

HeldLinksWaitedOnce::HeldLinksWaitedOnce() {
    ++WaitOnceScopes;
}

HeldLinksWaitedOnce::~HeldLinksWaitedOnce() {
    if (--WaitOnceScopes == 0)
        HeldWhy.clear();
}

std::string CampQuery(float lo, float hi) {
    return "SELECT *  FROM Camps WHERE MILE >= " + basic::CStr(lo) + " AND MILE < " +
           basic::CStr(hi) + " ORDER BY PREF DESC";
}

void InitRafting() {
    dimCampTables();
    for (int i = 1; i <= NTripTypes; ++i)
        MilesPerNight(i) = TripNights(i) >= 1 ? TripMiles / static_cast<float>(TripNights(i)) : 0;

    CampProblems problems;
    const std::string app = basic::AppDir();
    const std::string links = app + "Links";
    const std::string workbook = app + "physical.xls";
    // Why the camps are linked in a database of the set-up's own, "" when in Links.
    std::string whyOwn, linkedElsewhere;
    try {
        if (!basic::FileExists(workbook)) {
            report("The camps cannot be read: the physical workbook " + workbook +
                   " is missing. The rafting trips have no camps.");
        } else {
            LinksLock lock;
            OwnLinks own;
            // Found held once in this start-up, it is not waited for again.
            std::optional<wb::Database> held;
            if (WaitOnceScopes > 0 && !HeldWhy.empty()) {
                whyOwn = HeldWhy;
            } else {
                bool heldByAnother = false;
                held = openLinks(links, lock, whyOwn, heldByAnother);
                if (heldByAnother && WaitOnceScopes > 0)
                    HeldWhy = whyOwn;
            }
            const std::string where = held ? links : own.make();
            wb::Database db = held ? std::move(*held) : wb::Database::openPath(where);
            if (Util::CheckExcelLink(db, "Camps", workbook) == basic::False) {
                std::string table = "Camps", sheet = "CampingBeaches";
                if (Util::LinkExcelSheet(where, workbook, table, sheet) == basic::False)
                    throw std::runtime_error("the sheet \"CampingBeaches\" of " + workbook +
                                             " could not be linked as the table \"Camps\"");
            }
            RecDB = &db;
            Problems = &problems;
            SetPartySizeClasses();
            LoadCampCandidates();
            LoadCamps();
            RecDB = nullptr;
            Problems = nullptr;
            db.Close();
            if (!whyOwn.empty())
                linkedElsewhere = whyOwn + "\nThe camps are linked for this session in a "
                                           "database of their own in a temporary folder; the "
                                           "rafting trips have their camps.";
        }
    } catch (const std::exception& e) {
        RecDB = nullptr;
        Problems = nullptr;
        // Whatever was read stays out: the trips get no camps rather than half a table.
        dimCampTables();
        report((whyOwn.empty() ? "The camps could not be read from " + links
                               : whyOwn + "\nIn a database of their own in a temporary folder "
                                          "the camps could not be read either") +
               ":\n" + inputs::errorDescription(e) + "\nThe rafting trips have no camps.");
    }
    // One message for the set-up, so that start-up's two set-ups tell it once.
    std::string text;
    if (!problems.sizes.empty())
        text = "Error in Camps / SIZE data in " + campsSheet() + ":\n" + problems.sizes;
    if (!problems.lines.empty()) {
        if (!text.empty())
            text += "\n";
        text += campsWhere() + ":";
        for (const auto& l : problems.lines)
            text += "\n" + l;
    }
    if (!linkedElsewhere.empty())
        text = linkedElsewhere + (text.empty() ? "" : "\n" + text);
    if (!text.empty())
        report(text);

    state::SizeAfresh(CampUse, ReachCampUse);
    for (Integer m = 1; m <= 12; ++m) {
        AssignCamps(m);
        SumReachCampUse(m);
    }
}

void LoadCampCandidates() {
    MaxCampCand = 0;
    state::SizeAfresh(NCampCand, CampCand);
    if (!RecDB)
        return;
    // The camps are read once, best "PREF" first (rows of equal "PREF" in sheet order), and
    // each night takes those of its stretch in that order: the rows that night's own query
    // (CampQuery) would return, without a query for every night of every trip.
    struct Camp {
        double mile;
        float pref, index;
    };
    std::vector<Camp> byPref;
    {
        auto rs = campRows("PREF DESC");
        for (rs->MoveFirst(); !rs->eof(); rs->MoveNext()) {
            // Only a number can stand in a stretch of miles.
            const wb::Value& mile = rs->field("MILE");
            if (!mile.isNumber())
                continue;
            double pref = 0, index = 0;
            // A row without a number of either kind cannot be placed; LoadCamps tells it.
            const bool placed = numberField(*rs, "PREF", pref) && numberField(*rs, "INDEX", index);
            byPref.push_back({mile.num(), placed ? static_cast<float>(pref) : NAN,
                              placed ? static_cast<float>(index) : NAN});
        }
        rs->Close();
    }
    // A bound as the query writes it: the single mile in its 7-digit form, read as a number.
    auto bound = [](float mile) { return std::strtod(basic::CStr(mile).c_str(), nullptr); };
    // The camps of each night's stretch first, so that the table is dimensioned once for the
    // most of any night.
    struct Night {
        int trip, night;
        std::vector<const Camp*> camps;
    };
    std::vector<Night> nights;
    int largest = 0;
    for (int i = 1; i <= NTripTypes; ++i) {
        for (int j = 1; j <= TripNights(i) && j <= MaxNights; ++j) {
            const double lo = bound(static_cast<float>(j - 1) * MilesPerNight(i));
            const double hi = bound(static_cast<float>(j) * MilesPerNight(i));
            Night n{i, j, {}};
            for (const Camp& c : byPref)
                if (c.mile >= lo && c.mile < hi)
                    n.camps.push_back(&c);
            if (n.camps.empty())
                continue;
            largest = std::max(largest, static_cast<int>(n.camps.size()));
            nights.push_back(std::move(n));
        }
    }
    MaxCampCand = basic::I16(largest);
    state::SizeAfresh(CampCand);
    for (const Night& n : nights)
        for (const Camp* c : n.camps) {
            if (std::isnan(c->pref))
                continue;
            const int k = ++NCampCand(n.trip, n.night);
            CampCand(1, n.trip, n.night, k) = c->pref;
            CampCand(2, n.trip, n.night, k) = c->index;
        }
}

void LoadCamps() {
    if (!RecDB)
        return;
    RowsRead = 0;
    auto rs = campRows("MILE");
    const long rows = rs->RecordCount();
    auto problem = [](const std::string& line) {
        if (Problems)
            Problems->add(line);
    };
    // (An empty table has no columns to ask about.)
    if (!RecDB->openRecordset("SELECT *  FROM Camps LIMIT 1")->eof()) {
        auto none = RecDB->openRecordset(
            std::string("SELECT COUNT(*) AS n FROM Camps WHERE NOT (") + HoldsACamp + ")");
        if (const long n = static_cast<long>(none->field("n").num()); n > 0)
            problem(std::to_string(n) + (n == 1 ? " row holds" : " rows hold") +
                    " none of \"MILE\", \"SIZE\", \"PREF\" and \"INDEX\": no camp, left out.");
        none->Close();
    }
    if (rows != NCamps)
        problem("it holds " + std::to_string(rows) + " camps, not " + std::to_string(NCamps) +
                (rows > NCamps ? "; the camps past the " + std::to_string(NCamps) +
                                     "th in mile order are left out."
                               : "; the missing camps are left out."));
    std::vector<char> misplaced(NCamps + 1, 0);
    std::vector<int> claims(NCamps + 1, 0); // rows carrying each camp number
    int i = 0;
    for (rs->MoveFirst(); !rs->eof() && i < NCamps; rs->MoveNext()) {
        ++i;
        RowsRead = i;
        double mile = 0, index = 0;
        CampSizeCode(i) = basic::UCase(rs->field("SIZE").text()).substr(0, 1);
        const bool numbered = numberField(*rs, "INDEX", index);
        if (numbered && index >= 1 && index <= NCamps && index == std::floor(index))
            ++claims[static_cast<std::size_t>(index)];
        if (!numbered || index != i) {
            problem("camp " + std::to_string(i) + " in mile order has \"INDEX\" " +
                    rs->field("INDEX").text() + ", not its place " + std::to_string(i) +
                    "; it is left out.");
            misplaced[static_cast<std::size_t>(i)] = 1;
        }
        if (!numberField(*rs, "MILE", mile)) {
            problem("camp " + std::to_string(i) +
                    " in mile order has no number for \"MILE\"; "
                    "it is left out.");
            continue;
        }
        CampMile(i) = static_cast<float>(mile + 15.62);
        CampReach(i) = morph::ReachOfMile(CampMile(i));
        if (CampReach(i) == 0)
            problem("camp " + std::to_string(i) + " at mile " + basic::CStr(mile) +
                    " lies in no reach; it is left out.");
    }
    rs->Close();
    // The candidates name their camps by number: a number that two rows carry could be
    // either camp, so its camp is left out too.
    for (int c = 1; c <= NCamps; ++c)
        if (claims[static_cast<std::size_t>(c)] > 1 && !misplaced[static_cast<std::size_t>(c)]) {
            problem("camp " + std::to_string(c) + "'s number is carried by " +
                    std::to_string(claims[static_cast<std::size_t>(c)]) + " rows; it is left out.");
            misplaced[static_cast<std::size_t>(c)] = 1;
        }
    SetCampSizeClasses();
    for (int c = 1; c <= NCamps; ++c)
        if (misplaced[static_cast<std::size_t>(c)])
            CampSizeClass(c) = 0;

    state::SizeAfresh(ReachCampCount, ReachCampCap);
    for (int r = Main::FirstReach + 1; r <= Main::LastReach; ++r)
        for (int c = 1; c <= NCamps; ++c)
            if (usable(c) && CampReach(c) == r)
                ReachCampCount(CampSizeClass(c), r) += 1;
}

void SetCampSizeClasses() {
    std::string bad;
    int nBad = 0;
    for (int i = 1; i <= NCamps; ++i) {
        const std::string& code = CampSizeCode(i);
        if (code == "L")
            CampSizeClass(i) = 1;
        else if (code == "M")
            CampSizeClass(i) = 2;
        else if (code == "S")
            CampSizeClass(i) = 3;
        else {
            CampSizeClass(i) = 0;
            if (i <= RowsRead) {
                ++nBad;
                if (nBad <= 10)
                    bad += (bad.empty() ? "" : ", ") + std::to_string(i) + " (\"" + code + "\")";
            }
        }
    }
    if (nBad > 0 && Problems)
        Problems->sizes = std::to_string(nBad) + (nBad == 1 ? " camp has" : " camps have") +
                          " no size L, M or S and " + (nBad == 1 ? "is" : "are") +
                          " left out of the assignment and counts: camp " + bad +
                          (nBad > 10 ? ", ..." : "") + ".";
}

void AssignCamps(Integer m) {
    if (!CampUse.IsDimensioned() || !NCampCand.IsDimensioned())
        return;
    const int nights = NCampCand.UBound(2);
    std::vector<float> overflow(static_cast<std::size_t>((NTripTypes + 1) * (nights + 1)), 0.0f);
    auto over = [&](int i, int j) -> float& {
        return overflow[static_cast<std::size_t>(i * (nights + 1) + j)];
    };
    bool anyOverflow = false;
    auto candidate = [](int i, int j, int k) {
        const float v = CampCand(2, i, j, k);
        return v >= 0.5f && v < NCamps + 0.5f ? static_cast<int>(std::nearbyint(v)) : 0;
    };
    for (int i = 1; i <= NTripTypes; ++i) {
        for (int j = 1; j <= TripNights(i) && j <= nights; ++j) {
            float l = LaunchSched(i, m);
            for (int k = 1; k <= NCampCand(i, j) && l > 0; ++k) {
                const int c = candidate(i, j, k);
                if (!usable(c) || CampSizeClass(c) > PartySizeClass(i))
                    continue;
                float& use = CampUse(CampSizeClass(c), c, m);
                use += l;
                if (use > 1) {
                    l = use - 1;
                    use = 1;
                } else {
                    l = 0;
                }
            }
            if (l > 0) {
                over(i, j) += l;
                anyOverflow = true;
            }
        }
    }
    if (!anyOverflow)
        return;
    // The parties that found no free camp are spread over all of the night's camps.
    for (int i = 1; i <= NTripTypes; ++i)
        for (int j = 1; j <= TripNights(i) && j <= nights; ++j) {
            if (over(i, j) == 0)
                continue;
            int camps = 0;
            for (int k = 1; k <= NCampCand(i, j); ++k)
                camps += usable(candidate(i, j, k)) ? 1 : 0;
            if (camps == 0)
                continue;
            const float share = over(i, j) / static_cast<float>(camps);
            for (int k = 1; k <= NCampCand(i, j); ++k) {
                const int c = candidate(i, j, k);
                if (usable(c))
                    CampUse(CampSizeClass(c), c, m) += share;
            }
        }
}

void SumReachCampUse(Integer m) {
    if (!CampUse.IsDimensioned() || !ReachCampUse.IsDimensioned())
        return;
    for (int c = 1; c <= NCamps; ++c) {
        if (!usable(c))
            continue;
        const int r = CampReach(c);
        for (int s = 1; s <= 3; ++s)
            ReachCampUse(s, r, m) += CampUse(s, c, m) * Main::DaysInMonth(m);
    }
}

} // namespace Rec
