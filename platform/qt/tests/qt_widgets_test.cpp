// The Qt picture box, chart widget, form base and host, driven offscreen.
#include "platform/qt/qt_binding.h"
#include "platform/qt/qt_chart.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_form.h"
#include "platform/qt/qt_grid.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/qt_picture.h"

#include "platform/basic/basic_error.h"
#include "platform/basic/tests/scratch_dir.h"

#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <filesystem>
#include <numeric>

namespace {

// Counts the pixels of one colour in a box of an image.
int countColour(const QImage& img, QRect box, QColor c) {
    int n = 0;
    box = box.intersected(img.rect());
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            n += QColor(img.pixel(x, y)) == c;
    return n;
}

// Acts on the next modal window once the nested loop runs.
void whenModal(std::function<void(QWidget*)> act) {
    QTimer::singleShot(0, [act] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) {
            whenModal(act); // not up yet
            return;
        }
        act(w);
    });
}

} // namespace

TEST(PictureBoxQt, ModelPictureDrawsIntoTheWidgetImageThatSurvivesResizing) {
    ui::Picture model; // as a display module keeps it
    kqt::PictureBox box;
    box.resize(200, 100);
    box.bindPicture(&model);
    EXPECT_EQ(model.widthPx(), 200);
    EXPECT_DOUBLE_EQ(model.Width(), 3000); // twips
    model.Scale(0, 10, 20, 0);
    model.Cls();
    model.BoxFilled(0, 10, 10, 5, ui::RGB(255, 0, 0)); // upper left quarter
    model.ForeColor = ui::RGB(0, 0, 255);
    model.PolylinePx({{0, 90}, {199, 90}});
    EXPECT_EQ(box.image().pixelColor(50, 25), QColor(255, 0, 0));
    EXPECT_EQ(box.image().pixelColor(150, 75), QColor(255, 255, 255));
    EXPECT_EQ(model.surface().pixel(120, 90), ui::RGB(0, 0, 255));
    box.resize(300, 150);
    EXPECT_EQ(box.image().pixelColor(50, 25), QColor(255, 0, 0));
    EXPECT_EQ(box.image().pixelColor(250, 120), QColor(255, 255, 255));
    // The model now places the widget through the picture.
    model.Move(150, 300, 1500, 1500);
    EXPECT_EQ(box.geometry(), QRect(10, 20, 100, 100));
}

// A run redraws a map's river every month in new colours over the same pixels, with the
// sediment panel's boxes and texts between: the image the screen gets must be the one every
// shape painted in turn would give, while only the shapes still visible wait to be painted.
TEST(PictureBoxQt, ShapesDrawnMonthAfterMonthGiveTheImageOfPaintingEachInTurn) {
    kqt::PictureBox box;
    box.resize(160, 120);
    ui::Picture& pic = box.picture();
    QImage ref(160, 120, QImage::Format_RGB32);
    ref.fill(Qt::white);
    const std::vector<ui::PointPx> river{{5, 100}, {40, 60}, {80, 70}, {150, 10}};
    const std::vector<ui::PointPx> lake{{90, 90}, {120, 95}, {110, 115}};
    pic.Cls();
    std::size_t mostWaiting = 0;
    for (int month = 0; month < 1200; ++month) {
        const int m = month % 256;
        const ui::Color c = ui::RGB(m, 255 - m, (month * 37) % 256);
        pic.ForeColor = c;
        pic.DrawWidth = 1 + month % 2; // a width change is another footprint
        pic.DrawStyle = month % 5 == 0 ? ui::vbDot : ui::vbSolid;
        pic.PolylinePx(river);
        pic.surface().fillRect({30, 25}, {10 + month % 15, 10}, ui::RGB(255, 0, m));
        pic.FillStyle = month % 3 == 0 ? ui::vbFSSolid : ui::vbFSTransparent;
        pic.FillColor = ui::RGB(0, 0, 255 - m);
        pic.PolygonPx(lake);
        pic.surface().setPixel(3, 3 + month % 4, c);
        pic.CurrentX = 0;
        pic.CurrentY = 0;
        const bool label = month % 50 == 0;
        if (label)
            pic.surface().text(20, 40 + month % 3, "Ruvo", c, month % 100 == 0,
                               ui::RGB(255, 255, 0));
        mostWaiting = std::max(mostWaiting, box.surfaceShapesWaiting());

        QPainter p(&ref);
        ui::Pen pen{c, pic.DrawWidth, pic.DrawStyle};
        QPen qp(QColor(ui::RedOf(c), ui::GreenOf(c), ui::BlueOf(c)));
        qp.setWidth(pen.width);
        qp.setCapStyle(Qt::SquareCap);
        qp.setJoinStyle(Qt::MiterJoin);
        qp.setStyle(pen.width <= 1 && pen.style == ui::vbDot ? Qt::DotLine : Qt::SolidLine);
        p.setPen(qp);
        QPolygon r, l;
        for (auto pt : river)
            r << QPoint(pt.x, pt.y);
        for (auto pt : lake)
            l << QPoint(pt.x, pt.y);
        p.drawPolyline(r);
        p.fillRect(QRect(QPoint(10 + month % 15, 10), QPoint(30, 25)), QColor(255, 0, m));
        p.setBrush(pic.FillStyle == ui::vbFSSolid ? QBrush(QColor(0, 0, 255 - m))
                                                  : QBrush(Qt::NoBrush));
        p.drawPolygon(l);
        p.fillRect(QRect(3, 3 + month % 4, 1, 1), qp.color());
        const QFontMetrics fm(box.font());
        p.setFont(box.font());
        if (label && month % 100 != 0)
            p.fillRect(QRect(20, 40 + month % 3, fm.horizontalAdvance("Ruvo"), fm.height()),
                       QColor(255, 255, 0));
        p.setPen(qp.color());
        if (label)
            p.drawText(20, 40 + month % 3 + fm.ascent(), "Ruvo");
        p.end();
        if (month == 620) {
            EXPECT_EQ(box.image(), ref) << "looked at in the middle of the run";
        }
    }
    // Covered shapes left the list as it grew: 6000 shapes were drawn, never more than a few
    // thousand waited.
    EXPECT_LE(mostWaiting, 4096u);
    EXPECT_EQ(box.image(), ref);
    EXPECT_EQ(box.surfaceShapesWaiting(), 0u);
    // A wide river under thousands of thin ones in the same place keeps its edges: only a
    // shape with the same footprint paints one over.
    pic.DrawStyle = ui::vbSolid;
    pic.DrawWidth = 5;
    pic.ForeColor = ui::RGB(0, 0, 0);
    pic.PolylinePx(river);
    pic.DrawWidth = 1;
    for (int k = 0; k < 5000; ++k) {
        pic.ForeColor = ui::RGB(255, 0, k % 256);
        pic.PolylinePx(river);
    }
    const QImage after = box.image();
    EXPECT_GT(countColour(after, after.rect(), QColor(0, 0, 0)), 200);
    EXPECT_GT(countColour(after, after.rect(), QColor(255, 0, 4999 % 256)), 100);
    // A clear wipes out what waits: nothing of it shows.
    pic.Line(0, 0, 100, 100);
    pic.BackColor = ui::RGB(0, 128, 0);
    pic.Cls();
    EXPECT_EQ(box.surfaceShapesWaiting(), 0u);
    EXPECT_EQ(countColour(box.image(), QRect(0, 0, 160, 120), QColor(0, 128, 0)), 160 * 120);
}

