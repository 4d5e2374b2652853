// Sand storage capacities of one reach against values worked by hand: eddies from the eddy
// volume sheet, channel margins from the slice areas, the bed from the pool table and the bed
// thickness curve, the zone totals and the camping-beach band.
#include "physical/Sediment_capacity.h"
#include "sand_river_fixture.h"

using Sediment::SandStoreCap;

namespace {
constexpr float Density = 48775;
}

class Capacities : public SandRiverTest {
protected:
    void SetUp() override {
        SandRiverTest::SetUp();
        sandRiver(2, 2, 2);
        // One eddy of each size: the reach's eddy volume is 60, 120 and 90 cu ft at 2000,
        // 4000 and 6000 cfs.
        eddySheet("Discharge,Vol_S,Vol_M,Vol_L\n2000,10,20,30\n4000,20,40,60\n6000,15,30,45\n");
        for (int size = 1; size <= 3; ++size)
            morph::NEddies(size, 2) = 1;
        morph::NChanMargins(2) = 3;
        Sediment::AngleOfRepose = 45;
        Sediment::AvgCMLengthInMiles = 0.5f;
        workbook("pools.xls", {{"MCPool_Storage", "ReachNum,Discharge,V_Coarse\n"
                                                  "2,5000,1000\n2,8000,400\n2,100000,100\n"}});
        Sediment::LoadPoolStorageTable("pools.xls", "MCPool_Storage$");
        Sediment::BedThickMax = 10;
        Sediment::BedThickHalfSat = 10000;
        Sediment::BedThickSlope = 1;
    }
};

TEST_F(Capacities, EddySlicesTakeTheRiseInReachEddyVolume) {
    Sediment::ComputeStorageCapacities(basic::False);
    // Slice 1 (1000 cfs) on the line from the origin; slice 5 lies where the volume falls,
    // so it holds nothing and slice 6 is measured from the lower volume; above the last row
    // the last two rows are extrapolated.
    const float expected[] = {0, 30, 30, 30, 30, 0, 0, 0};
    for (int s = 1; s <= 7; ++s)
        EXPECT_FLOAT_EQ(SandStoreCap(1, 2, s), expected[s] * Density) << "slice " << s;
    EXPECT_FLOAT_EQ(Sediment::ZoneStoreCap(1, 2, 1), 120 * Density); // slices 1..9
    EXPECT_FLOAT_EQ(Sediment::ZoneStoreCap(1, 2, 2), 0);
}

TEST_F(Capacities, MarginSlicesFromHalfWidthAndAngleOfRepose) {
    Sediment::ComputeStorageCapacities(basic::False);
    // w = 20 ft: slice 1 a full-width rectangle 20 x 2 x 2, higher slices 2 x 20 (the
    // 45-degree rise of 20 ft capped at one slice).
    const float perArea = Density * 3 * 0.5f * 5280;
    EXPECT_FLOAT_EQ(SandStoreCap(2, 2, 1), perArea * 80);
    EXPECT_FLOAT_EQ(SandStoreCap(2, 2, 2), perArea * 40);
    EXPECT_FLOAT_EQ(Sediment::ZoneStoreCap(2, 2, 4), perArea * 40 * 10); // slices 30..39
}

TEST_F(Capacities, BedFromPoolVolumeAndBedThickness) {
    Sediment::ComputeStorageCapacities(basic::False);
    // 1000 cfs lies below the first pool class: on the line through 5000 and 8000 cfs.
    const double pool = 1000 + (1000 - 5000) * (-600.0 / 3000);
    const double thick = (1 - 1000.0 / (10000 + 1000)) * 10;
    EXPECT_NEAR(SandStoreCap(3, 2, 1), (pool + 17930000 * thick * 0.2) * Density,
                SandStoreCap(3, 2, 1) * 1e-6);
    // The highest slice below 20000 cfs is slice 19.
    EXPECT_FLOAT_EQ(Sediment::BedCap20K(2), SandStoreCap(3, 2, 19));
}

TEST_F(Capacities, NoCapacityIsNegativeWhereThePoolLineFallsBelowZero) {
    workbook("pools.xls", {{"MCPool_Storage", "ReachNum,Discharge,V_Coarse\n"
                                              "2,5000,100\n2,8000,4000\n"}});
    Sediment::LoadPoolStorageTable("pools.xls", "MCPool_Storage$");
    Sediment::BedThickMax = 0; // a reach with no bed to speak of
    Sediment::ComputeStorageCapacities(basic::False);
    for (int t = 1; t <= 3; ++t)
        for (int s = 1; s <= Physical::NSlices; ++s)
            EXPECT_GE(SandStoreCap(t, 2, s), 0) << "type " << t << " slice " << s;
    EXPECT_EQ(SandStoreCap(3, 2, 1), 0);
}

TEST_F(Capacities, BeachBandAndItsCapacity) {
    Sediment::CFSLowBeachLimit = 2500;
    Sediment::CFSHighBeachLimit = 4500;
    Sediment::BaseBeachRelFull = 0.5f;
    Sediment::ComputeStorageCapacities(basic::False);
    EXPECT_EQ(Sediment::BeachSliceLo(2), 2); // slice 3 is the first above 2500 cfs
    EXPECT_EQ(Sediment::BeachSliceHi(2), 4);
    EXPECT_FLOAT_EQ(Sediment::BeachStoreCap(2), 3 * 30 * Density * 0.5f);
    // The beach-curve point: 50 x the band's fullness, and 0 where the band has no scale.
    EXPECT_EQ(Sediment::BeachCurvePoint(2, 45 * Density), 25);
    EXPECT_EQ(Sediment::BeachCurvePoint(2, 900 * Density), 50);
    Sediment::CFSHighBeachLimit = 1500; // below the band's first slice: an empty band
    Sediment::ComputeStorageCapacities(basic::False);
    EXPECT_EQ(Sediment::BeachStoreCap(2), 0);
    EXPECT_EQ(Sediment::BeachCurvePoint(2, 1000), 0);
    Sediment::CFSHighBeachLimit = 4500;
    Sediment::BaseBeachRelFull = 0;
    Sediment::ComputeStorageCapacities(basic::False);
    EXPECT_EQ(Sediment::BeachCurvePoint(2, 1000), 0);
}

TEST_F(Capacities, InitialStorageFillsEachTypeToItsShareAndTheBedFromSliceOne) {
    Sediment::IniPropSliceFull(1) = 0.5f;
    Sediment::IniPropSliceFull(2) = 0.25f;
    Sediment::IniPropSliceFull(3) = 1;
    Sediment::ComputeStorageCapacities(basic::True);
    EXPECT_FLOAT_EQ(Sediment::SandStore(1, 2, 1), 15 * Density);
    EXPECT_FLOAT_EQ(Sediment::SandStore(2, 2, 2), SandStoreCap(2, 2, 2) / 4);
    EXPECT_FLOAT_EQ(Sediment::SandStore(3, 2, 0), SandStoreCap(3, 2, 1));
    EXPECT_FLOAT_EQ(Sediment::StoreTotal(1, 2), 60 * Density);
}
