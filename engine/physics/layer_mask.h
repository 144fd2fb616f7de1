#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// A set of the 32 collision layers, one bit per layer. Layer names come from a small table: "Default"
// (0) and "Ignore Raycast" (2) are built in, the scene setup names the others with SetLayerName. The
// names belong to the running Player: each Player starts with the built-in ones.
struct LayerMask {
    static constexpr int layerCount = 32;

    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int mask) : value(mask) {}    // NOLINT: masks travel as ints in the queries
    constexpr operator int() const { return value; }  // NOLINT

    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < layerCount && (static_cast<unsigned>(value) >> layer & 1u) != 0;
    }

    // The mask of the named layers. An unknown name adds nothing and is logged as a warning, since a
    // misspelt layer would otherwise silently match nothing.
    static int GetMask(std::initializer_list<std::string_view> layerNames);
    template <class... Names>
    static int GetMask(const Names&... layerNames) {
        return GetMask({std::string_view(layerNames)...});
    }
    // -1 for an unknown name.
    static int NameToLayer(std::string_view layerName);
    // Empty for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);

    // Names a layer for the running Player (an empty name clears it; without a Player nothing is kept).
    // Throws std::out_of_range for a layer outside 0..31 and std::invalid_argument for a name another
    // layer already has.
    static void SetLayerName(int layer, std::string name);
};

}  // namespace engine