// The sediment panel's columns: slices stacked up each reach in runs of one colour, the
// columns side by side, each box sharing its edge rows with its neighbours. Boxes that join
// into one must paint what the boxes painted one by one (here kept apart by a dot drawn
// between every two of them, off the columns).
TEST(PictureBoxQt, StackedBoxesOfOneColourPaintAsTheBoxesOneByOne) {
    kqt::PictureBox joined, apart;
    for (kqt::PictureBox* b : {&joined, &apart}) {
        b->resize(157, 113);
        b->picture().Scale(3.5, 50, 61.2, 1); // river miles across, slices upwards
        b->picture().Cls();
    }
    const ui::Color ramp[] = {ui::RGB(255, 0, 0), ui::RGB(0, 0, 255), ui::RGB(0, 160, 0)};
    for (int r = 0; r < 7; ++r) {
        const double x0 = 3.5 + r * 8.1, x1 = x0 + 8.1;
        for (int s = 1; s <= 49; ++s) {
            if ((r + s) % 11 == 0)
                continue; // an empty slice draws nothing
            const ui::Color c = ramp[(s / (3 + r)) % 3];
            joined.picture().BoxFilled(x0, s, x1, s + 1, c);
            apart.picture().BoxFilled(x0, s, x1, s + 1, c);
            apart.picture().surface().setPixel(0, 112, ui::RGB(9, 9, 9));
        }
        // A row of boxes across the columns, joined sideways.
        joined.picture().BoxFilled(x0, 20.2, x1, 21.7, ui::RGB(255, 255, 0));
        apart.picture().BoxFilled(x0, 20.2, x1, 21.7, ui::RGB(255, 255, 0));
        apart.picture().surface().setPixel(0, 112, ui::RGB(9, 9, 9));
    }
    joined.picture().surface().setPixel(0, 112, ui::RGB(9, 9, 9));
    EXPECT_LT(joined.surfaceShapesWaiting(), apart.surfaceShapesWaiting() / 4);
    EXPECT_EQ(joined.image(), apart.image());
}

// A picture nobody shows is never repainted: what it draws still becomes pixels in bounded
// batches, so a long run's waiting shapes cannot grow without end.
TEST(PictureBoxQt, AHiddenPictureKeepsItsWaitingShapesBounded) {
    kqt::PictureBox box;
    box.resize(300, 200);
    ui::Picture& pic = box.picture();
    pic.SetScaleMode(ui::vbPixels);
    pic.Cls();
    for (int i = 0; i < 60000; ++i)
        pic.Line(i % 300, 0, (i * 7) % 300, 199, ui::RGB(i % 256, 0, 0));
    EXPECT_LE(box.surfaceShapesWaiting(), 4096u);
    EXPECT_EQ(pic.Point(299, 0), ui::RGB(59999 % 256, 0, 0)); // the last line shows
}

TEST(PictureBoxQt, MouseEventsReachThePictureInItsScale) {
    kqt::PictureBox box;
    box.resize(100, 100);
    ui::Picture& pic = box.picture();
    pic.Scale(0, 1, 1, 0);
    double downY = -1;
    int clicks = 0;
    pic.MouseDown = [&](int button, int, double, double y) {
        EXPECT_EQ(button, ui::vbLeftButton);
        downY = y;
    };
    pic.Click = [&] { ++clicks; };
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(50, 25), QPointF(50, 25), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(50, 25), QPointF(50, 25),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &press);
    QApplication::sendEvent(&box, &release);
    EXPECT_DOUBLE_EQ(downY, 0.75);
    EXPECT_EQ(clicks, 1);
}

