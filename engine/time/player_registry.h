#pragma once

#include "engine/core/object.h"
#include "engine/time/player.h"

namespace engine {

// Game state of type T in the current game: made on first use, freed with its Player. Null when no
// Player runs, so nothing survives from one game to the next.
template <class T>
T* PerPlayer() {
    Player* player = Player::Current();
    return player ? &player->Service<T>() : nullptr;
}

// The live instance of a manager in the current game (the object behind `Instance()`). Reads as null
// without a Player and once the object is destroyed; a new Player starts with none.
template <class T>
class PlayerRegistry {
public:
    static T* Get() {
        Player* player = Player::Current();
        if (!player) return nullptr;
        Slot* slot = player->FindService<Slot>();
        return slot ? slot->instance.get() : nullptr;
    }
    // Without a Player there is no game to register in; nothing is kept.
    static void Set(T* instance) {
        if (Slot* slot = PerPlayer<Slot>()) slot->instance = instance;
    }
    // Forgets the registered instance only if it is this one.
    static void Forget(const T* instance) {
        Player* player = Player::Current();
        if (!player) return;
        if (Slot* slot = player->FindService<Slot>(); slot && slot->instance.get() == instance)
            slot->instance.reset();
    }

private:
    struct Slot {
        Ref<T> instance;
    };
};

}  // namespace engine
