#pragma once
// A coin lying in the arena. The player touching its zone adds its value to the stored money,
// counts one coin for the battle, and takes it away.
#include "content/Reflect.h"

namespace draug::game {

class CoinDropScript : public Script {
public:
    int value = 0;

    void OnZoneEnter(const ZoneEvent& other) override;
    void Reflect(Reflector& r) override;
};

}  // namespace draug::game