TEST(ChartQt, RenderShowsASeriesWhereItsValueStands) {
    kqt::ChartWidget w;
    w.resize(400, 200);
    ui::Chart& c = w.chart();
    c.SetCaption("Flow at Lees Ferry");
    c.SetXCount(12);
    c.SetXLabelCount(4);
    for (int j = 0; j <= 4; ++j)
        c.SetXLabel(j, std::to_string(48 + j));
    c.SetAutoScale(false);
    c.SetYMin(0);
    c.SetYMax(10);
    c.SetSeriesCount(2);
    c.SetSeriesStyle(ui::RGB(255, 0, 0), ui::RGB(255, 0, 0), ui::chLineSolid, ui::chMarkNone, 0);
    c.SetSeriesStyle(ui::RGB(0, 0, 255), ui::RGB(0, 0, 255), ui::chLineNone, ui::chMarkSquare, 1);
    for (int i = 0; i < 12; ++i) {
        c.AppendValue(0, 7.5);
        c.AppendValue(1, 2.5);
    }
    c.Draw();
    const QImage img = w.renderImage();
    const QRect plot = w.plotRect(img.rect());
    const int y75 = plot.bottom() - int(0.75 * plot.height());
    const int y25 = plot.bottom() - int(0.25 * plot.height());
    // The red line runs across at 7.5, the blue squares stand at 2.5, nothing red at 2.5.
    EXPECT_GT(countColour(img, QRect(plot.center().x() - 5, y75 - 2, 10, 5), QColor(255, 0, 0)),
              5);
    EXPECT_GT(countColour(img, QRect(plot.left(), y25 - 4, 8, 9), QColor(0, 0, 255)), 4);
    EXPECT_EQ(countColour(img, QRect(plot.left(), y25 - 4, plot.width(), 9), QColor(255, 0, 0)),
              0);

    int got = -1;
    c.Index = 3;
    c.DblClick = [&](int index) { got = index; };
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(20, 20), QPointF(20, 20), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &dbl);
    EXPECT_EQ(got, 3);
}

// A chart at a graph slot's designed size (about 190 x 65 pixels) and larger: the year labels
// drawn never overlap, however many divisions the axis has, and the first year always shows.
// With an earlier run's years in a second row, that row stands under the first, inside the
// chart, and is thinned alike; a chart too low for it keeps its plot and one row.
TEST(ChartQt, YearLabelsAreThinnedUntilTheyDoNotOverlap) {
    struct Case {
        int width, height, divisions;
        bool twoRows;
    } cases[] = {{190, 65, 10, false}, {190, 65, 15, false}, {400, 120, 15, false},
                 {1400, 160, 15, false}, {120, 40, 12, false}, {400, 120, 10, true},
                 {1400, 160, 15, true}, {125, 42, 10, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.width) + " px, " + std::to_string(k.divisions) +
                     (k.twoRows ? ", two rows" : ""));
        kqt::ChartWidget w;
        w.resize(k.width, k.height);
        ui::Chart& c = w.chart();
        c.SetCaption("Margin storage fraction zone 1 of the index reach, a long caption");
        c.SetXCount(12 * k.divisions);
        c.SetXLabelCount(k.divisions);
        for (int j = 0; j <= k.divisions; ++j) {
            c.SetXLabel(j, std::to_string((70 + j) % 100));
            if (k.twoRows)
                c.SetXSubLabel(j, std::to_string((95 + j) % 100));
        }
        const QRect area(0, 0, k.width, k.height);
        const auto boxes = w.xLabelBoxes(area);
        std::vector<QRect> rows[2];
        for (const QRect& b : boxes)
            rows[b.top() == boxes.front().top() ? 0 : 1].push_back(b);
        const bool room = k.height >= 120;
        EXPECT_EQ(w.subLabelRow(area), k.twoRows && room);
        EXPECT_EQ(rows[1].empty(), !(k.twoRows && room));
        for (const auto& row : rows) {
            if (row.empty())
                continue;
            ASSERT_GE(row.size(), 2u);
            EXPECT_EQ(row.front().center().x(), w.plotRect(area).left());
            for (std::size_t i = 1; i < row.size(); ++i)
                EXPECT_LT(row[i - 1].right(), row[i].left()) << "labels " << i - 1 << ", " << i;
            EXPECT_LE(row.front().bottom(), k.height);
            EXPECT_LT(row.back().right(), k.width); // the river's end mile is not cut off
            if (k.width >= 1400) {
                EXPECT_EQ(int(row.size()), k.divisions + 1); // room for every year
            }
        }
        if (!rows[1].empty()) {
            EXPECT_GT(rows[1].front().top(), rows[0].front().bottom());
        }
        EXPECT_NO_THROW(w.renderImage());
    }
}

