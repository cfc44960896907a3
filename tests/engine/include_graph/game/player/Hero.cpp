// A fixture for the include-graph check: the player reaching up into the hub.
#include "hub/Stall.h"
#include "player/Hero.h"
