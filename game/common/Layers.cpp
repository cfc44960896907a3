/*
 * Registers each name in kLayerNames with the engine while static objects are initialised.
 */
#include "common/Layers.h"

#include "core/Registry.h"

namespace draug::game {
namespace {
const bool kRegistered = [] {
    for (const LayerName& l : kLayerNames) RegisterLayerName(l.name, l.layer);
    return true;
}();
}  // namespace
}  // namespace draug::game