// A caption too long for its chart: series names sharing their first words keep them only in
// the first ("zone 1 2 3"), then the title gives way while the names stay whole, each in its
// series' own colour (a yellow series' name kept yellow, on a dark ground where yellow would
// fade into the white chart); the caption never runs past the chart, and the tool tip then
// holds it whole. Where it fits it shows whole, with no tip.
TEST(ChartQt, LongCaptionIsShortenedToItsChartWithSeriesNamesInTheirColours) {
    kqt::ChartWidget w;
    ui::Chart& c = w.chart();
    const std::vector<ui::Chart::CaptionPart> parts{
        {"Eddy storage fraction", -1}, {" zone 1", 0}, {" zone 2", 1}, {" zone 3", 2}};
    c.SetCaptionParts(parts);
    EXPECT_EQ(c.Caption(), "Eddy storage fraction zone 1 zone 2 zone 3");
    c.SetSeriesCount(3);
    c.SetSeriesStyle(ui::RGB(255, 0, 0), ui::RGB(255, 0, 0), ui::chLineSolid, 0, 0);
    c.SetSeriesStyle(ui::RGB(0, 0, 255), ui::RGB(0, 0, 255), ui::chLineSolid, 0, 1);
    c.SetSeriesStyle(ui::RGB(255, 255, 0), ui::RGB(255, 255, 0), ui::chLineSolid, 0, 2);
    const QFontMetrics fm(w.font());
    const int whole = fm.horizontalAdvance(QString::fromStdString(c.Caption()));
    const int names = 4 * fm.horizontalAdvance(" zone 1");
    const int title = fm.horizontalAdvance("Eddy storage fraction");
    for (int width : {whole + 40, whole - 20, names + 10, 125, 50}) {
        SCOPED_TRACE(std::to_string(width) + " px");
        w.resize(width, 80);
        const auto pieces = w.captionPieces(w.rect());
        ASSERT_EQ(pieces.size(), 4u);
        EXPECT_GE(pieces.front().box.left(), 0);
        EXPECT_LE(pieces.back().box.right(), width - 1);
        QString shown;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            shown += pieces[i].text;
            EXPECT_EQ(pieces[i].box.width(), fm.horizontalAdvance(pieces[i].text));
            if (i > 0) {
                EXPECT_EQ(pieces[i].box.left(), pieces[i - 1].box.right() + 1);
            }
        }
        const bool fits = whole <= width - 4;
        EXPECT_EQ(shown == QString::fromStdString(c.Caption()), fits);
        EXPECT_EQ(w.captionTip(), fits ? QString() : QString::fromStdString(c.Caption()));
        if (!fits && names <= width - 4) {
            EXPECT_EQ(pieces[1].text.toStdString(), " zone 1");
            EXPECT_EQ(pieces[2].text.toStdString(), " 2");
            EXPECT_EQ(pieces[3].text.toStdString(), " 3");
        }
        // The title gives way only where the names' shorter forms leave too little room.
        if (!fits && title + names / 4 + 2 * fm.horizontalAdvance(" 2") > width - 4) {
            EXPECT_TRUE(pieces[0].text.endsWith(QChar(0x2026)) || pieces[0].text.isEmpty());
        } else {
            EXPECT_EQ(pieces[0].text.toStdString(), parts[0].text);
        }
        const QColor colours[4] = {QColor(0, 0, 0), QColor(255, 0, 0), QColor(0, 0, 255),
                                   QColor(255, 255, 0)};
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(pieces[i].color, colours[i]) << i;
            EXPECT_EQ(pieces[i].ground.isValid(), i == 3) << i;
        }
        EXPECT_GE(ui::ContrastRatio(kqt::fromQColor(pieces[3].ground), ui::RGB(255, 255, 255)), 3);
    }
    // The names are drawn in their colours, the yellow one on its dark ground.
    w.resize(whole + 40, 80);
    const QImage img = w.renderImage();
    const QRect top(0, 0, img.width(), fm.height() + 4);
    EXPECT_GT(countColour(img, top, QColor(255, 0, 0)), 3);
    EXPECT_GT(countColour(img, top, QColor(0, 0, 255)), 3);
    // Yellow glyphs stand on black: the ground lies within the third name's box.
    const QRect third = w.captionPieces(w.rect())[3].box;
    int yellow = 0, ground = 0;
    for (int y = third.top(); y <= third.bottom(); ++y)
        for (int x = third.left(); x <= third.right(); ++x) {
            const QColor p = img.pixelColor(x, y);
            yellow += p.red() > 200 && p.green() > 200 && p.blue() < 80;
            ground += p == QColor(0, 0, 0);
        }
    EXPECT_GT(yellow, 3);
    EXPECT_GT(ground, third.width() * third.height() / 3);
    EXPECT_EQ(countColour(img, w.captionPieces(w.rect())[1].box, QColor(0, 0, 0)), 0);
}

