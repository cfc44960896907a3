/*
 * Steps a layer along its local x each frame, then tests the new x against the end point.
 */
#include "presentation/MoveBackground.h"

#include "core/ScriptRegistry.h"

namespace draug::game {

void MoveBackground::OnFrame() {
    Entity& self = GetEntity();
    const Vec3 p = self.LocalPosition();
    // Starts from the entity's own position, not the stored x, so a move made elsewhere is kept.
    x = p.x + speed * DeltaTime();
    self.SetLocalPosition({x, p.y, p.z});
    if (x <= PontoDeDestino) {
        x = PontoOriginal;
        self.SetLocalPosition({x, p.y, p.z});
    }
}

void MoveBackground::Reflect(Reflector& r) {
    r.Field("speed", speed);
    r.Field("x", x);
    r.Field("PontoDeDestino", PontoDeDestino);
    r.Field("PontoOriginal", PontoOriginal);
}

DRAUG_SCRIPT(MoveBackground);

}  // namespace draug::game
