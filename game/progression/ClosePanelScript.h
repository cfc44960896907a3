#pragma once
// Lets a panel's own Close button hide the panel (the settings and weapons panels): it sits
// on the panel and hides its own entity.
#include "content/Reflect.h"

namespace draug::game {

class ClosePanelScript : public Script {
public:
    void Close();
    void Reflect(Reflector& r) override;
};

}  // namespace draug::game
