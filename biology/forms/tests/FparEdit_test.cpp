// The population dynamics editor driven through its boxes: typed texts against the stored
// parameters, the "Comp K" rescaling of the fry survival, the whole-number limits, the
// species name without commas, the window's height by species.
#include "biology/forms/FparEdit.h"
#include "biology/FparEdit_logic.h"
#include "biology/tests/population_fixture.h"
#include "platform/qt/qt_binding.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_form_parts.h"
#include "platform/ui/ui_host.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>

#include <cstdlib>

namespace {

class PopulationEditors : public PopulationTest {
protected:
    void SetUp() override {
        PopulationTest::SetUp();
        speciesSet(2);
    }
};

void leave(kqt::TextBox* box) {
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(box, &out);
}

TEST_F(PopulationEditors, TypedTextsStoreTheirParameters) {
    FparEdit w;
    w.Load();
    ASSERT_EQ(w.fname.size(), 3u);
    EXPECT_EQ(w.fname[2]->Text(), "Fish 2");
    EXPECT_EQ(w.sbase[0]->Text(), "Survival");
    EXPECT_FALSE(w.sbase[0]->toolTip().isEmpty());
    EXPECT_EQ(w.sheet->designed().height(), kqt::toPx(6 * 285)); // the rows, as designed
    EXPECT_GE(w.height(), w.sheet->designed().height());
    if (const char* dir = std::getenv("KESTRAVA_SHOTS"))
        w.grab().save(QString(dir) + "/population_parameters.png");
    w.sbase[1]->setText("0.35abc");
    EXPECT_FLOAT_EQ(Popsubs::Sbase(1), 0.35f);
    w.sbase[1]->setText(""); // no number yet: passed over
    EXPECT_FLOAT_EQ(Popsubs::Sbase(1), 0.35f);
    w.fec[2]->setText("2.5E+03");
    EXPECT_FLOAT_EQ(Popsubs::Fec(2), 2500);
    const struct {
        const char* text;
        int stored;
    } ages[] = {{"2.5", 2}, {"3.5", 4}, {"20", 20}, {"0", 20}, {"21", 20}, {"", 20}, {"1", 1}};
    for (const auto& a : ages) {
        w.wk[1]->setText(a.text);
        EXPECT_EQ(Popsubs::AgeMat(1), a.stored) << a.text;
    }
    w.RchFry[2]->setText("31");
    EXPECT_EQ(Popsubs::RchFry(2), 3);
    leave(w.RchFry[2]);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages().back().text,
              "Species 2 (Fish 2): Reac is 31; it must lie in 0 to 30 (species 2 (Fish 2), RchFry "
              "in the population parameter file).\nIt stays 3.");
    EXPECT_EQ(w.RchFry[2]->Text(), "3");
    w.Pwk2[1]->setText("13");
    EXPECT_EQ(Popsubs::Pwk2(1), 6);
    // Beyond what the population file's reader takes: the box shows red and stores nothing,
    // and leaving it tells the parameter and its range.
    w.rho[1]->setText("1.5");
    w.RcJuv[2]->setText("5000");
    EXPECT_FLOAT_EQ(Popsubs::Rho(1), 0.6f);
    EXPECT_FLOAT_EQ(Popsubs::CompK(2), 5);
    EXPECT_NE(w.rho[1]->palette().color(QPalette::Base), w.rho[2]->palette().color(QPalette::Base));
    leave(w.rho[1]);
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_EQ(messages().back().text,
              "Species 1 (Fish 1): Rho is 1.5; it must lie in 0 to .99 (species 1 (Fish 1), Rho in "
              "the population parameter file).\nIt stays .6.");
    EXPECT_EQ(w.rho[1]->Text(), ".6");
    EXPECT_EQ(w.rho[1]->palette().color(QPalette::Base), QColor(255, 255, 255));

    w.fname[1]->setText("Chub, canyon");
    EXPECT_EQ(Popsubs::SpeciesName(1), "Chub canyon");
    EXPECT_EQ(w.fname[1]->Text(), "Chub canyon");
}

