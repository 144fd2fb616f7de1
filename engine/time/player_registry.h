#pragma once

#include <vector>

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

// The running Player's objects of one kind that a platform system keeps track of (its canvases, its
// enabled cameras, ...). Empty without a Player; a new Player starts with none.
template <class T>
class PlayerList {
  public:
    static const std::vector<T*>& Items() {
        static const std::vector<T*> none;
        const Slot* slot = Find();
        return slot ? slot->items : none;
    }
    // The list to add to; null without a Player.
    static std::vector<T*>* Writable() {
        Slot* slot = PerPlayer<Slot>();
        return slot ? &slot->items : nullptr;
    }
    static void Erase(const T* item) {
        if (Slot* slot = Find()) std::erase(slot->items, item);
    }

  private:
    struct Slot {
        std::vector<T*> items;
    };
    static Slot* Find() {
        Player* player = Player::Current();
        return player ? player->FindService<Slot>() : nullptr;
    }
};

}  // namespace engine
