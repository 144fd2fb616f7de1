/*
 * Derives flight time and arc height from distance: 10 metres at the defaults gives 1/3 s and 60.
 */
#include "battle/combat/ballistic.h"

namespace Tovarin {

void Ballistic::SetFlight(engine::Vector3 start, engine::Vector3 target, float distance) {
    startPosition = start;
    targetPosition = target;
    animationDuration = distance * durationPerMeter;
    maxBallisticUp = minBallisticUp + distance * ballisticUpPerMeter;
}

}  // namespace Tovarin
