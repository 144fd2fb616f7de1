/*
 * Keeps the Java proxy in a slot belonging to the running Player, so one game's proxy is not
 * carried over to the next.
 */
#include "engine/android/java_proxy.h"

#include "engine/time/player_registry.h"

namespace engine::android {

namespace {
struct ProxySlot {
    std::shared_ptr<IJavaProxy> proxy;
};
}  // namespace

std::shared_ptr<IJavaProxy> JavaProxy::Current() {
    Player* player = Player::Current();
    if (!player) return nullptr;
    ProxySlot* slot = player->FindService<ProxySlot>();
    // A missing slot reads the same as an empty one.
    return slot ? slot->proxy : nullptr;
}

void JavaProxy::Set(std::shared_ptr<IJavaProxy> proxy) {
    if (ProxySlot* slot = PerPlayer<ProxySlot>()) slot->proxy = std::move(proxy);
}

}  // namespace engine::android
