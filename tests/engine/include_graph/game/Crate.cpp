// A fixture for the include-graph check: nor may the game.
#include <box2d/box2d.h>
