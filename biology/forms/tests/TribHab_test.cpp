// The tributary habitat window driven as its user drives it: the mouse sketches a curve class
// by class (clamped at the pictures' edges), the boxes store their typed numbers, and the reach
// list, by mouse or arrow key, shows another reach's boxes, bars and backwater count.
#include "biology/forms/TribHab.h"
#include "physical/morph.h"
#include "physical/tests/river_fixture.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_picture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

class TribHabWindow : public RiverTest {
protected:
    void SetUp() override {
        RiverTest::SetUp();
        river({{0, 10}, {10, 20}, {20, 30}, {30, 40}}, 2, 4);
        Main::ReachName(2) = "Ruvo Ferry";
        Main::ReachName(3) = "Tern Bar";
        morph::NBackwaters(2) = 3;
        morph::NBackwaters(3) = 0;
        morph::NBackwaters(4) = 7;
        for (int r = 1; r <= 4; ++r) {
            morph::TribAccessLength(r) = 100.0f * r;
            for (int k = 1; k <= 3; ++k) {
                morph::TribHabMax(k, r) = 1000.0f * k + r;
                for (int j = 0; j <= 20; ++j)
                    morph::TribHabCurve(k, r, j) = r == 4 ? (j % 2 ? 1.0f : 0.0f) : 0.5f;
            }
        }
        w.show();
        w.Load();
    }
    static void mouse(kqt::PictureBox* box, QEvent::Type type, QPointF at) {
        QMouseEvent e(type, at, box->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(box, &e);
    }
    // Whether the bar of class j reaches up to extent y in picture k.
    bool green(int k, int j, double y) {
        ui::Picture& pic = w.Hab[k]->picture();
        const QColor c = w.Hab[k]->image().pixelColor(static_cast<int>(pic.toPxX(j + 0.5)),
                                                      static_cast<int>(pic.toPxY(y)));
        return c == QColor(0, 128, 0);
    }
    TribHab w;
};

TEST_F(TribHabWindow, OpensOnTheFirstReachWithItsBoxesBarsAndBackwaters) {
    EXPECT_EQ(w.windowTitle().toStdString(),
              "Tributary/backwater Habitat Size in relation to flows");
    EXPECT_EQ(w.ShownReach, 2);
    EXPECT_EQ(w.cbSelReach->count(), 3);
    EXPECT_EQ(w.Lena->Text(), " 200");
    EXPECT_EQ(w.Wmax[3]->Text(), " 3002");
    EXPECT_EQ(w.lbBackNum->Caption(), " 3 backwaters (1990)");
    EXPECT_EQ(w.hab2[1]->Caption(), "Qtributary/100");
    EXPECT_EQ(w.hab3[3]->Caption(), "Av. Area per warm backwater, ft2");
    EXPECT_EQ(w.Hab[2]->toolTip().toStdString(), "Use mouse to sketch relationship to flow");
    EXPECT_TRUE(green(2, 7, 0.4));
    EXPECT_FALSE(green(2, 7, 0.6));
    // The rows are stacked without overlapping.
    for (int k = 2; k <= 3; ++k) {
        EXPECT_GE(w.Wmax[k]->y(), w.hab2[k - 1]->geometry().bottom());
        EXPECT_GE(w.Hab[k]->y(), w.hab2[k - 1]->geometry().bottom());
        EXPECT_GE(w.Wmax[k]->y(), w.hab3[k - 1]->geometry().bottom());
    }
    EXPECT_GE(w.lbBackNum->x(), w.Hab[3]->geometry().right());
    EXPECT_LE(w.lbBackNum->geometry().right(), w.width());
}

TEST_F(TribHabWindow, PressAndDragSketchTheCurveClampedAtTheEdges) {
    kqt::PictureBox* box = w.Hab[1];
    ui::Picture& pic = box->picture();
    mouse(box, QEvent::MouseButtonPress, QPointF(pic.toPxX(5.5), pic.toPxY(0.75)));
    EXPECT_NEAR(morph::TribHabCurve(1, 2, 5), 0.75, 0.01);
    EXPECT_TRUE(green(1, 5, 0.7));
    EXPECT_FALSE(green(1, 5, 0.8));
    mouse(box, QEvent::MouseMove, QPointF(pic.toPxX(9.5), pic.toPxY(0.2)));
    EXPECT_NEAR(morph::TribHabCurve(1, 2, 9), 0.2, 0.01);
    // Beyond the right edge and above the top: class 20 at full extent.
    mouse(box, QEvent::MouseMove, QPointF(box->width() + 40, -25));
    EXPECT_EQ(morph::TribHabCurve(1, 2, 20), 1.0f);
    EXPECT_TRUE(green(1, 20, 0.98));
    // Beyond the left edge and below the bottom: class 0 emptied.
    mouse(box, QEvent::MouseMove, QPointF(-30, box->height() + 30));
    EXPECT_EQ(morph::TribHabCurve(1, 2, 0), 0.0f);
    EXPECT_FALSE(green(1, 0, 0.05));
    mouse(box, QEvent::MouseButtonRelease, QPointF(-30, 0));
    // Moving without a button sketches nothing; other reaches and kinds are untouched.
    QMouseEvent free(QEvent::MouseMove, QPointF(pic.toPxX(12.5), pic.toPxY(0.9)),
                     box->mapToGlobal(QPointF(0, 0)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(box, &free);
    EXPECT_EQ(morph::TribHabCurve(1, 2, 12), 0.5f);
    EXPECT_EQ(morph::TribHabCurve(1, 3, 5), 0.5f);
    EXPECT_EQ(morph::TribHabCurve(2, 2, 5), 0.5f);
}

TEST_F(TribHabWindow, TypedBoxesStoreTheirLeadingNumberIntoTheShownReach) {
    w.Wmax[2]->setText("250.5 ft2");
    EXPECT_EQ(morph::TribHabMax(2, 2), 250.5f);
    w.Lena->setText("1e3");
    EXPECT_EQ(morph::TribAccessLength(2), 1000.0f);
    EXPECT_EQ(morph::TribAccessLength(3), 300.0f);
    EXPECT_TRUE(messages().empty());
    // A text that opens with no number is told, naming the box, and the box shows the length.
    w.Lena->setText("no length");
    EXPECT_EQ(morph::TribAccessLength(2), 1000.0f);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, "Reach 1 / Ruvo Ferry: Accessible length from mainstem (ft) is "
                                  "\"no length\", which is no number.\nIt stays 1000.");
    EXPECT_EQ(w.Lena->Text(), " 1000");
    msgs_->clear();
    // Beyond what the habitat file's reader takes: told, naming the reach as the list shows it
    // (the file's own count of reaches is one more), and the table keeps its value.
    w.Lena->setText("-5");
    w.Wmax[1]->setText("2e9");
    EXPECT_EQ(morph::TribAccessLength(2), 1000.0f);
    EXPECT_EQ(morph::TribHabMax(1, 2), 1002.0f);
    EXPECT_THAT(told(), testing::ElementsAre(
                            "Reach 1 / Ruvo Ferry: Accessible length from mainstem (ft) is -5; it "
                            "must lie in 0 to 1000000 (the tributary's accessible length in the "
                            "tributary habitat file).\nIt stays 1000.",
                            "Reach 1 / Ruvo Ferry: Usable width, ft is 2e9; it must lie in 0 to "
                            "1E+09 (the tributary's usable width in the tributary habitat "
                            "file).\nIt stays 1002."));
    EXPECT_EQ(w.Lena->Text(), " 1000");
    msgs_->clear();
    w.cbSelReach->setCurrentIndex(1);
    emit w.cbSelReach->activated(1);
    w.Wmax[2]->setText("-6");
    EXPECT_EQ(morph::TribHabMax(2, 3), 2003.0f);
    EXPECT_THAT(told(), testing::ElementsAre(
                            "Reach 2 / Tern Bar: Pond Area, ft2 is -6; it must lie in 0 to 1E+09 "
                            "(the pond area in the tributary habitat file).\nIt stays 2003."));
    EXPECT_EQ(w.Wmax[2]->Text(), " 2003");
}

TEST_F(TribHabWindow, ChoosingAReachByMouseOrArrowKeyShowsIt) {
    w.cbSelReach->setCurrentIndex(2);
    emit w.cbSelReach->activated(2);
    EXPECT_EQ(w.ShownReach, 4);
    EXPECT_EQ(w.Lena->Text(), " 400");
    EXPECT_EQ(w.Wmax[1]->Text(), " 1004");
    EXPECT_EQ(w.lbBackNum->Caption(), " 7 backwaters (1990)");
    EXPECT_TRUE(green(3, 3, 0.95));
    EXPECT_FALSE(green(3, 4, 0.05));
    // The redraw stores nothing back.
    EXPECT_EQ(morph::TribHabMax(1, 2), 1002.0f);

    w.cbSelReach->setFocus();
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(w.cbSelReach, &up);
    EXPECT_EQ(w.ShownReach, 3);
    EXPECT_EQ(w.lbBackNum->Caption(), " 0 backwaters (1990)");
    EXPECT_TRUE(green(1, 4, 0.45));
    EXPECT_FALSE(green(1, 4, 0.55));
}

} // namespace
