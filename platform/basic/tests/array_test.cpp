// Arrays with the bounds the per-reach tables use (FirstReach To LastReach, 0 To 30, negative
// lower bounds) and the errors of reaching outside them.
#include "platform/basic/basic.h"
#include "scratch_dir.h"

#include <limits>

using namespace basic;

TEST(BoundedArray, AnyLowerBoundAndCheckedAccess) {
    Array<float> a(Bnd(-3, 2));
    EXPECT_EQ(a.LBound(), -3);
    EXPECT_EQ(a.UBound(), 2);
    EXPECT_EQ(a.size(), 6u);
    for (int i = -3; i <= 2; ++i)
        a(i) = static_cast<float>(i);
    EXPECT_EQ(a.data()[0], -3.0f);
    EXPECT_EQ(errorOf([&] { a(-4); }), ErrSubscript);
    EXPECT_EQ(errorOf([&] { a(3); }), ErrSubscript);
    // Indices far outside either bound (an offset that would wrap round a 32-bit count).
    EXPECT_EQ(errorOf([&] { a(std::numeric_limits<int>::min()); }), ErrSubscript);
    EXPECT_EQ(errorOf([&] { a(std::numeric_limits<int>::max()); }), ErrSubscript);
    Array<float> high(Bnd(std::numeric_limits<int>::max() - 1, std::numeric_limits<int>::max()));
    high(std::numeric_limits<int>::max()) = 1;
    EXPECT_EQ(high.data()[1], 1.0f);
    EXPECT_EQ(errorOf([&] { high(std::numeric_limits<int>::min()); }), ErrSubscript);
    EXPECT_EQ(errorOf([&] { a(0, 0); }), ErrSubscript); // wrong rank
    EXPECT_EQ(errorOf([&] { a.UBound(2); }), ErrSubscript);
    EXPECT_EQ(errorOf([&] { a.LBound(0); }), ErrSubscript);

    // 2 To 13 x 1 To 50 x 0 To 3, last index fastest in storage.
    Array<int> t(Bnd(2, 13), Bnd(1, 50), Bnd(3));
    EXPECT_EQ(t.Rank(), 3);
    EXPECT_EQ(t.LBound(1), 2);
    EXPECT_EQ(t.UBound(2), 50);
    EXPECT_EQ(t.UBound(3), 3);
    t(2, 1, 1) = 7;
    t(13, 50, 3) = 9;
    EXPECT_EQ(t.data()[1], 7);
    EXPECT_EQ(t.data()[t.size() - 1], 9);
    EXPECT_EQ(errorOf([&] { t(1, 1, 0); }), ErrSubscript);
    EXPECT_EQ(errorOf([&] { t(2, 51, 0); }), ErrSubscript);
    EXPECT_EQ(errorOf([&] { t(2, 1, -1); }), ErrSubscript);
    EXPECT_TRUE(t.InRange({13, 50, 3}));
    EXPECT_FALSE(t.InRange({13, 50}));
    EXPECT_FALSE(t.InRange({14, 1, 0}));

    Array<double> none;
    EXPECT_FALSE(none.IsDimensioned());
    EXPECT_EQ(errorOf([&] { none(0); }), ErrSubscript);
    EXPECT_EQ(errorOf([&] { none.UBound(); }), ErrSubscript);
    EXPECT_EQ(errorOf([] { Array<int> bad(Bnd(5, 4)); }), ErrSubscript);
}

TEST(BoundedArray, FiveDimensionsOfTheResultsStore) {
    Array<float> r;
    r.ReDim(Bnd(0, 1), Bnd(1, 4), Bnd(0, 3), Bnd(1, 13), Bnd(1, 24));
    r(1, 4, 3, 13, 24) = 1.5f;
    r(0, 1, 0, 1, 1) = 2.5f;
    EXPECT_EQ(r.data()[r.size() - 1], 1.5f);
    EXPECT_EQ(r.data()[0], 2.5f);
    EXPECT_EQ(errorOf([&] { r(2, 1, 0, 1, 1); }), ErrSubscript);
    EXPECT_EQ(errorOf([&] { r(0, 1, 0, 1, 25); }), ErrSubscript);
    Array<int> q(Bnd(1, 2), Bnd(1, 2));
    q.ReDim(Bnd(1, 2), Bnd(1, 2), Bnd(1, 2), Bnd(-1, 0));
    q(2, 2, 2, -1) = 4;
    EXPECT_EQ(q(2, 2, 2, -1), 4);
}

