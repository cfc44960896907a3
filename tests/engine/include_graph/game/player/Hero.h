#pragma once
// A fixture for the include-graph check: the player includes the engine, which is fine.
#include "ui/Widgets.h"
