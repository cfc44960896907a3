// A fixture for the include-graph check: another room must not include Box2D.
#include <box2d/b2_shape.h>