// A run overlaid on an earlier one is drawn as a dashed line with square markers along it. At a
// graph's opening size and maximised, a month or a year a point: its markers can be seen
// (squares at least 6 pixels across, larger on a taller plot, standing apart instead of running
// together), and its line is broken where the earlier run's is whole.
TEST(ChartQt, AnOverlaidRunIsToldFromTheEarlierAtEverySizeAndDensity) {
    const struct Case {
        QSize size;
        int points;
    } cases[] = {{QSize(128, 73), 120},  {QSize(220, 60), 120},   {QSize(209, 143), 120},
                 {QSize(600, 300), 120}, {QSize(600, 300), 1200}, {QSize(600, 300), 25}};
    double lastRadius = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.size.width()) + " x " + std::to_string(k.size.height()) +
                     ", " + std::to_string(k.points) + " points");
        kqt::ChartWidget w;
        w.resize(k.size);
        ui::Chart& c = w.chart();
        c.SetXCount(k.points);
        c.SetAutoScale(false);
        c.SetYMin(0);
        c.SetYMax(10);
        c.SetSeriesCount(2);
        c.SetSeriesStyle(ui::RGB(255, 0, 0), ui::RGB(255, 0, 0), ui::chLineSolid, 0, 0);
        c.SetSeriesStyle(ui::RGB(0, 0, 255), ui::RGB(0, 0, 255), ui::chLineDash, ui::chMarkSquare,
                         1);
        for (int i = 0; i < k.points; ++i) {
            c.AppendValue(0, 7.5);
            c.AppendValue(1, 2.5);
        }
        c.Draw();
        const QImage img = w.renderImage();
        const QRect plot = w.plotRect(img.rect());
        const double radius = w.markerRadius(img.rect());
        EXPECT_GE(radius, 3);
        if (k.points == 120) {
            EXPECT_GE(radius, lastRadius);
            lastRadius = radius;
        }
        // Runs of one colour along a row of the plot, those cut by the ends of the row left out.
        const int from = plot.left() + 6, to = plot.right() - 6;
        auto runsAt = [&](int y, QColor colour) {
            std::vector<int> runs;
            int run = 0;
            for (int x = from; x <= to + 1; ++x) {
                if (x <= to && QColor(img.pixel(x, y)) == colour) {
                    ++run;
                    continue;
                }
                if (run > 0 && x - run > from && x <= to)
                    runs.push_back(run);
                run = 0;
            }
            return runs;
        };
        auto count = [&](int y, QColor colour) {
            int n = 0;
            for (int x = from; x <= to; ++x)
                n += QColor(img.pixel(x, y)) == colour;
            return n;
        };
        // The row a flat series is drawn along, near where its value stands.
        auto rowOf = [&](double share, QColor colour) {
            const int at = int(std::lround(plot.bottom() - share * plot.height()));
            int best = at;
            for (int y = at - 2; y <= at + 2; ++y)
                if (count(y, colour) > count(best, colour))
                    best = y;
            return best;
        };
        const QColor blue(0, 0, 255), red(255, 0, 0);
        const int y = rowOf(0.25, blue);
        // Two pixels off the line: only the squares, as runs of blue.
        const std::vector<int> squares = runsAt(y - 2, blue);
        ASSERT_GE(squares.size(), 3u);
        for (int r : squares)
            EXPECT_GE(r, 6);
        // Along the line: blue joins the squares over most of the row, but broken (a solid
        // line would fill it).
        const int width = to - from + 1;
        EXPECT_GT(count(y, blue), width / 2);
        EXPECT_LT(count(y, blue), width);
        // The earlier run's line is whole.
        EXPECT_EQ(count(rowOf(0.75, red), red), width);
    }
}

namespace {
struct CountingForm : kqt::Form {
    int loads = 0, unloads = 0;
    void Form_Load() override { ++loads; }
    void Form_Unload(int&) override { ++unloads; }
};
} // namespace

TEST(FormQt, ModalShowReturnsWhenTheWindowIsClosedAndReloadsNextTime) {
    CountingForm f;
    f.Move(0, 0, 4500, 3000);
    EXPECT_EQ(f.frame()->frameGeometry().width(), 300);
    bool closedFromInside = false;
    whenModal([&](QWidget* w) {
        closedFromInside = w == &f;
        w->close();
    });
    f.Show(true);
    EXPECT_TRUE(closedFromInside);
    EXPECT_EQ(f.loads, 1);
    EXPECT_EQ(f.unloads, 1);
    EXPECT_FALSE(f.isLoaded());
    f.Show(false);
    EXPECT_EQ(f.loads, 2);
    EXPECT_TRUE(f.isVisible());
    f.Unload();
    EXPECT_FALSE(f.isVisible());
}

namespace {
// A modal window with one control of each kind its editors use; its close box may refuse.
struct EscapeForm : kqt::Form {
    EscapeForm() {
        auto* column = new QVBoxLayout(this);
        text = new kqt::TextBox(this);
        combo = new kqt::ComboBox(this);
        combo->AddItem("one");
        combo->AddItem("two");
        list = new kqt::ListBox(this);
        list->AddItem("one");
        area = new kqt::TextArea(this);
        button = new kqt::CommandButton(this);
        check = new kqt::CheckBox(this);
        grid = new kqt::Grid(this);
        grid->SetRows(3);
        grid->SetCols(3);
        grid->KeyPress = [this](int& key) { gridKeys.push_back(key); };
        for (QWidget* w :
             std::initializer_list<QWidget*>{text, combo, list, area, button, check, grid})
            column->addWidget(w);
    }
    void Form_Unload(int& cancel) override {
        ++unloads;
        cancel = refuse ? 1 : 0;
    }
    kqt::TextBox* text;
    kqt::ComboBox* combo;
    kqt::ListBox* list;
    kqt::TextArea* area;
    kqt::CommandButton* button;
    kqt::CheckBox* check;
    kqt::Grid* grid;
    std::vector<int> gridKeys;
    bool refuse = false;
    int unloads = 0;
};

// Escape as the keyboard gives it: to the control with the focus, on to its window when the
// control has no use for it.
void pressEscape(QWidget* target) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
    QApplication::sendEvent(target, &press);
}
} // namespace

