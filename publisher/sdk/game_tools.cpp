/*
 * Turns the device clock's ticks into milliseconds counted from the Unix epoch, dropping any
 * fraction, and passes texts on to Android's toast.
 */
#include "publisher/sdk/game_tools.h"

#include "engine/android/toast.h"
#include "engine/text/date_time.h"

namespace Tovarin::Pelmar {

std::int64_t GameTools::timeInMillis() {
    engine::DateTime local = engine::DateTime::Now();
    return (local.Ticks() - engine::DateTime::UnixEpochTicks) / engine::TimeSpan::TicksPerMillisecond;
}

void GameTools::AndroidToast(std::string_view text) {
    engine::android::Toast::Show(text);
}

}  // namespace Tovarin::Pelmar
