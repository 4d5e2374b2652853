// The databases "Links" and "MileData": query snapshots, the camps sheet linked as a table and
// queried with the camps set-up's SQL, the cross-section queries, and the link helpers.
#include "platform/basic/basic.h"
#include "platform/basic/tests/scratch_dir.h"
#include "platform/workbook/Util_excel.h"
#include "platform/workbook/workbook.h"

#include <gmock/gmock.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>

using wb::Database;
using wb::Value;

namespace {

class DatabaseTest : public ScratchDir {
protected:
    // 127 camps in mile order; preferences repeat so that equal keys show their order. The
    // INDEX column is the camp's place in mile order.
    static std::string campsCsv() {
        std::string csv = "INDEX,MILE,SIZE,PREF\n";
        for (int i = 1; i <= 127; ++i)
            csv += std::to_string(i) + "," + std::to_string(i * 1.75) + "," + "LMS"[i % 3] + "," +
                   std::to_string(i % 5) + "\n";
        return csv;
    }
    void SetUp() override {
        ScratchDir::SetUp();
        wb::Workbook::create({wb::sheetFromCsv("CampingBeaches", campsCsv()),
                              wb::sheetFromCsv("Economic", "A\n1\n")})
            .saveAs("physical.xls");
        Database::create("Links").Close();
        xls = dir_ + "/physical.xls";
    }
    std::string xls;

