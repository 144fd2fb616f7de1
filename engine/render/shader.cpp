#include "engine/render/shader.h"

#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/time/player.h"

namespace engine {

namespace {

struct PropertyTable {
    std::mutex mutex;
    std::unordered_map<std::string, int> ids;
    std::deque<std::string> names;  // names[id - 1]
};

PropertyTable& Table() {
    static PropertyTable table;
    return table;
}

class GlobalValues final : public ShaderValues {
  public:
    void Clear() { ClearValues(); }
};

GlobalValues& TheGlobals() {
    static GlobalValues globals;
    return globals;
}

Player* g_hookedPlayer = nullptr;
std::weak_ptr<int> g_token;

void HookInto(Player* player) {
    if (!player || (player == g_hookedPlayer && !g_token.expired())) return;
    g_hookedPlayer = player;
    auto token = std::make_shared<int>(0);
    g_token = token;
    player->AddShutdownHook([token] { Shader::ClearGlobals(); });
}

}  // namespace

int Shader::PropertyToID(std::string_view name) {
    PropertyTable& t = Table();
    std::lock_guard lock(t.mutex);
    auto it = t.ids.find(std::string(name));
    if (it != t.ids.end()) return it->second;
    t.names.emplace_back(name);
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

ShaderValues& Shader::Globals() {
    HookInto(Player::Current());
    return TheGlobals();
}

void Shader::ClearGlobals() {
    TheGlobals().Clear();
}

}  // namespace engine
