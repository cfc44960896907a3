#pragma once
// A fixture for the include-graph check: a header of the hub, a floor above the player.
#include "player/Hero.h"
