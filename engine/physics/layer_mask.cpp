/*
 * Maps layer names to layer indices and mask bits through a table of 32 strings that belongs to
 * the running Player. Lookups read the Player's table when it has one and a shared built-in table
 * otherwise, so they also work without a Player. Only SetLayerName asks for a table to write to.
 */
#include "engine/physics/layer_mask.h"

#include <array>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/time/player_registry.h"

namespace engine {

namespace {

std::array<std::string, LayerMask::layerCount> BuiltInNames() {
    std::array<std::string, LayerMask::layerCount> names;
    names[0] = "Default";
    names[2] = "Ignore Raycast";
    return names;
}

// The running Player's layer table.
struct LayerNames {
    std::array<std::string, LayerMask::layerCount> names = BuiltInNames();
};

const std::array<std::string, LayerMask::layerCount>& Names() {
    static const LayerNames builtIn;
    Player* p = Player::Current();
    const LayerNames* named = p ? p->FindService<LayerNames>() : nullptr;
    return (named ? *named : builtIn).names;
}

}  // namespace

int LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
    int mask = 0;
    for (std::string_view name : layerNames) {
        int layer = NameToLayer(name);
        if (layer < 0) {
            Log::Warning("LayerMask.GetMask: unknown layer \"" + std::string(name) + "\"");
            continue;
        }
        // The shift is unsigned because layer 31 lands on the sign bit. Layers 8 and 9 give 256 |
        // 512 = 768.
        mask |= static_cast<int>(1u << layer);
    }
    return mask;
}

int LayerMask::NameToLayer(std::string_view layerName) {
    // Unnamed layers hold empty strings, so without this check an empty name would match the first
    // unnamed slot.
    if (layerName.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < layerCount; ++i)
        if (names[i] == layerName) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= layerCount) return {};
    return Names()[layer];
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= layerCount)
        throw std::out_of_range("layer " + std::to_string(layer) + " is outside 0..31");
    // An empty name gives -1 here, so clearing a layer never counts as a clash. Giving a layer the
    // name it already has passes too.
    int existing = NameToLayer(name);
    if (existing >= 0 && existing != layer)
        throw std::invalid_argument("layer name \"" + name + "\" is already used by layer " +
                                    std::to_string(existing));
    if (LayerNames* named = PerPlayer<LayerNames>()) named->names[layer] = std::move(name);
}

}  // namespace engine
