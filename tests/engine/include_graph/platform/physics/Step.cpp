// A fixture for the include-graph check: a source of physics may include Box2D.
#include <box2d/box2d.h>
