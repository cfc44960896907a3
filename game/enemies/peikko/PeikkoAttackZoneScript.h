#pragma once
// The Peikko's reach: the player inside it is in attack range; entering it while the Peikko
// walks starts a strike at once. While it stands or strikes, the running cooldown decides.
#include "content/Reflect.h"

namespace draug::game {

class PeikkoControllerScript;

class PeikkoAttackZoneScript : public Script {
public:
    void OnBegin() override;
    void OnZoneEnter(const ZoneEvent& other) override;
    void OnZoneExit(const ZoneEvent& other) override;
    void Reflect(Reflector& r) override;

private:
    Ref<PeikkoControllerScript> peikkoControllerScript;
};

}  // namespace draug::game
