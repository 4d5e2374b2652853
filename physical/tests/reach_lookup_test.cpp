// Placing a river mile in its reach, and the substrate of each stage slice.
#include "physical/morph_loaders.h"
#include "physical/Physical_hydraulics.h"
#include "river_fixture.h"

using basic::Bnd;

class ReachLookup : public RiverTest {};

TEST_F(ReachLookup, AMileOnABoundaryBelongsToTheUpstreamReach) {
    river({{0, 5}, {5, 9.5f}, {9.5f, 14}}, 2, 3);
    struct Case {
        float mile;
        int reach;
    } cases[] = {{0, 1}, {2.5f, 1}, {5, 1}, {5.01f, 2}, {9.5f, 2}, {14, 3}, {14.01f, 0}, {-1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(morph::ReachOfMile(c.mile), c.reach) << "mile " << c.mile;
}

TEST_F(ReachLookup, SliceSubstrateTakesTheLevelThatTheMidSliceDischargeReaches) {
    river({{0, 5}, {5, 9}}, 2, 2);
    using namespace Physical;
    QTab.ReDim(Bnd(1, 2), Bnd(1, 13));
    StageTab.ReDim(Bnd(1, 2), Bnd(1, 13));
    // Stage rises 1 ft per 1000 cfs: slice s has its middle at 2s - 1 ft, (2s - 1) * 1000 cfs.
    for (int k = 1; k <= 13; ++k) {
        QTab(2, k) = 1000.0f * (k - 1);
        StageTab(2, k) = static_cast<float>(k - 1);
    }
    morph::MaxQLevels = 3;
    morph::SubstrateQ.ReDim(Bnd(0, 3));
    morph::SubstrateQ(1) = 3000;
    morph::SubstrateQ(2) = 6000;
    morph::SubstrateQ(3) = 9000;
    morph::SubstrateFrac.ReDim(Bnd(2, 2), Bnd(0, 3), Bnd(0, 5));
    for (int l = 1; l <= 3; ++l)
        morph::SubstrateFrac(2, l, l) = 1; // level l is all of class l
    morph::ComputeSliceSubstrate();
    struct Case {
        int slice, cls;
    } cases[] = {
        {1, 1},  // 1000 cfs, below the first level's discharge
        {2, 2},  // 3000 cfs equals the first level's: the next level
        {4, 3},  // 7000 cfs
        {5, 3},  // 9000 cfs, the last level's discharge: the last level
        {30, 3}, // far above every level
    };
    for (const Case& c : cases)
        for (int k = 1; k <= 5; ++k)
            EXPECT_EQ(morph::SliceSubstrate(2, c.slice, k), k == c.cls ? 1 : 0)
                << "slice " << c.slice << " class " << k;
}
