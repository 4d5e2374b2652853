// VectorMap: the maps of the river coloured by the run's results.
#pragma once
#include "platform/basic/basic.h"

namespace VectorMap {

using basic::Integer;

void InitMaps();
void UpdateMaps(Integer& year, Integer& month);
void RedrawMaps();

} // namespace VectorMap
