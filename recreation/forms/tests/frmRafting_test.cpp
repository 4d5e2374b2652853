// The rafting window offscreen on four trip types, driven through its grids and curves as a
// user drives them: its two heights, typed trip cells recomputing the launch schedule key by
// key, the all-trips view, the year's value by hand, the refusal of trips the river cannot hold
// and a file loaded while it is open.
#include "platform/qt/qt_chart.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_grid.h"
#include "platform/qt/qt_picture.h"
#include "platform/qt/tests/grid_mouse.h"
#include "platform/ui/ui_host.h"
#include "recreation/forms/frmRafting.h"
#include "recreation/Rec.h"
#include "shell/Main.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

class RaftingWindow : public ::testing::Test {
protected:
    void SetUp() override {
        static const float days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        for (int m = 1; m <= 12; ++m) {
            Main::DaysInMonth(m) = days[m - 1];
            Main::MonthName(m) = std::string("m").append(std::to_string(m));
            Rec::TripEconValue(1, m) = 100;
            Rec::TripEconValue(2, m) = 10;
        }
        Main::NReaches = 3;
        Main::FirstReach = 2;
        Main::LastReach = 3;
        Rec::NTripTypes = 4;
        Rec::DimTripArrays();
        for (int h = 1; h <= 6; ++h)
            Rec::RecHeadings(h) = std::string("H").append(std::to_string(h));
        for (int i = 1; i <= 4; ++i) {
            Rec::TripName(i) = "Trip " + std::to_string(i);
            Rec::NParties(i) = 31;
            Rec::TripNights(i) = 3;
            Rec::PartySize(i) = 2;
            // One launch a day in July only.
            Rec::MonPref(i, 7) = 1;
            Rec::LaunchPolicy(i, 7) = 5;
            Rec::LaunchSched(i, 7) = 1;
        }
        Rec::PeoplePerCamp(1) = 8;
        Rec::PeoplePerCamp(2) = 16;
        Rec::PeoplePerCamp(3) = 30;
        w.Show(false);
    }

