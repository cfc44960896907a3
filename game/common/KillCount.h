#pragma once
// What counts the battle's kills (the spawner, whose waves and boss fights go by the count):
// an enemy tells it of its death, by the dead entity's name, without knowing the spawner.
#include <string>

namespace draug::game {

class KillCount {
public:
    virtual void EnemyDestroyed(const std::string& enemy) = 0;

protected:
    ~KillCount() = default;
};

}  // namespace draug::game
