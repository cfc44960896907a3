// A fixture for the include-graph check: the hub reaching into the rooms' own faces of the
// world and of physics, which the game may not.
#include "core/WorldRooms.h"
#include "hub/Stall.h"
#include "physics/PhysicsRooms.h"
