// The trout angling window on a river of ten simulated reaches and three species, two of them
// angled: what it shows, the sums checked before OK stores anything, the vulnerabilities kept
// when the species changes, the "Sum" rows typed into, the effort curve and the value.
#include "biology/Popsubs.h"
#include "physical/tests/river_fixture.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_grid.h"
#include "platform/qt/qt_picture.h"
#include "platform/qt/tests/grid_mouse.h"
#include "recreation/forms/frmTroutFishing.h"
#include "recreation/Rec.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>

using testing::HasSubstr;

namespace {

// Sends one key press per character, straight to the widget, so its handler has run before the
// next character goes out. The character code doubles as the key code, which holds for the digits,
// point and minus sign typed here. No release events follow.
void type(QWidget& w, const QString& text) {
    for (QChar ch : text) {
        QKeyEvent e(QEvent::KeyPress, ch.unicode(), Qt::NoModifier, QString(ch));
        QApplication::sendEvent(&w, &e);
    }
}
// For keys that carry no text, such as the arrows and Backspace: the widget can tell them by the
// key code alone.
void key(QWidget& w, int k) {
    QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

// Counts only pixels of pure opaque red, so a red blended with the background at a line's edge is
// left out. The tests therefore compare with a low threshold or with an earlier count, not with an
// exact length of curve.
int redPixels(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixel(x, y) == qRgb(255, 0, 0);
    return n;
}

} // namespace

// Sets up the river and the global Popsubs and Rec arrays that the window reads and OK writes.
// These globals outlive a window, so each test starts from values() again and compares them
// afterwards to see what was stored.
class TroutWindow : public RiverTest {
protected:
    // Reaches 2 to 11 are simulated, so reach r stands in grid row r - 1 and the "Sum" row is NSim
    // + 1.
    static constexpr int NSim = 10;
    void SetUp() override {
        RiverTest::SetUp();
        std::vector<std::pair<float, float>> miles;
        // The loop runs to NSim inclusive and gives eleven stretches, one more than are simulated,
        // because reach 1 lies before the first simulated one.
        for (int i = 0; i <= NSim; ++i)
            miles.push_back({float(i), float(i + 1)});
        river(miles, 2, NSim + 1);
        values();
    }
    // Static and free of the river set-up, so a test can also call it between cases to undo what
    // an accepted OK has stored.
    static void values() {
        Popsubs::NSpecies = 3;
        const char* names[] = {"sucker", "chub", "rainbow trout"};
        // The age decides the number of rows in the vulnerability grid: species 2 gives a heading
        // and one row, species 3 a heading and three.
        const int ages[] = {2, 1, 3};
        for (int j = 1; j <= 3; ++j) {
            Popsubs::SpeciesName(j) = names[j - 1];
            Popsubs::AgeMat(j) = static_cast<basic::Integer>(ages[j - 1]);
            // Species 1 is left out, so list index and species number differ: index 0 is species 2
            // and index 1 is species 3.
            Rec::Fished(j) = basic::CBool(j >= 2);
            Rec::QMax(j) = 1e-3f * float(j);
            // Every species and age gets its own value, for example 0.21 for species 2 at age 1
            // and 0.33 for species 3 at age 3, so a mixed-up index shows at once.
            for (int a = 1; a <= 3; ++a)
                Rec::AgeVul(j, a) = float(10 * j + a) / 100.0f;
        }
        Rec::QMax(2) = 1.23456789e-5f; // shown with 7 digits: showing it must not store them
        Rec::ReachEffort.Fill(0);
        Rec::ReachEffort(2) = 0.5f;
        Rec::ReachEffort(3) = 0.3f;
        Rec::ReachEffort(4) = 0.2f;
        Rec::MonthEffort.Fill(0);
        Rec::MonthEffort(1) = 0.5f;
        Rec::MonthEffort(2) = 0.25f;
        Rec::MonthEffort(3) = 0.25f;
        // The value of a day rises with the month, from 10 in January to 120 in December, so
        // effort counted in the wrong month changes the annual value.
        for (int m = 1; m <= 12; ++m) {
            Rec::MonthRelQ(m) = 1;
            Rec::DolDayAng(m) = static_cast<basic::Integer>(10 * m);
        }
        Rec::TotalMaxEffort = 1000;
        Rec::DynamicEffort = basic::False;
        Rec::DyEffort50 = 1;
        Rec::DyEffortSlope = 2;
        Rec::DyEffortMax = 1.6f;
    }
    // The caller owns the window. It may already be unloaded by OK or closed when the pointer
    // goes, and the tests still ask it isLoaded() until then.
    std::unique_ptr<frmTroutFishing> open() {
        auto w = std::make_unique<frmTroutFishing>();
        w->Load();
        w->show();
        return w;
    }
    // Shares typed over the grid's rows from the first, the rest left as they are.
    static void shares(kqt::Grid& g, int col, const std::vector<std::string>& texts) {
        // Row 0 is the heading, hence the + 1. Three texts change reaches 2 to 4 only; with 0.5,
        // 0.3 and 0.1 the other seven stay 0 and the sum is 0.9.
        for (std::size_t i = 0; i < texts.size(); ++i)
            g.SetTextMatrix(int(i) + 1, col, texts[i]);
    }
};

TEST_F(TroutWindow, ShowsTheFishedSpeciesSharesSumsCurveAndValueStoringNothing) {
    auto w = open();
    ASSERT_EQ(w->cbSpecies->ListCount(), 2);
    EXPECT_EQ(w->cbSpecies->List(0), "chub");
    EXPECT_EQ(w->cbSpecies->List(1), "rainbow trout");
    EXPECT_EQ(w->cbSpecies->ListIndex(), 0);
    EXPECT_EQ(w->shownSpecies(), 2);
    EXPECT_EQ(w->txqMax->Text(), "0.00001234568");
    ASSERT_EQ(w->gdV->Rows(), 2);
    EXPECT_EQ(w->gdV->TextMatrix(0, 0), "Age");
    EXPECT_EQ(w->gdV->TextMatrix(0, 1), "Rel. Vul.");
    EXPECT_EQ(w->gdV->TextMatrix(1, 0), " 1");
    EXPECT_EQ(w->gdV->TextMatrix(1, 1), "0.21");

    // A heading, ten reaches and the "Sum" row.
    ASSERT_EQ(w->gdr->Rows(), NSim + 2);
    EXPECT_EQ(w->gdr->TextMatrix(0, 1), "Prop. Effort");
    EXPECT_EQ(w->gdr->TextMatrix(1, 0), "Reach 2");
    EXPECT_EQ(w->gdr->TextMatrix(1, 1), "0.5");
    EXPECT_EQ(w->gdr->TextMatrix(NSim, 1), "0");
    EXPECT_EQ(w->gdr->TextMatrix(NSim + 1, 0), "Sum");
    EXPECT_EQ(w->gdr->TextMatrix(NSim + 1, 1), "1.0");
    ASSERT_EQ(w->gdM->Rows(), 14);
    EXPECT_EQ(w->gdM->TextMatrix(0, 2), "Effort");
    EXPECT_EQ(w->gdM->TextMatrix(12, 0), "dec");
    EXPECT_EQ(w->gdM->TextMatrix(1, 1), "1");
    EXPECT_EQ(w->gdM->TextMatrix(2, 2), "0.25");
    EXPECT_EQ(w->gdM->TextMatrix(13, 0), "Sum");
    // The first column holds relative catchabilities, which need not sum to anything, so its "Sum"
    // cell stays empty.
    EXPECT_EQ(w->gdM->TextMatrix(13, 1), "");
    EXPECT_EQ(w->gdM->TextMatrix(13, 2), "1.0");
    // Lets pending layout and resize events run first, since the scroll ranges read below depend
    // on the final size of the grids.
    QApplication::processEvents();
    // Both tables show whole, "Sum" included: no scroll bars.
    for (kqt::Grid* g : {w->gdr, w->gdM}) {
        EXPECT_EQ(g->verticalScrollBar()->maximum(), 0);
        EXPECT_EQ(g->horizontalScrollBar()->maximum(), 0);
    }

    ASSERT_EQ(w->cbAnglerValue->ListCount(), 12);
    EXPECT_EQ(w->cbAnglerValue->List(0), "JAN - $10");
    EXPECT_EQ(w->cbAnglerValue->List(11), "DEC - $120");
    EXPECT_EQ(w->cbAnglerValue->ListIndex(), 0);
    EXPECT_EQ(w->txTotalMaxEffort->Text(), "1000");
    EXPECT_EQ(w->chkDynamicEffort->Value(), 0);
    EXPECT_EQ(w->txDyEffortMax->Text(), "1.6");
    // By hand: (10 x 0.5 + 20 x 0.25 + 30 x 0.25) x 0.5 of the first reach x 1000 days.
    EXPECT_EQ(w->lbEcVal->Caption(), "$8,750");
    // The label follows the text at once: 17.5 x 0.5 x 2000000. The amount is shown even though OK
    // would refuse more than 500000 days.
    w->txTotalMaxEffort->SetText("2000000");
    EXPECT_EQ(w->lbEcVal->Caption(), "$17,500,000");
    EXPECT_GT(redPixels(w->pcEffort->image()), 20);

    // Showing the window stored nothing, and the close box stores nothing more.
    w->close();
    // Compared exactly: had the seven digits shown been read back, the stored number would differ
    // in its last places.
    EXPECT_EQ(Rec::QMax(2), 1.23456789e-5f);
    EXPECT_EQ(Rec::AgeVul(2, 1), 0.21f);
    EXPECT_EQ(Rec::TotalMaxEffort, 1000);
    EXPECT_TRUE(messages().empty());
}

TEST_F(TroutWindow, OkChecksBothSumsBeforeStoringAnything) {
    // One attempt at OK. Empty lists leave the loaded shares alone, an empty total means the valid
    // "2500.5", and a null qMax leaves the catchability untouched.
    struct Case {
        const char* what;
        std::vector<std::string> reaches, months, total;
        const char* says; // nullptr: accepted
        const char *effortMax = "1.6", *qMax = nullptr;
    };
    // Tenths have no exact binary form, so ten of them added up can miss 1 by a rounding error.
    // The check must allow for that, yet still refuse the 1.00002 of the "reaches just over" case.
    const std::vector<std::string> ten(NSim, "0.1");
    const Case cases[] = {
        {"halves and fifths", {"0.5", "0.3", "0.2"}, {}, {}, nullptr},
        {"ten tenths",
         ten,
         {"0.1", "0.1", "0.1", "0.1", "0.1", "0.1", "0.1", "0.1", "0.1", "0.1", "0", "0"},
         {},
         nullptr},
        {"reaches 0.9",
         {"0.5", "0.3", "0.1"},
         {},
         {},
         "Values for distribution of effort among reach must sum to 1\nSum: 0.9"},
        {"reaches just over", {"0.5", "0.3", "0.20002"}, {}, {}, "among reach must sum to 1"},
        {"months 0.9",
         {"0.6", "0.2", "0.2"},
         {"0.5", "0.25", "0.15"},
         {},
         "Values for distribution of effort among months must sum to 1\nSum: 0.9"},
        {"days beyond 32 bits", {}, {}, {"3000000000"}, "TotalMaxEffort is 3000000000"},
        {"share beyond single precision",
         {"1E+39"},
         {},
         {},
         "The effort share of reach 2 is 1E+39; it must lie in 0 to 1"},
        // Values the angling step cannot take, as the recreation file's reader refuses them.
        {"shares that sum to 1 from beyond 0..1",
         {"1.5", "-0.3", "-0.2"},
         {},
         {},
         "The effort share of reach 2 is 1.5; it must lie in 0 to 1.\nThe angling parameters "
         "are unchanged."},
        {"days beyond the year's most",
         {},
         {},
         {"500001"},
         "TotalMaxEffort is 500001; it must lie in 0 to 500000"},
        {"a negative month's share",
         {},
         {"0.5", "0.25", "0.25", "-1"},
         {},
         "The effort share of month 4 is -1; it must lie in 0 to 1"},
        {"a dynamic effort beyond its maximum",
         {},
         {},
         {},
         "DyEffortMax is 5; it must lie in 0 to 4",
         "5"},
        {"a catchability above the whole stock",
         {},
         {},
         {},
         "The catchability of species 2 is 2; it must lie in 0 to 1",
         "1.6",
         "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        values();
        // The messages pile up over the cases, so each case counts from here.
        const std::size_t before = messages().size();
        auto w = open();
        shares(*w->gdr, 1, c.reaches);
        shares(*w->gdM, 2, c.months);
        // This and the edits below are made in every case and differ from the stored values. In a
        // refused case they show that nothing was stored, not merely that the faulty entry was
        // skipped.
        w->gdM->SetTextMatrix(5, 1, "1.5");
        w->gdV->SetTextMatrix(1, 1, "0.9");
        w->txTotalMaxEffort->SetText(c.total.empty() ? "2500.5" : c.total[0]);
        w->chkDynamicEffort->SetValue(1);
        // Only the leading number counts, so this reads as 2.5 and the words after it are no
        // error.
        w->txDyEffort50->SetText("2.5 times");
        w->txDyEffortMax->SetText(c.effortMax);
        if (c.qMax)
            w->txqMax->SetText(c.qMax);
        w->cmdOK_Click();
        if (!c.says) {
            EXPECT_EQ(messages().size(), before);
            EXPECT_FALSE(w->isLoaded());
            // Element 0 belongs to reach 2. The expected value goes through the same Val and
            // single-precision conversion as a typed text, so exact equality can be asked for.
            for (std::size_t i = 0; i < c.reaches.size(); ++i)
                EXPECT_EQ(Rec::ReachEffort(int(i) + 2), float(basic::Val(c.reaches[i])));
            for (std::size_t m = 0; m < c.months.size(); ++m)
                EXPECT_EQ(Rec::MonthEffort(int(m) + 1), float(basic::Val(c.months[m])));
            EXPECT_EQ(Rec::MonthRelQ(5), 1.5f);
            EXPECT_EQ(Rec::AgeVul(2, 1), 0.9f);
            EXPECT_EQ(Rec::TotalMaxEffort, 2500); // halves to even
            EXPECT_EQ(Rec::DynamicEffort, basic::True);
            EXPECT_EQ(Rec::DyEffort50, 2.5f);
            continue;
        }
        // Exactly one message, even where several entries are out of range: with 1.5, -0.3 and
        // -0.2 only reach 2 is told.
        ASSERT_EQ(messages().size(), before + 1);
        EXPECT_THAT(messages().back().text, HasSubstr(c.says));
        // The window stays open after a refusal, with the entries still there to correct.
        EXPECT_TRUE(w->isLoaded());
        EXPECT_EQ(Rec::ReachEffort(2), 0.5f);
        EXPECT_EQ(Rec::ReachEffort(4), 0.2f);
        EXPECT_EQ(Rec::MonthEffort(3), 0.25f);
        EXPECT_EQ(Rec::MonthRelQ(5), 1);
        EXPECT_EQ(Rec::AgeVul(2, 1), 0.21f);
        EXPECT_EQ(Rec::TotalMaxEffort, 1000);
        EXPECT_EQ(Rec::DynamicEffort, basic::False);
        EXPECT_EQ(Rec::DyEffort50, 1);
        EXPECT_EQ(Rec::DyEffortMax, 1.6f);
        // A catchability in range is stored as it is typed, before OK. The 2 of the last case lies
        // outside 0 to 1, so it must not have been stored by the typing either.
        EXPECT_EQ(Rec::QMax(2), 1.23456789e-5f);
    }
}

// A vulnerability the angling step cannot take is told when the species changes, and the
// stored one kept.
TEST_F(TroutWindow, AVulnerabilityBeyondItsRangeIsToldAndNotStoredWhenTheSpeciesChanges) {
    auto w = open();
    gridmouse::click(*w->gdV, 1, 1);
    type(*w->gdV, "1.5");
    // Index 1 is species 3. Changing to it is what checks the 1.5 typed for species 2; the keys
    // alone gave no message.
    w->cbSpecies->SetListIndex(1);
    EXPECT_EQ(Rec::AgeVul(2, 1), 0.21f);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, "The vulnerability of age 1 of species 2 is 1.5; it must lie in "
                                  "0 to 1.\nThe vulnerability stays 0.21.");
}

TEST_F(TroutWindow, ChangingTheSpeciesStoresTheShownVulnerabilitiesFirst) {
    auto w = open();
    gridmouse::click(*w->gdV, 1, 1);
    type(*w->gdV, "0.75");
    EXPECT_EQ(w->gdV->TextMatrix(1, 1), "0.75");
    EXPECT_EQ(Rec::AgeVul(2, 1), 0.21f); // not before the species changes
    // The grid is about to be refilled for species 3, so the 0.75 has to be stored under species 2
    // before that, or it would be lost or land under the wrong species.
    w->cbSpecies->SetListIndex(1);
    EXPECT_EQ(Rec::AgeVul(2, 1), 0.75f);
    EXPECT_EQ(w->shownSpecies(), 3);
    ASSERT_EQ(w->gdV->Rows(), 4);
    EXPECT_EQ(w->gdV->TextMatrix(3, 0), " 3");
    EXPECT_EQ(w->gdV->TextMatrix(3, 1), "0.33");
    EXPECT_EQ(w->txqMax->Text(), "0.003");
    // The catchability is stored as it is typed, for the species selected.
    w->txqMax->SetText("0.002");
    EXPECT_EQ(Rec::QMax(3), 0.002f);
    EXPECT_EQ(Rec::QMax(2), 1.23456789e-5f);
    gridmouse::click(*w->gdV, 3, 1);
    // The upper end of the range, which is still accepted. OK stores the species on show, without
    // a further change of species.
    type(*w->gdV, "1");
    w->cmdOK_Click();
    EXPECT_FALSE(w->isLoaded());
    EXPECT_EQ(Rec::AgeVul(3, 3), 1.0f);
    EXPECT_EQ(Rec::AgeVul(3, 1), 0.31f);
}

TEST_F(TroutWindow, EveryKeyInTheSharesRefreshesTheSumRowWhichTakesNoKeys) {
    auto w = open();
    kqt::Grid& r = *w->gdr;
    const int sum = NSim + 1;
    gridmouse::click(r, 1, 1);
    // The first key replaces the 0.5 in the cell and later keys extend it. With 0.3 and 0.2 below,
    // "0" and "0." give 0.5, "0.4" gives 0.9 and "0.49" gives 0.99.
    const std::pair<const char*, const char*> steps[] = {
        {"0", "0.5"}, {".", "0.5"}, {"4", "0.9"}, {"9", "1.0"}}; // 0.99 shows as 1.0
    for (const auto& [k, shown] : steps) {
        type(r, k);
        EXPECT_EQ(r.TextMatrix(sum, 1), shown) << k;
    }
    // An arrow starts a new entry: "3" replaces the next cell, it does not extend "0.49".
    key(r, Qt::Key_Down);
    type(r, "3");
    EXPECT_EQ(r.TextMatrix(1, 1), "0.49");
    EXPECT_EQ(r.TextMatrix(2, 1), "3");
    // 0.49 + 3 + 0.2 = 3.69, shown to one decimal.
    EXPECT_EQ(r.TextMatrix(sum, 1), "3.7");
    // Removes the only character. The empty cell counts as 0, which leaves 0.49 + 0.2 = 0.69.
    key(r, Qt::Key_Backspace);
    EXPECT_EQ(r.TextMatrix(sum, 1), "0.7");
    // The value reads the grids where the cursors are not: the next key lands where it was.
    w->txTotalMaxEffort->SetText("4000");
    EXPECT_EQ(w->lbEcVal->Caption(), "$34,300"); // (5 + 5 + 7.5) x 0.49 x 4000
    EXPECT_EQ(r.Row(), 2);
    type(r, "1");
    EXPECT_EQ(r.TextMatrix(2, 1), "1");
    // Puts the cursor on the "Sum" row without a click. The key is ignored there, and the row
    // keeps the 1.7 of 0.49 + 1 + 0.2.
    r.SetRow(sum);
    type(r, "5");
    EXPECT_EQ(r.TextMatrix(sum, 1), "1.7");

    kqt::Grid& m = *w->gdM;
    gridmouse::click(m, 4, 1);
    // The relative catchability column takes a minus sign while typing; its range is no matter for
    // the keys.
    type(m, "-2");
    EXPECT_EQ(m.TextMatrix(4, 1), "-2");
    EXPECT_EQ(m.TextMatrix(13, 2), "1.0"); // the effort column alone
    gridmouse::click(m, 4, 2);
    type(m, "1");
    EXPECT_EQ(m.TextMatrix(13, 2), "2.0");
    // Refreshing the "Sum" row must leave the cursor in the month being typed, or the next key
    // would go elsewhere.
    EXPECT_EQ(m.Row(), 4);
}

TEST_F(TroutWindow, TheCurveRedrawsForAHalfPointAboveZeroAndDrawsNothingWithout) {
    auto w = open();
    // The picture as the next repaint shows it.
    const auto img = [&] { return w->pcEffort->image(); };
    const int first = redPixels(img());
    ASSERT_GT(first, 20);
    // A half point of 0 is skipped before the picture is cleared, so the same number of red pixels
    // remains.
    w->txDyEffort50->SetText("0"); // not redrawn: the last curve stays
    EXPECT_EQ(redPixels(img()), first);
    w->txDyEffortSlope->SetText("-1"); // redrawn, with no value anywhere for a half point of 0
    EXPECT_EQ(redPixels(img()), 0);
    w->txDyEffort50->SetText("3");
    EXPECT_GT(redPixels(img()), 20); // a slope below 0 leaves out x = 0 only
    // A text that is no number must pass without a message while it is being typed.
    w->txDyEffortMax->SetText("abc");
    EXPECT_TRUE(messages().empty());
}

TEST_F(TroutWindow, NoFishedSpeciesLeavesTheSpeciesControlsEmptyAndOff) {
    for (int j = 1; j <= 3; ++j)
        Rec::Fished(j) = basic::False;
    auto w = open();
    EXPECT_EQ(w->cbSpecies->ListCount(), 0);
    EXPECT_FALSE(w->cbSpecies->isEnabled());
    EXPECT_FALSE(w->txqMax->isEnabled());
    EXPECT_FALSE(w->gdV->isEnabled());
    EXPECT_EQ(w->gdV->TextMatrix(1, 1), "");
    EXPECT_EQ(w->shownSpecies(), 0);
    // The box is disabled for the user, but a text set by code still reaches its change handler.
    // With no species selected there is nowhere to store the 5.
    w->txqMax->SetText("5");
    // Shares of 1, 0 and 0 keep the sum at 1, so OK can go through and store the effort without
    // any species.
    w->gdr->SetTextMatrix(1, 1, "1");
    w->gdr->SetTextMatrix(2, 1, "0");
    w->gdr->SetTextMatrix(3, 1, "0");
    w->cmdOK_Click();
    EXPECT_FALSE(w->isLoaded());
    EXPECT_EQ(Rec::ReachEffort(2), 1.0f);
    // The same expressions as in values(), so the comparison is exact for all three species.
    for (int j = 1; j <= 3; ++j)
        EXPECT_EQ(Rec::QMax(j), j == 2 ? 1.23456789e-5f : 1e-3f * float(j));
    EXPECT_TRUE(messages().empty());
}