TEST(BoundedArray, LinesReachTheSameElementsWithTheirIndicesCheckedOnce) {
    Array<float> t(Bnd(2, 4), Bnd(-1, 1), Bnd(0, 24));
    for (int i = 2; i <= 4; ++i)
        for (int j = -1; j <= 1; ++j)
            for (int h = 0; h <= 24; ++h)
                t(i, j, h) = static_cast<float>(100 * i + 10 * j + h);
    const Line<float> line = t.line(3, -1).Within(1, 24);
    EXPECT_EQ(line.LBound(), 0);
    EXPECT_EQ(line.UBound(), 24);
    for (int h = 0; h <= 24; ++h)
        EXPECT_EQ(&line[h], &t(3, -1, h)) << h;
    line[5] = -1;
    EXPECT_EQ(t(3, -1, 5), -1);
    const Array<float>& readOnly = t;
    EXPECT_EQ(readOnly.line(4, 1)[24], 434);

    // The leading indices, the rank and a loop's range are checked as element access is.
    EXPECT_EQ(errorOf([&] { t.line(5, 0); }), ErrSubscript);
    EXPECT_EQ(errorOf([&] { t.line(2, 2); }), ErrSubscript);
    EXPECT_EQ(errorOf([&] { t.line(2); }), ErrSubscript); // wrong rank
    EXPECT_EQ(errorOf([&] { t.line(2, 0).Within(1, 25); }), ErrSubscript);
    EXPECT_EQ(errorOf([&] { t.line(2, 0).Within(-1, 3); }), ErrSubscript);

    Array<int> five;
    five.ReDim(Bnd(0, 1), Bnd(1, 2), Bnd(1, 3), Bnd(1, 2), Bnd(1, 4));
    five(1, 2, 3, 2, 4) = 7;
    EXPECT_EQ(five.line(1, 2, 3, 2)[4], 7);

    // A one-dimensional array is one line, taken without leading indices.
    Array<short> params(Bnd(0, 6));
    params(6) = 3;
    const Line<const short> whole = static_cast<const Array<short>&>(params).line().Within(1, 6);
    EXPECT_EQ(&whole[6], &params(6));
    EXPECT_EQ(whole.LBound(), 0);
    EXPECT_EQ(errorOf([&] { params.line().Within(1, 7); }), ErrSubscript);
    EXPECT_EQ(errorOf([&] { t.line(); }), ErrSubscript); // wrong rank
    EXPECT_EQ(errorOf([] { Array<int>().line(); }), ErrSubscript);
}

TEST(BoundedArray, DimensionAfreshAndKeepingContents) {
    Array<std::string> names(Bnd(1, 3));
    names(3) = "Lees Ferry";
    names.ReDimPreserve(Bnd(1, 5));
    EXPECT_EQ(names(3), "Lees Ferry");
    EXPECT_EQ(names(5), "");
    names.ReDim(Bnd(1, 5));
    EXPECT_EQ(names(3), "");

    Array<int> m(Bnd(-1, 1), Bnd(0, 2));
    for (int i = -1; i <= 1; ++i)
        for (int j = 0; j <= 2; ++j)
            m(i, j) = 10 * i + j;
    m.ReDimPreserve(Bnd(-1, 1), Bnd(0, 4));
    EXPECT_EQ(m(1, 2), 12);
    EXPECT_EQ(m(-1, 1), -9);
    EXPECT_EQ(m(0, 4), 0);
    m.ReDimPreserve(Bnd(-1, 1), Bnd(0, 1)); // shrinking drops the tail only
    EXPECT_EQ(m(1, 1), 11);
    EXPECT_EQ(errorOf([&] { m(1, 2); }), ErrSubscript);

    // Only the last dimension's upper bound may change.
    EXPECT_EQ(errorOf([&] { m.ReDimPreserve(Bnd(-1, 2), Bnd(0, 1)); }), ErrSubscript);
    EXPECT_EQ(errorOf([&] { m.ReDimPreserve(Bnd(-1, 1), Bnd(1, 2)); }), ErrSubscript);
    EXPECT_EQ(errorOf([&] { m.ReDimPreserve(Bnd(0, 3)); }), ErrSubscript);
    EXPECT_EQ(m(1, 1), 11); // a refused re-dimensioning leaves the contents alone

    Array<int> fresh;
    fresh.ReDimPreserve(Bnd(2));
    EXPECT_EQ(fresh.LBound(), 0);
    EXPECT_EQ(fresh.UBound(), 2);
    fresh.Erase();
    EXPECT_FALSE(fresh.IsDimensioned());
}

TEST(BoundedArray, RefusedStorageLeavesTheArrayAsItWas) {
    // A count read from a damaged file asks for more than can be had: error 7, and the array
    // keeps the bounds and contents it had, so a later read finds what it claims to hold.
    Array<float> store(Bnd(1, 4), Bnd(1, 3));
    store(4, 3) = 2.5f;
    const auto unchanged = [&] {
        EXPECT_EQ(store.UBound(1), 4);
        EXPECT_EQ(store.UBound(2), 3);
        EXPECT_EQ(store(4, 3), 2.5f);
    };
    EXPECT_EQ(errorOf([&] { store.ReDim(Bnd(1, 2000000000), Bnd(1, 2000000000)); }),
              ErrOutOfMemory);
    unchanged();
    EXPECT_EQ(errorOf([&] { store.ReDimPreserve(Bnd(1, 4), Bnd(1, 2147483647)); }),
              ErrOutOfMemory);
    unchanged();
    // Bounds whose extent does not fit an int, and five dimensions whose product wraps round.
    EXPECT_EQ(errorOf([&] { store.ReDim(Bnd(-2147483647 - 1, 2147483647)); }), ErrOutOfMemory);
    EXPECT_EQ(errorOf([&] {
                  store.ReDim(Bnd(1, 65536), Bnd(1, 65536), Bnd(1, 65536), Bnd(1, 65536),
                              Bnd(1, 65536));
              }),
              ErrOutOfMemory);
    unchanged();
    Array<char> wide(Bnd(-2147483647 - 1, -2147483647 - 1 + 3));
    EXPECT_EQ(errorOf([&] { wide(2147483647); }), ErrSubscript);
}