    // A click on a trip-grid cell, then keys as typed: "<" Backspace, "!" Enter, "^" the Up
    // arrow.
    void type(int row, int col, const std::string& keys) {
        gridmouse::click(*w.G, row, col);
        keysTo(*w.G, keys);
    }
    static void keysTo(kqt::Grid& g, const std::string& keys) {
        for (char ch : keys) {
            int key = ch;
            QString text(ch);
            if (ch == '<')
                key = Qt::Key_Backspace, text = "\b";
            else if (ch == '!')
                key = Qt::Key_Return, text = "\r";
            else if (ch == '^')
                key = Qt::Key_Up, text.clear();
            QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
            QApplication::sendEvent(&g, &e);
        }
    }
    // A press on a curve's picture at (x, y) of the curve, a move with the button held to
    // (x2, y2) and the release there.
    static void drag(kqt::PictureBox& box, ui::Picture& pic, double x, double y, double x2,
                     double y2) {
        auto send = [&](QEvent::Type type, double ux, double uy) {
            const QPointF at(pic.toPxX(ux), pic.toPxY(uy));
            QMouseEvent e(type, at, box.mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
            QApplication::sendEvent(&box, &e);
        };
        send(QEvent::MouseButtonPress, x, y);
        send(QEvent::MouseMove, x2, y2);
        send(QEvent::MouseButtonRelease, x2, y2);
    }
    static bool shows(const QWidget& form, const QWidget* c) {
        return form.rect().contains(c->geometry());
    }
    static bool hides(const QWidget& form, const QWidget* c) {
        return !form.rect().intersects(c->geometry());
    }

    ui::ScopedRecorder rec;
    frmRafting w;
};

TEST_F(RaftingWindow, ShowsItsChartsThenTheParameters) {
    EXPECT_TRUE(Rec::RaftingShown);
    EXPECT_EQ(w.windowTitle(), "Rafting Use Parameters");
    for (const QWidget* c : {static_cast<QWidget*>(w.Graph), static_cast<QWidget*>(w.grCampUse),
                             static_cast<QWidget*>(w.chkSetPar)})
        EXPECT_TRUE(shows(w, c));
    for (const QWidget* c : {static_cast<QWidget*>(w.btApply), static_cast<QWidget*>(w.G),
                             static_cast<QWidget*>(w.picPref)})
        EXPECT_TRUE(hides(w, c));

    w.chkSetPar->SetValue(1);
    for (const QWidget* c :
         {static_cast<QWidget*>(w.btApply), static_cast<QWidget*>(w.lbWarning),
          static_cast<QWidget*>(w.G), static_cast<QWidget*>(w.Grid1), static_cast<QWidget*>(w.gdEc),
          static_cast<QWidget*>(w.lbAnVal), static_cast<QWidget*>(w.picPref),
          static_cast<QWidget*>(w.picPol), static_cast<QWidget*>(w.piclaunch)})
        EXPECT_TRUE(shows(w, c)) << c->metaObject()->className();
    w.chkSetPar->SetValue(0);
    EXPECT_TRUE(hides(w, w.btApply));

    EXPECT_EQ(w.G->Rows(), 7);
    EXPECT_EQ(w.G->TextMatrix(0, 0), "Trip Type       ");
    EXPECT_EQ(w.G->TextMatrix(0, 1), "H1");
    EXPECT_EQ(w.G->TextMatrix(1, 0), "Trip 1");
    EXPECT_EQ(w.G->TextMatrix(1, 2), " 4"); // days = nights + 1
    EXPECT_EQ(w.G->TextMatrix(5, 3), "User Days");
    EXPECT_EQ(w.G->TextMatrix(6, 0), "Annual Totals");
    EXPECT_EQ(w.G->TextMatrix(6, 1), "124");
    EXPECT_EQ(w.G->TextMatrix(6, 2), "372");
    EXPECT_EQ(w.G->TextMatrix(6, 3), "744");
    EXPECT_GT(w.G->ColWidth(0), w.G->ColWidth(1)); // the padded "Trip Type" heading
    EXPECT_EQ(w.Grid1->TextMatrix(3, 0), "Large <=");
    EXPECT_EQ(w.Grid1->TextMatrix(3, 1), " 30");
    EXPECT_EQ(w.gdEc->TextMatrix(1, 0), "m1");
    EXPECT_EQ(w.gdEc->TextMatrix(1, 1), "$100");
    EXPECT_EQ(w.gdEc->TextMatrix(13, 0), "Sum");
    // The curves show trip type 1; the schedule's axis rises to its largest month.
    EXPECT_FLOAT_EQ(w.crvLaunchSched.GetData(7), 31);
    EXPECT_FLOAT_EQ(w.crvLaunchSched.YAxis(), 31);
    EXPECT_FLOAT_EQ(w.crvLaunchPolicy.GetData(7), 5);
    EXPECT_EQ(Rec::grCampUse.XCount(), 130);
    EXPECT_EQ(Rec::Graph.SeriesCount(), 6);
    EXPECT_EQ(Rec::Graph.XCount(), 2);
    w.Unload();
    EXPECT_FALSE(Rec::RaftingShown);
    EXPECT_FALSE(Rec::DrawLaunchSched);
}

// A window that goes without unloading (a test that fails before its Unload, a parent that
// deletes it) leaves the launch schedule nothing of it to call.
TEST_F(RaftingWindow, GoingWithoutUnloadLeavesTheScheduleNothingToCall) {
    w.Unload();
    auto* other = new frmRafting;
    other->Show(false);
    ASSERT_TRUE(Rec::TakeTripBars);
    ASSERT_TRUE(Rec::DrawLaunchSched);
    delete other;
    EXPECT_FALSE(Rec::TakeTripBars);
    EXPECT_FALSE(Rec::DrawLaunchSched);
    Rec::CreateLaunchSchedule(1);
    EXPECT_FLOAT_EQ(Rec::LaunchSched(1, 7), 1); // 31 parties over July's 31 days
}

TEST_F(RaftingWindow, EachKeyRecomputesTheSchedule) {
    type(1, 1, "1");
    EXPECT_EQ(w.G->TextMatrix(1, 1), "1");
    EXPECT_EQ(Rec::NParties(1), 1);
    EXPECT_EQ(Rec::LaunchSched(1, 7), 0); // a single party is not launched
    EXPECT_EQ(w.lbWarning->text().toStdString(),
              "WARNING!!!  There will be 1 Parties that could not Launch");
    keysTo(*w.G, "2");
    EXPECT_EQ(Rec::NParties(1), 12);
    EXPECT_FLOAT_EQ(Rec::LaunchSched(1, 7), 12.0f / 31);
    EXPECT_FLOAT_EQ(w.crvLaunchSched.GetData(7), 12);
    EXPECT_EQ(w.lbWarning->text().toStdString(), "");
    EXPECT_EQ(w.G->TextMatrix(6, 1), "105");
    keysTo(*w.G, "-x");
    EXPECT_EQ(w.G->TextMatrix(1, 1), "12");

    type(1, 2, "<"); // " 4" less its last character: no number, the reading ends there
    EXPECT_EQ(Rec::TripNights(1), 3);
    keysTo(*w.G, "9");
    EXPECT_EQ(Rec::TripNights(1), 8);
    EXPECT_GE(Rec::MaxNights, 8);
    EXPECT_EQ(w.G->TextMatrix(6, 2), basic::Format(12.0f * 8 + 3 * 31 * 3, "###,###,###"));

    type(1, 3, "99999"); // beyond 16 bits: read as no number
    EXPECT_EQ(Rec::PartySize(1), 9999);
    type(6, 1, "5"); // the totals take no keys
    EXPECT_EQ(w.G->TextMatrix(6, 1), "105");
}

TEST_F(RaftingWindow, AllTripsViewChangesNoParameterWhenDragged) {
    type(5, 1, ""); // the row below the trips
    EXPECT_EQ(w.CurTripType, 5);
    EXPECT_FLOAT_EQ(w.crvLaunchSched.GetData(7), 4 * 31);
    EXPECT_FLOAT_EQ(w.crvLaunchSched.YAxis(), 4 * 31 + 2);
    drag(*w.picPref, w.picPref->picture(), 3.5, 0.5, 4.5, 0.8);
    EXPECT_FLOAT_EQ(w.crvMonPref.GetData(4), 0.8f); // the drawn bars move
    drag(*w.picPol, w.picPol->picture(), 3.5, 4.5, 3.5, 4.5);
    EXPECT_FLOAT_EQ(w.crvLaunchPolicy.GetData(3), 4);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(Rec::MonPref(i, 3), 0);
        EXPECT_EQ(Rec::MonPref(i, 4), 0);
        EXPECT_EQ(Rec::LaunchPolicy(i, 3), 0);
        EXPECT_FLOAT_EQ(Rec::LaunchSched(i, 7), 1);
    }

