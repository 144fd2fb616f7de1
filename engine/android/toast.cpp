/*
 * Logs each toast and keeps its text per Player; without a Player only the log gets it.
 */
#include "engine/android/toast.h"

#include "engine/core/log.h"
#include "engine/time/player_registry.h"

namespace engine::android {

namespace {
struct ToastList {
    std::vector<std::string> shown;
};
}  // namespace

void Toast::Show(std::string_view text) {
    Log::Info("Toast: " + std::string(text));
    if (ToastList* list = PerPlayer<ToastList>()) list->shown.emplace_back(text);
}

const std::vector<std::string>& Toast::Shown() {
    // Static, so the returned reference stays valid after the call.
    static const std::vector<std::string> none;
    ToastList* list = PerPlayer<ToastList>();
    return list ? list->shown : none;
}

}  // namespace engine::android