    static std::vector<std::vector<double>> numbers(wb::Recordset& rs,
                                                    std::vector<std::string> cols) {
        std::vector<std::vector<double>> out;
        for (rs.MoveFirst(); !rs.eof(); rs.MoveNext()) {
            out.emplace_back();
            for (const auto& c : cols)
                out.back().push_back(rs.field(c).num());
        }
        return out;
    }
};

TEST_F(DatabaseTest, CampsQueryGivesTheMileRangeBestPreferenceFirst) {
    std::string table = "Camps", sheet = "CampingBeaches";
    ASSERT_EQ(Util::LinkExcelSheet(dir_ + "\\Links", xls, table, sheet), basic::True);
    Database db = Database::open(dir_, "Links");
    auto rs = db.openRecordset("SELECT *  FROM Camps WHERE MILE >= 75.33334 AND MILE < "
                               "150.6667 ORDER BY PREF DESC");
    rs->MoveLast();
    rs->MoveFirst();
    // Camps 44..86 lie in the range; by PREF descending, equal PREF in sheet (mile) order.
    std::vector<std::vector<double>> want;
    for (int pref = 4; pref >= 0; --pref)
        for (int i = 44; i <= 86; ++i)
            if (i % 5 == pref)
                want.push_back({static_cast<double>(pref), static_cast<double>(i)});
    ASSERT_EQ(rs->RecordCount(), static_cast<long>(want.size()));
    EXPECT_EQ(numbers(*rs, {"pref", "INDEX"}), want);

    auto all = db.openRecordset("SELECT * FROM Camps ORDER BY MILE");
    EXPECT_EQ(all->RecordCount(), 127);
    EXPECT_EQ(all->field("MILE").num(), 1.75);
    EXPECT_EQ(all->field("SIZE").text(), "M");
    all->MoveLast();
    EXPECT_EQ(all->field("INDEX").num(), 127);
}

// The sheet is read when it is queried: a changed workbook shows at the next query, and texts
// that look like numbers in a column of numbers still compare as numbers.
TEST_F(DatabaseTest, LinkedSheetIsReadLiveWithNumbersComparedAsNumbers) {
    Database db = Database::open(dir_, "Links");
    db.linkSheet("Camps", "Excel 5.0;Database=" + xls, "CampingBeaches$");
    EXPECT_EQ(db.openRecordset("SELECT * FROM Camps WHERE MILE < 4")->RecordCount(), 2);

    wb::Sheet s;
    s.name = "CampingBeaches";
    s.cells = {{Value("MILE"), Value("PREF")},
               {Value("10"), Value(1.0)},
               {Value(9.0), Value(2.0)},
               {Value(" 100 "), Value(3.0)},
               {Value(), Value(4.0)}};
    wb::Workbook::create({s}).saveAs("physical.xls");
    auto rs = db.openRecordset("SELECT PREF FROM Camps WHERE MILE >= 9.5 ORDER BY MILE DESC");
    EXPECT_EQ(numbers(*rs, {"PREF"}), (std::vector<std::vector<double>>{{3}, {1}}));
    rs = db.openRecordset("SELECT MILE FROM Camps ORDER BY MILE");
    EXPECT_TRUE(rs->field(0).isEmpty());
    rs->MoveNext();
    EXPECT_EQ(rs->field(0).num(), 9);

    std::filesystem::remove("physical.xls");
    try {
        db.openRecordset("SELECT * FROM Camps");
        ADD_FAILURE() << "a missing workbook must fail the query";
    } catch (const basic::Error& e) {
        EXPECT_THAT(e.what(), testing::HasSubstr("physical.xls"));
    }
}

TEST_F(DatabaseTest, CrossSectionQueriesOnAStoredTable) {
    {
        Database md = Database::create("MileData");
        md.tableFromCsv("StarsOut", "MILE,STAGE,NOTE\n10.5,3,a\n10.5,4.5,b\n12,7,\n20,1,c\n");
    }
    Database db = Database::open("", "mILEdATA"); // found without regard to case
    auto mm = db.openRecordset("Select MAX(stage) as [maxS] , MIN(stage) as [minS] from StarsOut"
                               " WHERE MILE <  15 AND MILE >  5");
    EXPECT_EQ(mm->field("maxs").num(), 7);
    EXPECT_EQ(mm->field("mins").num(), 3);
    auto miles = db.openRecordset("SELECT DISTINCT MILE FROM StarsOut WHERE MILE <  30 AND "
                                  "MILE >  0");
    EXPECT_EQ(miles->RecordCount(), 3);
    auto stages = db.openRecordset("SELECT STAGE FROM StarsOut WHERE MILE  =   10.5");
    EXPECT_EQ(numbers(*stages, {"STAGE"}), (std::vector<std::vector<double>>{{3}, {4.5}}));
    auto none = db.openRecordset("SELECT STAGE FROM StarsOut WHERE MILE  =   11");
    EXPECT_TRUE(none->eof());
    EXPECT_TRUE(db.openRecordset("SELECT NOTE FROM StarsOut WHERE MILE = 12")->field(0).isEmpty());
}

TEST_F(DatabaseTest, SnapshotsOnlyReadAndBadInputIsNamed) {
    Database db = Database::open(dir_, "Links");
    db.execute("CREATE TABLE t(a REAL)");
    db.execute("INSERT INTO t VALUES (1)");
    for (const char* sql : {"DELETE FROM t", "SELECT * FROM t; DROP TABLE t", "SELEC nothing"})
        EXPECT_NE(errorOf([&] { db.openRecordset(sql); }), 0) << sql;
    EXPECT_EQ(db.openRecordset("SELECT * FROM t")->RecordCount(), 1);
    auto rs = db.openRecordset("SELECT a FROM t");
    EXPECT_EQ(errorOf([&] { rs->Edit(); }), wb::ErrReadOnly);
    EXPECT_EQ(errorOf([&] { rs->field("b"); }), wb::ErrNotFoundInCollection);

    EXPECT_EQ(errorOf([&] { Database::open(dir_, "NoSuchDb"); }), basic::ErrFileNotFound);
    writeBytes("Garbage", std::string(2048, 'g'));
    EXPECT_EQ(errorOf([&] { Database::open(dir_, "Garbage"); }), wb::ErrBadDatabase);

    // A link to a sheet the workbook lacks is refused and leaves no table behind.
    EXPECT_EQ(errorOf([&] { db.linkSheet("Camps", "Excel 5.0;Database=" + xls, "Nope$"); }),
              wb::ErrNoSuchSheet);
    EXPECT_FALSE(db.hasTable("Camps"));
    db.linkSheet("Camps", "Excel 5.0;Database=" + xls, "CampingBeaches$");
    EXPECT_EQ(errorOf([&] { db.linkSheet("CAMPS", "Excel 5.0;Database=" + xls, "Economic$"); }),
              wb::ErrTableExists);
    EXPECT_EQ(errorOf([&] { db.execute("DELETE FROM Camps"); }), wb::ErrSql);
}

// The camps set-up: the database stays open while the check deletes the stale link and the
// link helper re-makes it through its own connection; the open database then queries it.
TEST_F(DatabaseTest, LinkCheckBothWaysAndRelinkWhileOpen) {
    std::string table = "Camps$", sheet = "CampingBeaches";
    ASSERT_EQ(Util::LinkExcelSheet(dir_ + "/Links", xls, table, sheet), basic::True);
    EXPECT_EQ(table, "Camps");
    EXPECT_EQ(sheet, "CampingBeaches$");

    Database db = Database::open(dir_, "Links");
    EXPECT_EQ(db.connectOf("camps"), "Excel 5.0;Database=" + xls);
    EXPECT_EQ(db.sourceOf("Camps"), "CampingBeaches$");
    // Written with "Database=", compared with "DATABASE=": the check fails and deletes.
    EXPECT_EQ(Util::CheckExcelLink(db, "Camps", xls), basic::False);
    EXPECT_FALSE(db.hasTable("Camps"));
    EXPECT_EQ(Util::CheckExcelLink(db, "Camps", xls), basic::False); // no such table

    db.linkSheet("Camps", "Excel 5.0;DATABASE=" + xls, "CampingBeaches$");
    EXPECT_EQ(Util::CheckExcelLink(db, "Camps", xls), basic::True);
    EXPECT_EQ(Util::CheckExcelLink(db, "Camps", xls + "x"), basic::False);
    EXPECT_FALSE(db.hasTable("Camps"));

    ASSERT_EQ(Util::LinkExcelSheet(dir_ + "/Links", xls, table, sheet), basic::True);
    EXPECT_EQ(db.openRecordset("SELECT * FROM Camps")->RecordCount(), 127);
    // Linking again under the same name fails, as does a missing database.
    EXPECT_EQ(Util::LinkExcelSheet(dir_ + "/Links", xls, table, sheet), basic::False);
    std::string t2 = "Other", s2 = "Economic";
    EXPECT_EQ(Util::LinkExcelSheet(dir_ + "/NoLinks", xls, t2, s2), basic::False);
    EXPECT_FALSE(basic::FileExists("NoLinks"));
    db.Close();

    // The link persists in the file for the next run.
    Database again = Database::open(dir_, "Links");
    EXPECT_THAT(again.tableNames(), testing::ElementsAre("Camps"));
    EXPECT_EQ(again.openRecordset("SELECT * FROM Camps WHERE MILE < 4")->RecordCount(), 2);
}

// The application folder may have any name the system allows: a ";" (which separates the
// parts of a connect string), a "=", a comma or a quote in it still links and reads the camps.
// A connect string that names options after its workbook still reads too.
TEST_F(DatabaseTest, CampsLinkFromAFolderOfAnyName) {
    const char* folders[] = {"river;2026", "x;HDR=NO;y", "a, b's", ";lead", "trail;"};
    for (const char* folder : folders) {
        SCOPED_TRACE(folder);
        const std::string app = dir_ + "/" + folder;
        basic::MkDir(app);
        const std::string book = app + "/physical.xls";
        std::filesystem::copy_file(xls, book);
        Database::create(app + "/Links").Close();
        std::string table = "Camps", sheet = "CampingBeaches";
        ASSERT_EQ(Util::LinkExcelSheet(app + "/Links", book, table, sheet), basic::True);
        Database db = Database::openPath(app + "/Links");
        EXPECT_EQ(db.connectOf("Camps"), "Excel 5.0;Database=" + book);
        EXPECT_EQ(db.openRecordset("SELECT * FROM Camps")->RecordCount(), 127);
        db.deleteTable("Camps");
        db.linkSheet("Camps", "Excel 5.0;DATABASE=" + book, "CampingBeaches$");
        EXPECT_EQ(Util::CheckExcelLink(db, "Camps", book), basic::True);
        EXPECT_EQ(db.openRecordset("SELECT * FROM Camps WHERE MILE < 4")->RecordCount(), 2);
        db.deleteTable("Camps");
        db.linkSheet("Camps", "Excel 5.0;DATABASE=" + book + ";HDR=YES", "CampingBeaches$");
        EXPECT_EQ(db.openRecordset("SELECT * FROM Camps")->RecordCount(), 127);
    }
}

// A database another program holds (its engine's exclusive lock, or its write lock while it
// changes the file), or one the user has write-protected: nothing waits longer than the held
// database's wait, the error says another program holds it or that it is read-only, naming
// it, and the file stays as it was. A protected file is still read, and never changed, even
// by the administrator whom the system would let write it.
TEST_F(DatabaseTest, HeldOrProtectedDatabaseIsToldNotWaitedOn) {
    {
        Database db = Database::open(dir_, "Links");
        db.linkSheet("Camps", "Excel 5.0;Database=" + xls, "CampingBeaches$");
    }
    const std::string links = dir_ + "/Links";
    struct Case {
        const char* what;
        const char* holderSql; // run by the other program; none: the file is protected
        bool opens;
        int number;
        const char* says;
    };
    const Case cases[] = {
        {"exclusive lock", "BEGIN EXCLUSIVE", false, wb::ErrHeld,
         "cannot be read now: another program holds the database"},
        {"write lock", "BEGIN IMMEDIATE", true, wb::ErrHeld,
         "cannot be changed now: another program holds the database"},
        {"write-protected", nullptr, true, wb::ErrCannotWrite, "is read-only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = readBytes(links);
        std::optional<Database> holder;
        if (c.holderSql) {
            holder = Database::openPath(links);
            holder->execute(c.holderSql);
        } else {
            ::chmod(links.c_str(), 0444);
        }
        const auto start = std::chrono::steady_clock::now();
        auto waited = [&] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now() - start)
                .count();
        };
        auto told = [&](const std::function<void()>& f) {
            try {
                f();
            } catch (const wb::Error& e) {
                EXPECT_EQ(e.number(), c.number);
                EXPECT_EQ(e.file(), links);
                return std::string(e.what());
            }
            return std::string("nothing");
        };
        if (!c.opens) {
            EXPECT_THAT(told([&] { Database::openPath(links); }),
                        testing::AllOf(testing::HasSubstr(c.says), testing::HasSubstr(links)));
        } else {
            Database db = Database::openPath(links);
            EXPECT_EQ(db.openRecordset("SELECT * FROM Camps")->RecordCount(), 127);
            EXPECT_THAT(told([&] { db.requireWritable(); }),
                        testing::AllOf(testing::HasSubstr(c.says), testing::HasSubstr(links)));
            if (!c.holderSql) { // (a held one would wait once more)
                EXPECT_THAT(
                    told([&] { db.linkSheet("More", "Excel 5.0;Database=" + xls, "Economic$"); }),
                    testing::HasSubstr("the database is read-only"));
            }
        }
        EXPECT_LT(waited(), wb::HeldDatabaseWaitMs + 1500);
        holder.reset();
        ::chmod(links.c_str(), 0644);
        EXPECT_EQ(readBytes(links), before);
    }
    Database db = Database::openPath(links);
    db.requireWritable();
    EXPECT_THAT(db.tableNames(), testing::ElementsAre("Camps"));
}

TEST_F(DatabaseTest, Csv2sqliteBuildsARealTable) {
    writeBytes("StarsOut.csv", "MILE,STAGE,NAME\n1,2,x\n3,,\"4\"\n");
    std::string tool = std::string(KESTRAVA_APP_DIR) + "/../tools/csv2sqlite";
    ASSERT_EQ(std::system((tool + " MileData StarsOut StarsOut.csv").c_str()), 0);
    ASSERT_EQ(std::system((tool + " MileData StarsOut StarsOut.csv").c_str()), 0); // rebuilt
    EXPECT_NE(std::system((tool + " MileData StarsOut missing.csv 2>/dev/null").c_str()), 0);
    Database db = Database::open("", "MileData");
    auto rs = db.openRecordset("SELECT typeof(MILE), typeof(STAGE), typeof(NAME) FROM StarsOut");
    EXPECT_EQ(rs->RecordCount(), 2);
    EXPECT_EQ(rs->field(0).text(), "real");
    EXPECT_EQ(rs->field(1).text(), "real");
    EXPECT_EQ(rs->field(2).text(), "text");
    rs->MoveNext();
    EXPECT_EQ(rs->field(1).text(), "null");
}

} // namespace
