#pragma once
// A fixture for the include-graph check: the core reaching up into the app.
#include "app/Shell.h"
#include "core/Other.h"
