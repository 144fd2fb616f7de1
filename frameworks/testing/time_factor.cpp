/*
 * Answers the time scale with the stored factor, read anew at each call.
 */
#include "frameworks/testing/time_factor.h"

namespace Tovarin::TimeManagement {

float TimeFactor::TimeScale() const {
    return factor;
}

}  // namespace Tovarin::TimeManagement