// Escape does what the close box does, whichever control has the focus: a modal window
// unloads and its showing returns; one whose close refuses stays; a modeless one ignores it.
TEST(FormQt, EscapeClosesAModalWindowAsItsCloseBoxDoes) {
    const char* focus[] = {"text box", "combo box", "list", "text area",
                           "button",   "check box", "grid", "the window itself"};
    for (int i = 0; i < int(std::size(focus)); ++i) {
        SCOPED_TRACE(focus[i]);
        EscapeForm f;
        QWidget* controls[] = {f.text, f.combo, f.list, f.area, f.button, f.check, f.grid, &f};
        bool shownModal = false;
        whenModal([&](QWidget*) {
            shownModal = f.isShownModal();
            pressEscape(controls[i]);
            // A window Escape left open is closed here, so that the test goes on.
            QTimer::singleShot(0, &f, [&f] {
                if (f.isShownModal())
                    f.Hide();
            });
        });
        f.Show(true);
        EXPECT_TRUE(shownModal);
        EXPECT_EQ(f.unloads, 1);
        EXPECT_FALSE(f.isLoaded());
        EXPECT_FALSE(f.isVisible());
        if (controls[i] == f.grid) { // the grid still sees the key
            EXPECT_EQ(f.gridKeys, std::vector<int>{27});
        }
    }

    EscapeForm refusing;
    refusing.refuse = true;
    bool stayed = false;
    whenModal([&](QWidget*) {
        pressEscape(refusing.text);
        stayed = refusing.isShownModal() && refusing.isLoaded();
        refusing.refuse = false;
        pressEscape(refusing.grid);
    });
    refusing.Show(true);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(refusing.unloads, 2);
    EXPECT_FALSE(refusing.isLoaded());

    EscapeForm modeless;
    modeless.Show(false);
    pressEscape(modeless.text);
    EXPECT_EQ(modeless.unloads, 0);
    EXPECT_TRUE(modeless.isVisible());
}

TEST(FormQt, ChildWindowsStandInTheMainWindowAreaInTwips) {
    QMdiArea area;
    area.resize(640, 480);
    area.show();
    kqt::Form child;
    child.setMdiArea(&area);
    child.SetCaption("Graphs");
    child.Show(false);
    child.Move(1500, 750, 6000, 4500);
    EXPECT_EQ(child.subWindow()->geometry(), QRect(100, 50, 400, 300));
    EXPECT_EQ(child.subWindow()->windowTitle(), "Graphs");
    EXPECT_DOUBLE_EQ(child.Left(), 1500);
    EXPECT_LT(child.ScaleWidth(), child.Width()); // the inner area leaves out the frame
}

// The room a window may take is the available area of its parent's screen, in twips, less the
// frame a window not shown yet will get (the parent's); a window inside the main window's area
// has none, and model code leaves it where it is placed.
TEST(HostQt, ScreenAreaIsTheParentsScreenLessTheFrameStillToCome) {
    kqt::QtHost host;
    QMdiArea area;
    kqt::Form main, editor, child;
    main.Move(0, 0, 6000, 4500);
    main.show();
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect avail = screen->availableGeometry();
    const QSize frame = main.frameGeometry().size() - main.geometry().size();
    const std::optional<ui::Rect> room = host.availableScreenArea(editor, main);
    ASSERT_TRUE(room.has_value());
    EXPECT_EQ(kqt::toPx(*room), QRect(avail.topLeft(), avail.size() - frame));
    // Shown once, its size counts its own frame.
    editor.Move(0, 0, 3000, 1500);
    editor.Show(false);
    EXPECT_EQ(kqt::toPx(*host.availableScreenArea(editor, main)), avail);
    child.setMdiArea(&area);
    EXPECT_FALSE(host.availableScreenArea(child, main).has_value());
    // A recorder asks the host it stands in for; headless, there is no screen.
    ui::MessageRecorder overQt(&host), headless;
    EXPECT_EQ(overQt.availableScreenArea(editor, main), host.availableScreenArea(editor, main));
    EXPECT_FALSE(headless.availableScreenArea(editor, main).has_value());
}

TEST(HostQt, MessageBoxAnswersWithTheButtonPressedAndTheProgramTitle) {
    kqt::QtHost host;
    ui::Host* previous = ui::installHost(&host);
    QString title;
    int width = 0, titleWidth = 0;
    whenModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        width = box->width();
        titleWidth = box->fontMetrics().horizontalAdvance(title);
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(ui::MsgBox("Overwrite?", ui::vbYesNo), ui::vbNo);
    EXPECT_EQ(title, "Kestrava Ecosystem Model");
    // A short message leaves its title bar room for the whole title and the frame's buttons.
    EXPECT_GT(width, titleWidth + 100);
    whenModal([](QWidget* w) { w->close(); });
    EXPECT_EQ(ui::MsgBox("Stop?", ui::vbOKCancel), ui::vbCancel); // closing is Cancel
    ui::installHost(previous);
}

// Once the main window shows, a message stands over its middle whichever window raised it;
// before that, over the window it belongs to.
TEST(HostQt, MessageBoxStandsOverTheMainWindowOnceItShows) {
    kqt::QtHost host;
    ui::Host* previous = ui::installHost(&host);
    kqt::Form main, editor;
    main.setGeometry(300, 200, 400, 300);
    editor.setGeometry(20, 300, 300, 200);
    ui::SetMainWindow(&main);
    auto centreOfBox = [] {
        QPoint centre;
        whenModal([&](QWidget* w) {
            centre = w->geometry().center();
            w->close();
        });
        ui::MsgBox("A loader's message");
        return centre;
    };
    editor.show();
    editor.activateWindow();
    QApplication::setActiveWindow(&editor);
    EXPECT_TRUE(editor.geometry().contains(centreOfBox())); // the main window not shown yet
    main.show();
    EXPECT_LE((centreOfBox() - main.frameGeometry().center()).manhattanLength(), 8);
    editor.hide();
    QApplication::setActiveWindow(nullptr);
    EXPECT_LE((centreOfBox() - main.frameGeometry().center()).manhattanLength(), 8);
    ui::SetMainWindow(nullptr);
    ui::installHost(previous);
}

