// Legend: the colour legends of the maps and the legend file.
#pragma once

namespace Legend {

void SyncLegendsWithGraphFile();

} // namespace Legend
