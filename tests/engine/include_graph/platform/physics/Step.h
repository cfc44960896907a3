#pragma once
// A fixture for the include-graph check: a header of physics must not (its types would leak).
#include <box2d/box2d.h>