// A box checked against a table the population file does not describe is a fault of the
// program: the handler tells it as an internal error, and no value is taken unchecked.
TEST_F(PopulationEditors, ATableTheFileDoesNotDescribeIsAnInternalError) {
    const basic::Array<float> undescribed;
    EXPECT_FALSE(
        ui::RunGuarded([&] { (void)Popsubs::TypedSpeciesValue(&undescribed, 1, "0.5", ""); }));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages().back().text,
              "Run-time error 51: Internal error: the population parameter file describes no "
              "species' parameter for the table checked");
    // The described tables keep their limits.
    EXPECT_TRUE(Popsubs::TypedSpeciesValue(&Popsubs::Rho, 1, "0.5", "Rho").taken());
    EXPECT_EQ(Popsubs::LimitsOf(Popsubs::WholeParameter::RchFry).hi, 30);
}

TEST_F(PopulationEditors, CompKRescalesTheFrySurvivalByTheLastValueAboveZero) {
    Popsubs::CompK(1) = 2;
    Popsubs::SeJuv(1) = 0.1f;
    Popsubs::CompK(2) = 0;
    Popsubs::CompKImplied(2) = 0;
    Popsubs::SeJuv(2) = 0.2f;
    FparEdit w;
    w.Load();
    w.RcJuv[1]->setText("3"); // 2 to 3
    EXPECT_FLOAT_EQ(Popsubs::SeJuv(1), 0.15f);
    EXPECT_EQ(w.Sejuv[1]->Text(), basic::GenS(0.15f));
    w.RcJuv[1]->setText(""); // deleted: 0 scales nothing
    w.RcJuv[1]->setText("0");
    w.RcJuv[1]->setText("0.");
    w.RcJuv[1]->setText("0.5"); // typed over: by 0.5 / 3, not through 0
    EXPECT_FLOAT_EQ(Popsubs::CompK(1), 0.5f);
    EXPECT_FLOAT_EQ(Popsubs::SeJuv(1), 0.15f * (0.5f / 3));
    w.RcJuv[2]->setText("3"); // 0 to 3: no earlier value above 0
    EXPECT_FLOAT_EQ(Popsubs::SeJuv(2), 0.2f);
    EXPECT_FLOAT_EQ(Popsubs::CompK(2), 3);
}

