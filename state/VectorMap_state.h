// VectorMap: the river line, lakes, tributaries and label points read from the vector map
// files, where each reach begins on the river line, the view that fits them into a map
// picture, and the last click on a map.
#pragma once
#include "platform/basic/basic.h"
#include "platform/ui/ui_picture.h"
#include "state/Main_state.h"
#include "state/state.h"

#include <string>
#include <vector>

namespace VectorMap {

KESTRAVA_STATE_MODULE(VectorMap);

// A point in map units x MapScale (world) or in pixels of a map picture (screen).
struct MapPoint {
    Long X = 0, Y = 0;
};
struct RiverPoint {
    Long Id = 0;
    float RiverMile = 0;
};
// Kind 0 none, 1 polyline, 2 region.
struct MapObject {
    Integer Kind = 0;
    basic::Array<MapPoint> Pts; // (1 To NPts)
    Integer NPts = 0;
};
struct MapLabel {
    float RiverMile = 0;
    std::string Label;
};

// ---- the map files, as read ---------------------------------------------------------------
// Each is dimensioned by its reader to what its file holds, 1 To the vertices of the river
// line, the objects of the lakes or tributaries file, the labels of the label file: the table
// is its own count. The river line holds at most 32767 vertices, numbered 1, 2, 3 ... by their
// ids: the reach index and the map query keep vertex numbers in 16 bits.
KESTRAVA_VAR(float, MapScale, state::Plain, 1000);
KESTRAVA_ARRAY(MapPoint, RiverPtsWorld, state::Plain);
KESTRAVA_ARRAY(RiverPoint, RiverPointInfo, state::Plain); // by vertex, miles increasing downstream
KESTRAVA_ARRAY(MapObject, LakesWorld, state::Plain);
KESTRAVA_ARRAY(MapObject, TribsWorld, state::Plain);
KESTRAVA_ARRAY(MapLabel, MapLabels, state::Plain);
// The first river-line vertex of each reach; entry NReaches + 1 the vertex count.
KESTRAVA_ARRAY(Integer, ReachFirstPoint, state::Plain, state::Counted(1, Main::NReaches, 1, 1));
// The extent of everything read, in world units; the largest single while nothing is read.
KESTRAVA_VAR(float, MapMinX, state::Plain, 3.402823E+38f);
KESTRAVA_VAR(float, MapMinY, state::Plain, 3.402823E+38f);
KESTRAVA_VAR(float, MapMaxX, state::Plain);
KESTRAVA_VAR(float, MapMaxY, state::Plain);

// ---- the view of a map picture and what it draws -------------------------------------------
KESTRAVA_VAR(float, ViewLeft, state::Plain);
KESTRAVA_VAR(float, ViewTop, state::Plain);
KESTRAVA_ARRAY(MapPoint, RiverPtsScreen, state::Plain); // RiverPtsWorld in the view's pixels
KESTRAVA_ARRAY(MapObject, LakesScreen, state::Plain);   // LakesWorld in the view's pixels
KESTRAVA_ARRAY(MapObject, TribsScreen, state::Plain);   // TribsWorld in the view's pixels
// Map slot i (1 To 6) draws its title and layers afresh at its next drawing.
KESTRAVA_ARRAY(Boolean, MapRedraw, state::Plain, basic::Bnd(1, 6));
KESTRAVA_VAR(Long, CurPenColor, state::Plain);
// Each view of the river line counts one up: the reaches' pixels below are of the view they
// were taken in.
KESTRAVA_VAR(long, ScreenGeneration, state::Plain);
// The pixels of reach r's stretch of the river line (entry r), so that each month's redraw of
// every map takes them from here rather than converting them again.
struct ReachPixels {
    long generation = -1;
    int from = 0, to = 0;
    std::vector<ui::PointPx> pts;
};
KESTRAVA_VAR(std::vector<ReachPixels>, ReachPixelCache, state::Plain);

// ---- the last click on a map ---------------------------------------------------------------
KESTRAVA_VAR(MapPoint, MapClickPt, state::Plain);
KESTRAVA_VAR(Integer, Selmap, state::Plain); // legend number of the map last pressed

} // namespace VectorMap
