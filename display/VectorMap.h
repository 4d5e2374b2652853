// VectorMap: the maps of the river coloured by the run's results, with the river line, lakes,
// tributaries and label points read from vector map files, and the click that finds the river
// points under the mouse.
#pragma once
#include "platform/basic/basic.h"
#include "platform/ui/ui_picture.h"
#include "state/VectorMap_state.h"

#include <string>
#include <vector>

namespace VectorMap {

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

} // namespace VectorMap
