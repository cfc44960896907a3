#pragma once
// A fixture for the include-graph check: the app may include the core.
#include "core/Other.h"
