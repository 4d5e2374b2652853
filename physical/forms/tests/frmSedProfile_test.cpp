// The sand-storage-by-slice window opens at its designed size, every control inside it and
// its depth title whole.
#include "physical/forms/frmSedProfile.h"
#include "platform/qt/qt_binding.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_picture.h"

#include <gtest/gtest.h>
#include <QStringList>

TEST(SandStorageWindow, OpensAtItsDesignedSizeWithItsDepthTitleWhole) {
    frmSedProfile w;
    w.Load();
    w.show();
    EXPECT_EQ(w.size(), kqt::tw(0, 0, 7200, 5400).size());
    const QWidget* controls[] = {w.pcCross,   w.txMax,  w.txMin, w.chkShowIndexStages,
                                 w.lbHorDist, w.lbDepth};
    for (const QWidget* c : controls)
        EXPECT_TRUE(w.rect().contains(c->geometry())) << c->metaObject()->className();
    // Each word of the title fits across it and its lines down it, clear of the depth boxes
    // and the picture.
    const kqt::Label& title = *w.lbDepth;
    for (const QString& word : title.text().split(' ', Qt::SkipEmptyParts))
        EXPECT_LE(title.fontMetrics().horizontalAdvance(word), title.contentsRect().width())
            << word.toStdString();
    EXPECT_LE(title.heightForWidth(title.width()), title.height());
    for (const QWidget* c : {controls[0], controls[1], controls[2]})
        EXPECT_FALSE(title.geometry().intersects(c->geometry()));
}