    // Back on trip type 2 (an arrow up from the row below selects it as a click does), June
    // preferred half as much as July and opened to 3 launches a day.
    keysTo(*w.G, "^^^");
    EXPECT_EQ(w.CurTripType, 2);
    EXPECT_FLOAT_EQ(w.crvMonPref.GetData(4), 0); // trip type 2's own curves again
    drag(*w.picPref, w.picPref->picture(), 6.5, 0.5, 6.5, 0.5);
    EXPECT_FLOAT_EQ(Rec::MonPref(2, 6), 0.5f);
    EXPECT_EQ(Rec::LaunchSched(2, 6), 0); // June has no launches allowed yet
    drag(*w.picPol, w.picPol->picture(), 6.5, 3.5, 6.5, 3.5);
    EXPECT_FLOAT_EQ(Rec::LaunchPolicy(2, 6), 3);
    EXPECT_FLOAT_EQ(Rec::LaunchSched(2, 6), 31.0f / 3 / 30);
    EXPECT_FLOAT_EQ(Rec::LaunchSched(2, 7), 31.0f * 2 / 3 / 31);
    EXPECT_FLOAT_EQ(w.crvLaunchSched.GetData(6), 31.0f / 3);
    EXPECT_EQ(Rec::MonPref(1, 6), 0);
}

TEST_F(RaftingWindow, AnnualValueCountsTripTypesOneToThree) {
    // Each trip type: 31 launches in July of 2 people; 1 and 2 commercial ($100), 3 private
    // ($10), 4 of no value: 2 x 31 x 2 x 100 + 31 x 2 x 10.
    EXPECT_EQ(w.lbAnVal->text().toStdString(), "$13,020");
    EXPECT_EQ(w.gdEc->TextMatrix(13, 1), "$12,400");
    EXPECT_EQ(w.gdEc->TextMatrix(13, 2), "$620");
    // A key in trip type 3's party size: 5 people.
    type(3, 3, "5");
    EXPECT_EQ(w.gdEc->TextMatrix(13, 2), "$1,550");
    EXPECT_EQ(w.lbAnVal->text().toStdString(), "$13,950");
    type(4, 3, "9"); // trip type 4 adds nothing
    EXPECT_EQ(w.lbAnVal->text().toStdString(), "$13,950");
}

