#pragma once
// A layer that drifts along x by itself at `speed` (negative: leftward) in game time, so it
// stands still while paused and slows in the hit-stop. Once its x is at or below
// `PontoDeDestino` it is put on `PontoOriginal` in the same frame, the overshoot dropped: an
// endless drift, whose seam the picture must hide (wide enough, or repeated by content).
// The x is the local one (the world's for a root layer), so a drifting band may ride inside
// a parallax layer without the camera's share being dropped at each jump back.
#include "content/Reflect.h"

namespace draug::game {

class MoveBackground : public Script {
  public:
    float speed = 0;

  private:
    float x = 0;

  public:
    float PontoDeDestino = 0;
    float PontoOriginal = 0;

    void OnFrame() override;
    void Reflect(Reflector& r) override;
};

}  // namespace draug::game
