/*
 * Hands out property ids from one process-wide table and finds the global shader values of the
 * running Player. Ids outlive any Player while the values do not, so an id may be kept across
 * Players but a value must be set again.
 */
#include "engine/render/shader.h"

#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/time/player_registry.h"

namespace engine {

namespace {

// Both containers change together under the mutex: every entry in ids has its name at names[id -
// 1].
struct PropertyTable {
    std::mutex mutex;
    std::unordered_map<std::string, int> ids;
    std::deque<std::string> names;  // names[id - 1]
};

PropertyTable& Table() {
    static PropertyTable table;
    return table;
}

// The running Player's global values.
struct GlobalValues {
    ShaderValues values;
};

}  // namespace

int Shader::PropertyToID(std::string_view name) {
    PropertyTable& t = Table();
    std::lock_guard lock(t.mutex);
    auto it = t.ids.find(std::string(name));
    if (it != t.ids.end()) return it->second;
    t.names.emplace_back(name);
    // The name is appended first, so the new size is its id: the first name gets 1.
    int id = static_cast<int>(t.names.size());
    t.ids.emplace(std::string(name), id);
    return id;
}

std::string Shader::PropertyName(int id) {
    PropertyTable& t = Table();
    std::lock_guard lock(t.mutex);
    if (id < 1 || id > static_cast<int>(t.names.size())) return {};
    return t.names[id - 1];
}

const ShaderValues& Shader::globals() {
    // Lets reads without a Player, or before any global was set, return a valid reference to an
    // empty set.
    static const ShaderValues none;
    Player* player = Player::Current();
    const GlobalValues* globals = player ? player->FindService<GlobalValues>() : nullptr;
    return globals ? globals->values : none;
}

ShaderValues* Shader::Writable() {
    GlobalValues* globals = PerPlayer<GlobalValues>();
    return globals ? &globals->values : nullptr;
}

}  // namespace engine
