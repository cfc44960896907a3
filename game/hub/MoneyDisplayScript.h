#pragma once
// The hub's money display outside the shop window: shows the profile's money once, when the
// hub begins. After that only the shop writes it, when its window closes. On the trail,
// which has no level manager, a coin picked up shows the new sum through Show.
#include "common/MoneyShown.h"
#include "content/Reflect.h"
#include "ui/Widgets.h"

namespace draug::game {

class MoneyDisplayScript : public Script, public MoneyShown {
public:
    Ref<Label> moneyText;

    void Show() override;

    void OnBegin() override;
    void Reflect(Reflector& r) override;
};

}  // namespace draug::game
