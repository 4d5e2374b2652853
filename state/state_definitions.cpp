// Every module variable and hook of the state room, defined once: each state header declares
// its module's variables, and here, read under KESTRAVA_STATE_DEFINITIONS, the same lines
// define them with the entries that size, reset and keep them.
#define KESTRAVA_STATE_DEFINITIONS
#include "state/state.h"

#include "state/Graphs_state.h"
#include "state/Legend_state.h"
#include "state/Main_state.h"
#include "state/morph_state.h"
#include "state/Physical_caches.h"
#include "state/Physical_state.h"
#include "state/Popsubs_state.h"
#include "state/Processor_state.h"
#include "state/Production_state.h"
#include "state/Profiles_state.h"
#include "state/ProfShow_panels.h"
#include "state/Rec_state.h"
#include "state/Sediment_state.h"
#include "state/VectorMap_state.h"