// A file dialog, as every message, stands over the middle of the main window once that shows,
// whichever window asked for it, and goes with that window.
TEST(HostQt, FileDialogStandsOverTheMainWindow) {
    kqt::QtHost host;
    kqt::Form editor;
    editor.setGeometry(20, 20, 200, 150);
    editor.show();
    QApplication::setActiveWindow(&editor);
    auto dialogAt = [&] {
        QRect at;
        const QWidget* owner = nullptr;
        whenModal([&](QWidget* w) {
            at = w->frameGeometry();
            owner = w->parentWidget();
            qobject_cast<QDialog*>(w)->reject();
        });
        host.fileDialog({ui::FileDialogKind::Save, "Save Physical Parameters File", "phy", ""});
        return std::pair{at, owner};
    };
    {
        kqt::Form main;
        main.setGeometry(250, 180, 300, 240);
        ui::SetMainWindow(&main);
        main.show();
        for (const QPoint moved : {QPoint(0, 0), QPoint(40, 30)}) {
            main.move(main.pos() + moved);
            const auto [at, owner] = dialogAt();
            EXPECT_EQ(owner, main.frame()->window());
            EXPECT_LE((at.center() - main.frameGeometry().center()).manhattanLength(), 8)
                << at.x() << "," << at.y() << " " << at.width() << "x" << at.height();
        }
        ui::SetMainWindow(nullptr);
    }
    // The main window gone, the dialog went with it; the next one is made afresh.
    const auto [at, owner] = dialogAt();
    EXPECT_TRUE(at.isValid());
    EXPECT_EQ(owner, nullptr);
}

TEST(HostQt, FileDialogOffersTheExtensionAndCancelGivesNothing) {
    kqt::QtHost host;
    QStringList filters;
    whenModal([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr);
        filters = d->nameFilters();
        d->reject();
    });
    EXPECT_EQ(host.fileDialog({ui::FileDialogKind::Open, "Load Scenario", "sts", ""}), "");
    EXPECT_EQ(filters, kqt::fileDialogFilters("sts"));
    EXPECT_EQ(kqt::fileDialogFilters("sts"), QStringList({"*.sts (*.sts)", "All Files (*)"}));
}

// A list of completions the file-name box opened closes with the dialog, whichever way the
// dialog ends, rather than floating over the windows under it.
TEST(HostQt, FileDialogTakesItsCompletionListWithIt) {
    kqt::QtHost host;
    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept);
        QAbstractItemView* list = nullptr;
        whenModal([&](QWidget* w) {
            auto* d = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(d, nullptr);
            auto* name = d->findChild<QLineEdit*>("fileNameEdit");
            if (name && name->completer()) {
                list = name->completer()->popup();
                list->show();
            }
            d->selectFile(QDir::current().filePath("typed.grs"));
            accept ? static_cast<QDialog*>(d)->accept() : d->reject();
        });
        host.fileDialog({ui::FileDialogKind::Save, "Save Graphics Setup File", "grs", ""});
        ASSERT_NE(list, nullptr);
        EXPECT_FALSE(list->isVisible());
    }
}

// A file chosen in another folder is given with its folder; the program's current folder stays
// where it was, and the next dialog opens in the folder browsed to.
TEST(HostQt, FileDialogLeavesTheCurrentFolderAlone) {
    kqt::QtHost host;
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString file = elsewhere.filePath("other.grs");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString before = QDir::currentPath();
    whenModal([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr);
        d->selectFile(file);
        static_cast<QDialog*>(d)->accept(); // as the Open button does
    });
    const std::string chosen =
        host.fileDialog({ui::FileDialogKind::Open, "Load Graphics Setup File", "grs", ""});
    EXPECT_EQ(QFileInfo(QString::fromStdString(chosen)).canonicalFilePath(),
              QFileInfo(file).canonicalFilePath());
    EXPECT_EQ(QDir::currentPath(), before);
    QString opensIn;
    whenModal([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr);
        opensIn = d->directory().canonicalPath();
        d->reject();
    });
    host.fileDialog({ui::FileDialogKind::Open, "Load Graphics Setup File", "grs", ""});
    EXPECT_EQ(opensIn, QDir(elsewhere.path()).canonicalPath());
}

TEST(HostQt, GuardedHandlerShowsTheErrorAndTheProgramGoesOn) {
    ui::ScopedRecorder rec;
    QPushButton button;
    int after = 0;
    QObject::connect(&button, &QPushButton::clicked, &button,
                     kqt::guarded([] { throw basic::Error(basic::ErrDivByZero); }));
    QObject::connect(&button, &QPushButton::clicked, &button, [&] { ++after; });
    button.click();
    EXPECT_EQ(rec->lastText(), "Run-time error 11: Division by zero");
    EXPECT_EQ(after, 1);
}

