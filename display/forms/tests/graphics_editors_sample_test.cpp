// "Set Graphics" and the legend editor on the sample river after start-up through the main
// window: the lists of a physical-only run, Apply re-tiling the windows, the camping-beach
// labels, the eddy legend's breakpoints and limits found from a year's flows. The windows are
// saved as pictures when KESTRAVA_SHOTS names a folder.
#include "display/forms/frmGraphs.h"
#include "display/forms/frmLegEd.h"
#include "display/forms/frmMaps.h"
#include "display/forms/frmSetGraphics.h"
#include "display/forms/tests/sample_start.h"
#include "display/Graphs.h"
#include "display/Legend.h"
#include "display/VectorMap.h"
#include "platform/qt/qt_chart.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_host.h"
#include "platform/ui/ui_host.h"
#include "shell/forms/frmMain.h"
#include "shell/forms/frmSplash.h"
#include "shell/forms/frmStatus.h"
#include "shell/Main.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QTimer>

#include <cstdlib>

namespace {

void shot(QWidget& w, const char* name) {
    if (const char* dir = std::getenv("KESTRAVA_SHOTS"))
        w.grab().save(QString(dir) + "/" + name);
}

TEST(GraphicsEditorsSample, SelectGraphicsAndTheLegendEditorOnAPhysicalOnlyYear) {
    displaytest::SampleStart sample;
    frmMain w;
    ASSERT_TRUE(sample.start(w)) << sample.rec.lastText();
    w.resize(1400, 1000);
    QApplication::processEvents();

    w.menuItem("mnuSelGraphics")->trigger();
    frmSetGraphics* sg = w.setGraphicsWindow();
    ASSERT_NE(sg, nullptr);
    EXPECT_TRUE(sg->isVisible());
    EXPECT_TRUE(sg->windowFlags() & Qt::WindowStaysOnTopHint);
    ASSERT_EQ(sg->cbSelGraph[1]->ListCount(), 14); // graphs 1..13 and the empty entry
    EXPECT_EQ(sg->cbSelGraph[1]->List(13), "");
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(sg->chkGraphVis[i]->Value(), 1) << i;
    shot(*sg, "set_graphics_graphs.png");

    // Graph 4 in slot 4 on 0..100, the maps window off.
    sg->cbSelGraph[4]->SetListIndex(3);
    sg->txGrYmax[4]->setText("100");
    sg->chkVisForms[1]->click();
    sg->btApply->click();
    EXPECT_EQ(Main::TSGraph(4), 4);
    EXPECT_EQ(Main::VisForms(2), 0);
    EXPECT_DOUBLE_EQ(Graphs::Charts[3].YMax(), 100);
    auto* maps = w.findChild<frmMaps*>();
    ASSERT_NE(maps, nullptr);
    EXPECT_FALSE(maps->subWindow()->isVisible());
    sg->chkVisForms[1]->click();
    sg->Tab->SetTab(1);
    shot(*sg, "set_graphics_maps.png");
    sg->Tab->SetTab(2);
    shot(*sg, "set_graphics_profiles.png");
    sg->Tab->SetTab(3);
    shot(*sg, "set_graphics_cross_sections.png");
    sg->opCampingBeaches->click();
    EXPECT_NE(Main::ReachLabelFile.find("CampingBeaches.csv"), std::string::npos);
    sg->btOk->click();
    EXPECT_FALSE(sg->isVisible());
    EXPECT_TRUE(maps->subWindow()->isVisible());

    // A physical-only year, then the editor on the eddy legend and on the flow maxima.
    w.status().txNYears->setText("1");
    w.status().BtStart->click();
    ASSERT_EQ(Main::CumMonth, 12);
    {
        frmLegEd ed;
        ed.Load();
        ed.MapList->SetListIndex(8);
        EXPECT_EQ(ed.MapList->Text(), "Eddy storage fraction zone 1");
        ed.txtMaxMapCat->setText("5");
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier, "\r");
        QApplication::sendEvent(ed.txtMaxMapCat, &enter);
        const char* breaks[5] = {"0.0", "0.188", "0.375", "0.563", "0.75"};
        for (int i = 1; i <= 5; ++i)
            EXPECT_EQ(ed.txTo[i]->Text(), breaks[i - 1]) << i;
        shot(ed, "legend_editor_categorical.png");
        ed.MapList->SetListIndex(1);
        ASSERT_EQ(ed.MapList->Text(), "Flow kcfs max");
        ed.mnuDataMinMax->trigger();
        const Legend::LegendRec& flow = Legend::Legends(1);
        float lo = 1e30f, hi = -1e30f;
        for (int r = Main::FirstReach; r <= Main::LastReach; ++r)
            for (int t = 1; t <= 12; ++t) {
                lo = std::min(lo, Main::Results(0, 1, 2, r, t));
                hi = std::max(hi, Main::Results(0, 1, 2, r, t));
            }
        EXPECT_FLOAT_EQ(flow.Lower, lo);
        EXPECT_FLOAT_EQ(flow.Upper, hi);
        EXPECT_GT(flow.Upper, flow.Lower);
        EXPECT_TRUE(ed.frCont->isVisibleTo(&ed));
        shot(ed, "legend_editor_continuous.png");
        ed.btCancel->click();
    }
}

} // namespace
