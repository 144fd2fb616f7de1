#pragma once

#include <array>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector3.h"

namespace engine {
class Camera;
}

namespace engine::sdl {

class Painter;

// What the world shows this frame, in world units, gathered by the game's side of the window.
struct WorldScene {
    enum class Shape { Block, Spear, Bow, Round };
    enum class Pose { Idle, Run, Attack, Death, Victory };

    struct Quad {
        std::array<Vector3, 4> corners;  // in order around the quad
        Color color;
    };
    // A character: a body on its feet with a head, leaning and swinging as its pose says.
    struct Figure {
        Vector3 feet;
        Vector3 facing{0, 0, 1};  // where it looks, on the ground
        float height = 1.8f;
        Shape shape = Shape::Block;
        Pose pose = Pose::Idle;
        float phase = 0;  // through the current animation, 0 to 1
        Color color;
        bool hero = false;
        bool stunned = false;
        bool sheep = false;
        Color tint{0, 0, 0, 0};  // a status colour over the figure; clear for none
    };
    struct Projectile {
        Vector3 position;
        Vector3 velocity;
        bool bomb = false;
    };
    struct Flag {
        Vector3 foot;
        Color color;
    };
    struct Puff {
        Vector3 position;
        float radius = 0.5f;
        Color color;
    };

    std::vector<Quad> ground;  // drawn first, in order
    std::vector<Figure> figures;
    std::vector<Projectile> projectiles;
    std::vector<Flag> flags;
    std::vector<Puff> puffs;
    void Clear() {
        ground.clear();
        figures.clear();
        projectiles.clear();
        flags.clear();
        puffs.clear();
    }
};

// Draws the scene through the camera's own projection: the ground quads, then figures, flags,
// projectiles and puffs from far to near. Anything behind the camera is left out.
void DrawWorld(Painter& painter, const Camera& camera, const WorldScene& scene);

}  // namespace engine::sdl
