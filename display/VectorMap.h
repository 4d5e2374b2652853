// VectorMap: the maps of the river coloured by the run's results, with the river line, lakes,
// tributaries and label points read from vector map files, and the click that finds the river
// points under the mouse.
#pragma once
#include "platform/basic/basic.h"
#include "platform/ui/ui_picture.h"

#include <string>
#include <vector>

namespace VectorMap {

using basic::Boolean;
using basic::Integer;
using basic::Long;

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

extern float MapScale;
extern basic::Array<MapPoint> RiverPtsWorld;   // (1 To n)
extern basic::Array<MapPoint> RiverPtsScreen;  // (1 To n)
extern basic::Array<RiverPoint> RiverPointInfo; // (1 To n), miles increasing downstream
extern basic::Array<MapObject> LakesWorld, TribsWorld, LakesScreen, TribsScreen;
extern basic::Array<MapLabel> MapLabels;
extern basic::Array<Integer> ReachFirstPoint; // (1 To NReaches + 1); last entry n
extern float MapMinX, MapMinY, MapMaxX, MapMaxY;
extern float ViewLeft, ViewTop;
extern basic::Array<Boolean> MapRedraw; // (1 To 6)
extern Long CurPenColor;
extern MapPoint MapClickPt;

// Number of river-line vertices read.
int RiverPointCount();

// The six map pictures of the maps window (1..6); the window lends them its widgets.
ui::Picture& Maps(int slot);

void InitMaps();
void UpdateMaps(Integer& year, Integer& month);
void RedrawMaps();
// The maps' selection or size changed: every map is drawn afresh (its title names its legend)
// from the stored results at once, not at the next month.
void MapsChanged();
// Reads the river line (.mif with its .mid beside it). A missing file gets the file-exists
// message and leaves the river line empty.
void LoadRiverLine(const std::string& mifPath);
// Reads the polylines and regions of a lake or tributary file into `objs`; a missing file gets
// the file-exists message and leaves the layer empty.
void LoadMifObjects(const std::string& path, basic::Array<MapObject>& objs);
void LoadMapLabels(const std::string& path);
void IndexReaches();

Integer ReachOfPoint(Long id);
// Results(slot, g, s, r, t), or 0 where the store has no such place (month slot 0).
float StoredValue(Integer slot, Integer g, Integer s, Integer r, Integer t);
Long PointAtRiverMile(float mile);
float MinSingle(float a, float b);
float MaxSingle(float a, float b);

void SetReachColor(ui::Picture& pic, Integer legend, float value);
void ComputeViewTransform(ui::Picture& pic);
void DrawMap(ui::Picture& pic, Integer graph, Integer series, Integer slot, Integer t);
void DrawMifObjects(ui::Picture& pic, const basic::Array<MapObject>& objs);
void DrawMapLabels(ui::Picture& pic);

// Mouse press on map `slot` at pixel (x, y): remembers the point and the map's legend.
void MapMouseDown(Integer slot, double x, double y);
// The ids of the river-line vertices whose segment box holds MapClickPt.
std::vector<Integer> HitList();
// The click on a map: the map query for the hit reaches, when any.
void HitTestMap(Integer slot);

// Legend number of the map last pressed (the legend editor's choice).
extern Integer Selmap;

} // namespace VectorMap