TEST(Demonstration, MainWindowWithTwoChildrenAChartAndAPictureRendersToPng) {
    kqt::Form main;
    main.SetCaption("Kestrava Ecosystem Model");
    auto* area = new QMdiArea(&main);
    (new QVBoxLayout(&main))->addWidget(area);
    main.resize(800, 500);
    main.Show(false);

    kqt::Form graphs, maps;
    graphs.SetCaption("Graphs");
    maps.SetCaption("Maps");
    auto* chart = new kqt::ChartWidget(&graphs);
    auto* picture = new kqt::PictureBox(&maps);
    (new QVBoxLayout(&graphs))->addWidget(chart);
    (new QVBoxLayout(&maps))->addWidget(picture);
    for (kqt::Form* f : {&graphs, &maps}) {
        f->setMdiArea(area);
        f->Show(false);
    }
    graphs.subWindow()->setGeometry(0, 0, 390, 300);
    maps.subWindow()->setGeometry(400, 0, 300, 300);
    QApplication::processEvents();

    ui::Chart& c = chart->chart();
    c.SetCaption("Monthly flow (cfs)");
    c.SetXCount(24);
    c.SetXLabelCount(2);
    c.SetXLabel(0, "48");
    c.SetXLabel(1, "49");
    c.SetXLabel(2, "50");
    c.SetSeriesCount(1);
    c.SetSeriesStyle(ui::RGB(255, 0, 0), ui::RGB(255, 0, 0), ui::chLineSolid, ui::chMarkNone, 0);
    for (int m = 0; m < 24; ++m)
        c.AppendValue(0, 8000 + 4000 * std::sin(m * 0.5));
    c.Draw();
    ui::Picture& pic = picture->picture();
    pic.Cls();
    pic.ForeColor = ui::RGB(0, 0, 255);
    pic.DrawWidth = 3;
    pic.SetScaleMode(ui::vbPixels);
    pic.PolylinePx({{10, 200}, {80, 120}, {150, 150}, {260, 30}});
    pic.FillStyle = ui::vbFSSolid;
    pic.FillColor = ui::RGB(255, 0, 255);
    pic.DrawWidth = 1;
    pic.PolygonPx({{20, 20}, {80, 30}, {60, 70}});

    const QImage shot = main.grab().toImage();
    const TestFolder folder;
    const std::string png = folder.path("kestrava_mdi_demo.png");
    ASSERT_TRUE(shot.save(QString::fromStdString(png), "PNG"));
    EXPECT_TRUE(std::filesystem::file_size(png) > 1000);
    const QPoint chartAt = chart->mapTo(&main, QPoint(0, 0));
    const QPoint picAt = picture->mapTo(&main, QPoint(0, 0));
    EXPECT_GT(countColour(shot, QRect(chartAt, chart->size()), QColor(255, 0, 0)), 50);
    EXPECT_GT(countColour(shot, QRect(picAt, picture->size()), QColor(0, 0, 255)), 50);
    EXPECT_GT(countColour(shot, QRect(picAt, picture->size()), QColor(255, 0, 255)), 50);
}

TEST(FormQt, CanvasAndLinesDrawOnTheFormUnderItsControls) {
    kqt::Form f;
    f.resize(300, 200);
    ui::Picture& canvas = f.Canvas();
    EXPECT_DOUBLE_EQ(canvas.ScaleWidth(), 4500); // twips of the inner area
    canvas.DrawWidth = 2;
    canvas.Line(0, 1500, 4500, 1500, ui::RGB(255, 0, 0));
    auto* line = new kqt::LineControl(&f);
    line->SetBorderWidth(3);
    line->SetBorderColor(ui::RGB(0, 0, 255));
    line->SetPoints(240, 96 * 5, 1584, 96 * 5);
    const QImage shot = f.grab().toImage();
    EXPECT_EQ(shot.pixelColor(150, 100), QColor(255, 0, 0));
    EXPECT_EQ(shot.pixelColor(60, 32), QColor(0, 0, 255));
    EXPECT_NE(shot.pixelColor(150, 32), QColor(0, 0, 255));
}

// The window manager draws a maximise button beside any minimise button, disabled or not,
// for every window type but a toolbar's: a fixed window without those buttons is declared one.
TEST(FormQt, FixedWindowsWithoutMinimiseOrMaximiseAreDeclaredToolbars) {
    const std::string toolbar = "_NET_WM_WINDOW_TYPE_TOOLBAR",
                      utility = "_NET_WM_WINDOW_TYPE_UTILITY",
                      normal = "_NET_WM_WINDOW_TYPE_NORMAL";
    const struct {
        kqt::Form::Style style;
        std::vector<std::string> types;
    } cases[] = {
        {{false, false, true, false, false}, {toolbar, normal}},          // a fixed editor
        {{false, true, false, false, false}, {toolbar, utility, normal}}, // a fixed tool window
        {{false, false, true, true, false}, {normal}},  // fixed, its minimise button kept
        {{true, false, true, false, true}, {normal}},   // sizable
        {{true, false, false, false, false}, {normal}}, // sizable with no buttons at all
        {{true, true, true, false, false}, {utility, normal}},
    };
    for (const auto& c : cases) {
        const kqt::Form::Style& s = c.style;
        SCOPED_TRACE(testing::Message() << "sizable " << s.sizable << " tool " << s.toolWindow
                                        << " min " << s.minButton << " max " << s.maxButton);
        EXPECT_EQ(kqt::Form::windowTypes(s), c.types);
    }
}

TEST(FormQt, FixedToolWindowKeepsItsSizeForTheUserButNotForTheProgram) {
    kqt::Form f;
    f.setStyle({false, true, false, false, false});
    f.Move(0, 0, 6444, 1944);
    f.Show(false);
    EXPECT_TRUE(f.windowFlags() & Qt::Tool);
    EXPECT_FALSE(f.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(f.minimumSize(), f.maximumSize());
    f.SetWidth(7800);
    EXPECT_EQ(f.frame()->frameGeometry().width(), 520);
    EXPECT_EQ(f.minimumSize(), f.maximumSize());
}
