#pragma once
// A fixture for the include-graph check: an include within the room, which is fine.