// Every column title, value and group title shows whole at the opening width (a survival
// such as .01326735 is wider than its designed column); a wider window (as maximised) spreads
// the columns over it. No box covers its neighbour, no group title another; a survival worked
// out from "Comp K" shows whole too.
TEST_F(PopulationEditors, TitlesAndValuesShowWholeAndAWiderWindowSpreadsTheColumns) {
    Popsubs::SeJuv(1) = 0.01326735f;
    Popsubs::Fec(2) = 123456.7f;
    Popsubs::SeJuv(2) = 0.2f;
    Popsubs::CompK(2) = 3;
    FparEdit w;
    w.Load();
    w.show();
    ASSERT_EQ(w.Sejuv[1]->Text(), ".01326735");
    const std::vector<kqt::TextBox*> FparEdit::*columns[] = {
        &FparEdit::fname, &FparEdit::biomass, &FparEdit::alpha,    &FparEdit::alphamax,
        &FparEdit::rho,   &FparEdit::sbase,   &FparEdit::sbasejuv, &FparEdit::wk,
        &FparEdit::fec,   &FparEdit::sfry,    &FparEdit::Sejuv,    &FparEdit::RcJuv,
        &FparEdit::ppred, &FparEdit::RchFry,  &FparEdit::Pwk1,     &FparEdit::Pwk2,
        &FparEdit::htype};
    const int opening = w.width();
    for (int width : {opening, 1270}) {
        SCOPED_TRACE(width);
        w.resize(width, w.height());
        QApplication::processEvents();
        for (int c = 0; c < 17; ++c) {
            for (int row = 0; row <= 2; ++row) {
                kqt::TextBox* b = (w.*columns[c])[row];
                EXPECT_GE(b->width(), b->WidthToShow(b->Text())) << b->Text();
                const QRect box = b->geometry();
                EXPECT_TRUE(w.sheet->page()->rect().contains(box)) << c << " " << row;
                if (c > 0) {
                    EXPECT_FALSE(box.intersects((w.*columns[c - 1])[row]->geometry()));
                }
            }
        }
        for (std::size_t g = 0; g < w.groups.size(); ++g) {
            const kqt::Label* group = w.groups[g];
            EXPECT_GE(group->width(), group->fontMetrics().horizontalAdvance(group->text()))
                << group->text().toStdString();
            if (g > 0) {
                EXPECT_FALSE(group->geometry().intersects(w.groups[g - 1]->geometry()));
            }
        }
    }
    // Spread: the last column ends near the window's right edge.
    EXPECT_GE(w.htype[0]->geometry().right(), 1270 - 10);
    w.resize(opening, w.height());
    QApplication::processEvents();
    w.RcJuv[2]->setText("7"); // 3 to 7: .2 becomes .4666667
    QApplication::processEvents();
    ASSERT_EQ(w.Sejuv[2]->Text(), basic::GenS(0.2f * (7.0f / 3)));
    EXPECT_GE(w.Sejuv[2]->width(), w.Sejuv[2]->WidthToShow(w.Sejuv[2]->Text()));
    EXPECT_FALSE(w.Sejuv[2]->geometry().intersects(w.RcJuv[2]->geometry()));
    EXPECT_TRUE(w.sheet->page()->rect().contains(w.htype[2]->geometry()));
}

// On a 1024 x 768 screen the window's frame fits whole and the table scrolls across to its
// last columns (wk1, wk2 and vol power), every row showing; where the screen has room the
// window is as wide as the table and shows it without a scroll bar.
TEST_F(PopulationEditors, FitsASmallScreenWholeAndScrollsToTheLastColumns) {
    FparEdit w;
    w.Load();
    w.show();
    QApplication::processEvents();
    const QSize frame(8, 32); // a title bar and borders
    const QSize table = w.sheet->designed();
    EXPECT_EQ(w.sheet->sizeFor(QSize(1600, 1000) - frame), table);
    const QSize inner = w.sheet->sizeFor(QSize(1024, 768) - frame);
    EXPECT_LE(inner.width() + frame.width(), 1024);
    EXPECT_LE(inner.height() + frame.height(), 768);
    w.setFixedHeight(inner.height());
    w.resize(inner);
    QApplication::processEvents();
    for (kqt::TextBox* last : {w.Pwk1[0], w.Pwk2[0], w.htype[0], w.htype[2]}) {
        w.sheet->showWhole(*last);
        QApplication::processEvents();
        const QRect seen(last->mapTo(w.sheet->viewport(), QPoint(0, 0)), last->size());
        EXPECT_TRUE(w.sheet->viewport()->rect().contains(seen)) << last->Text();
    }
    // The Tab key's box scrolls into view: back at the names, the last box of a row.
    w.sheet->showWhole(*w.fname[1]);
    QApplication::setActiveWindow(&w);
    w.htype[1]->setFocus();
    QApplication::processEvents();
    const QRect seen(w.htype[1]->mapTo(w.sheet->viewport(), QPoint(0, 0)), w.htype[1]->size());
    EXPECT_TRUE(w.sheet->viewport()->rect().contains(seen));
    w.hide(); // as closing does, while the box's leaving can still be handled
}

TEST_F(PopulationEditors, TabWalksARowThenTheNextSpecies) {
    FparEdit w;
    w.Load();
    EXPECT_EQ(w.fname[1]->nextInFocusChain(), w.biomass[1]);
    EXPECT_EQ(w.htype[1]->nextInFocusChain(), w.fname[2]);
}

} // namespace