// Days the river cannot hold are never taken into the trip, typed or applied: a file saved
// meanwhile keeps nights the recreation file takes back (1 to 127).
TEST_F(RaftingWindow, ApplyRefusesATripTheRiverCannotHold) {
    const struct {
        const char* days;
        const char* said; // "" when applied
        int nights;       // the trip's nights afterwards: of the last days typed that fit
    } cases[] = {
        {"1", "lasts 1 day: a trip takes at least 2 days", 3},
        {"0", "lasts 0 days: a trip takes at least 2 days", 3},
        // Typed key by key: "12" fits and is taken, "129" not.
        {"129",
         "lasts 129 days: a trip takes at most 128 days, a night at each of the river's "
         "127 camps",
         11},
        {"32767", "lasts 32767 days", 31},
        {"128", "", 127},
        {"2", "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.days);
        Rec::TripNights(2) = 3;
        Rec::MaxNights = 3;
        Rec::CampUse.Erase();
        const std::size_t before = rec->messages().size();
        type(2, 2, std::string(8, '<') + c.days);
        EXPECT_EQ(Rec::TripNights(2), c.nights);
        w.btApply->click();
        const auto& said = rec->messages();
        if (*c.said) {
            ASSERT_EQ(said.size(), before + 1);
            EXPECT_NE(said.back().text.find("Trip type 2 (Trip 2) " + std::string(c.said)),
                      std::string::npos)
                << said.back().text;
            EXPECT_NE(said.back().text.find("not applied"), std::string::npos);
            EXPECT_FALSE(Rec::CampUse.IsDimensioned());
        } else {
            for (std::size_t k = before; k < said.size(); ++k) // no camps to tell of here
                EXPECT_EQ(said[k].text.find("Trip type"), std::string::npos);
            EXPECT_TRUE(Rec::CampUse.IsDimensioned()); // the set-up ran (no workbook: no camps)
            EXPECT_FLOAT_EQ(Rec::MilesPerNight(2), 226.0f / c.nights);
        }
        EXPECT_EQ(Rec::TripNights(2), c.nights);
        EXPECT_LE(Rec::MaxNights, Rec::NCamps); // raised only by nights taken
    }

    // An emptied cell is no number: the nights taken last count, and they fit.
    type(2, 2, std::string(8, '<'));
    const std::size_t before = rec->messages().size();
    w.btApply->click();
    for (std::size_t k = before; k < rec->messages().size(); ++k)
        EXPECT_EQ(rec->messages()[k].text.find("Trip type"), std::string::npos);
    EXPECT_EQ(Rec::TripNights(2), 1);
}

// Parties and party sizes are checked as the recreation file takes them back: a cell holding
// one it would refuse (the keys give no minus sign, but a cell may hold one) is told by Apply
// in the reader's words, and nothing is taken.
TEST_F(RaftingWindow, ApplyRefusesACountTheFileWouldNotTakeBack) {
    w.G->SetTextMatrix(2, 1, "-5");
    Rec::CampUse.Erase();
    const std::size_t before = rec->messages().size();
    w.btApply->click();
    ASSERT_EQ(rec->messages().size(), before + 1);
    EXPECT_EQ(rec->messages().back().text,
              "The number of parties of trip type 2 is -5; it must lie in 0 to 32767.\nThe "
              "parameter changes were not applied.");
    EXPECT_FALSE(Rec::CampUse.IsDimensioned());
    EXPECT_EQ(Rec::NParties(2), 31);
    // Clicked, the row is read without taking the count.
    gridmouse::click(*w.G, 2, 1);
    EXPECT_EQ(Rec::NParties(2), 31);
}

TEST_F(RaftingWindow, AFileLoadedWhileOpenRefillsTheWindow) {
    type(3, 1, "7");
    Rec::NTripTypes = 2;
    Rec::DimTripArrays();
    Rec::TripName(2) = "New";
    Rec::NParties(2) = 9;
    Rec::TripNights(1) = Rec::TripNights(2) = 1;
    w.Refill();
    EXPECT_EQ(w.CurTripType, 1);
    EXPECT_EQ(w.G->Rows(), 5);
    EXPECT_EQ(w.G->TextMatrix(2, 0), "New");
    EXPECT_EQ(w.G->TextMatrix(2, 1), " 9");
    EXPECT_EQ(w.G->TextMatrix(4, 0), "Annual Totals");
    EXPECT_EQ(w.G->TextMatrix(4, 1), "9");
    EXPECT_FLOAT_EQ(w.crvLaunchPolicy.GetData(7), 0);
    // The next key starts a new entry in the new trip rows and reads them only.
    type(2, 1, "8");
    EXPECT_EQ(Rec::NParties(2), 8);
    w.btApply->click();
    for (const auto& m : rec->messages())
        EXPECT_EQ(m.text.find("Trip type"), std::string::npos);
    EXPECT_FLOAT_EQ(Rec::MilesPerNight(2), 226);
}
