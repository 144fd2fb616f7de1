/*
 * A scene in world coordinates is painted as flat shapes, with no depth buffer: what is drawn
 * later covers what was drawn earlier. DrawWorld projects and fills the ground quads, sorts
 * everything standing on them from far to near, lays down all the shadows and then paints the
 * items in that order. Figures are built in a frame of their own, measured in body heights, so one
 * set of numbers serves each distance and tilt. Whatever cannot be projected in front of the near
 * plane is left out.
 */
#include "engine/backend/sdl/world_painter.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "engine/backend/sdl/painter.h"
#include "engine/camera/camera.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector4.h"

namespace engine::sdl {

namespace {
constexpr float kPi = 3.14159265f;
const Color kShadow(0, 0, 0, 0.25f);
const Color kSkin(0.96f, 0.82f, 0.66f, 1);
const Color kGold(1.0f, 0.82f, 0.2f, 1);
const Color kWood(0.45f, 0.3f, 0.15f, 1);

// The camera's WorldToScreenPoint with its matrices worked out once for the whole picture, step for step
// the same arithmetic.
class Projector {
  public:
    // Copies what it needs, so a camera moved afterwards has no effect; each picture needs a new
    // one.
    explicit Projector(const Camera& camera)
        : view_(camera.worldToCameraMatrix()),
          projection_(camera.projectionMatrix()),
          width_(static_cast<float>(camera.pixelWidth())),
          height_(static_cast<float>(camera.pixelHeight())),
          near_(camera.nearClipPlane()) {}

    // Gives pixels in x and y and the distance along the view in z, which later serves for
    // sorting. At a width of 800, a clip.x / clip.w of 0.5 lands at (0.25 + 0.5) * 800 = 600.
    // Points beyond the sides of the screen are still returned; only those at or before the near
    // plane give nothing.
    std::optional<Vector3> operator()(Vector3 world) const {
        Vector3 view = view_.MultiplyPoint3x4(world);
        Vector4 clip = projection_ * Vector4(view, 1.0f);
        Vector3 screen((clip.x / clip.w * 0.5f + 0.5f) * width_, (clip.y / clip.w * 0.5f + 0.5f) * height_,
                       view.z);
        if (screen.z <= near_) return std::nullopt;
        return screen;
    }

  private:
    Matrix4x4 view_;
    Matrix4x4 projection_;
    float width_;
    float height_;
    float near_;
};

Vector2 Flat(Vector3 v) {
    return Vector2(v.x, v.y);
}

// The alpha stays that of the first colour, so tinting does not undo a fade.
Color Mix(Color a, Color b, float t) {
    return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a);
}

// A figure's own frame on the screen: x to its right, y up its body, one unit its height.
struct Frame {
    Vector2 origin;
    Vector2 up;
    Vector2 right;
    // At(0, 0) is the feet and At(0, 1) the top of the body. Both axes are as long as the figure
    // is high in pixels, so offsets need no further scaling, while radii and line widths must be
    // multiplied by the size.
    Vector2 At(float x, float y) const { return origin + right * x + up * y; }
};

// The figure's feet on the screen and the line up its body there, or nothing when it is not drawn.
std::optional<std::pair<Vector3, Vector2>> Stance(const Projector& project,
                                                  const WorldScene::Figure& figure) {
    auto feet = project(figure.feet);
    auto head = project(figure.feet + Vector3(0, figure.height, 0));
    if (!feet || !head) return std::nullopt;
    Vector2 up = Flat(*head) - Flat(*feet);
    // Under one pixel there is nothing to see, and a line of no length would have no direction to
    // build the frame from.
    if (up.magnitude() < 1.0f) return std::nullopt;
    return std::make_pair(*feet, up);
}

// Uses the feet without the pose's lift, so the shadow stays on the ground while the figure hops.
// A figure 100 pixels high gets a radius of 22.
void DrawShadow(Painter& painter, const Projector& project, const WorldScene::Figure& figure) {
    if (auto stance = Stance(project, figure))
        painter.FillDisc(Flat(stance->first), stance->second.magnitude() * 0.22f, kShadow);
}

// The figure without its shadow, which lies on the ground under every figure.
void DrawFigure(Painter& painter, const Projector& project, const WorldScene::Figure& figure) {
    auto stance = Stance(project, figure);
    if (!stance) return;
    const Vector3* feet = &stance->first;
    Vector2 up = stance->second;
    float size = up.magnitude();
    // Only left or right matters on the screen: a point half a unit ahead is compared with the
    // feet. A tie, or a point that cannot be projected, counts as right.
    auto facing = project(figure.feet + figure.facing * 0.5f);
    float facingSign = facing && facing->x < feet->x ? -1.0f : 1.0f;

    float phase = std::clamp(figure.phase, 0.0f, 1.0f);
    float lift = 0;
    float lean = 0;
    float fall = 0;
    float alpha = 1;
    switch (figure.pose) {
        case WorldScene::Pose::Idle:
            // One slow wave per phase, up and down by 1.5 percent of the height.
            lift = 0.015f * std::sin(phase * 2 * kPi);
            break;
        case WorldScene::Pose::Run:
            // The absolute value turns two full waves into four hops per phase.
            lift = 0.06f * std::fabs(std::sin(phase * 4 * kPi));
            lean = 0.2f * facingSign;
            break;
        case WorldScene::Pose::Attack:
            // Half a wave: upright at both ends of the phase, leaning furthest at 0.5, so the blow
            // joins the next pose without a jump.
            lean = 0.12f * facingSign * std::sin(phase * kPi);
            break;
        case WorldScene::Pose::Death:
            // Tips over backwards, away from the facing side, and lies flat from phase 0.625 on,
            // since 0.625 * 1.6 = 1.
            fall = std::min(phase * 1.6f, 1.0f) * kPi / 2 * -facingSign;
            // Opaque until phase 0.6, then fading: 0.65 at phase 0.8 and 0.3 at the end, so the
            // body does not vanish here.
            alpha = 1 - std::max(0.0f, phase - 0.6f) / 0.4f * 0.7f;
            break;
        case WorldScene::Pose::Victory:
            lift = 0.18f * std::fabs(std::sin(phase * 2 * kPi));
            break;
    }
    // With y upwards, subtracting turns clockwise, so a positive lean tips the figure to the
    // right.
    float angle = std::atan2(up.y, up.x) - lean - fall;
    Vector2 u(std::cos(angle) * size, std::sin(angle) * size);
    // The lift goes straight up the screen even when the body leans. The right axis is the up axis
    // turned a quarter clockwise: (0, 100) gives (100, 0).
    Frame frame{Flat(*feet) + Vector2(0, lift * size), u, Vector2(u.y, -u.x)};

    Color body = figure.color;
    body.a *= alpha;
    // Even a full tint covers only 60 percent, so the figure's own colour still shows; a tint
    // alpha of 0.5 mixes in 30 percent.
    if (figure.tint.a > 0) body = Mix(body, figure.tint, figure.tint.a * 0.6f);
    Color skin = kSkin;
    skin.a = alpha;
    Color dark(body.r * 0.5f, body.g * 0.5f, body.b * 0.5f, alpha);

    // A sheep is only wool and a head; the return skips weapon, crown and stun marks.
    if (figure.sheep) {
        Color wool(0.95f, 0.95f, 0.92f, alpha);
        for (float x : {-0.18f, 0.0f, 0.18f}) painter.FillCircle(frame.At(x, 0.3f), size * 0.17f, wool);
        painter.FillCircle(frame.At(0.3f * facingSign, 0.4f), size * 0.1f, Color(0.2f, 0.2f, 0.2f, alpha));
        return;
    }
    // Legs, body by troop shape, arm with its weapon, head.
    painter.Line(frame.At(-0.08f, 0), frame.At(-0.08f, 0.3f), size * 0.08f, dark);
    painter.Line(frame.At(0.08f, 0), frame.At(0.08f, 0.3f), size * 0.08f, dark);
    switch (figure.shape) {
        case WorldScene::Shape::Block:
            painter.FillPolygon({frame.At(-0.2f, 0.28f), frame.At(0.2f, 0.28f), frame.At(0.2f, 0.68f),
                                 frame.At(-0.2f, 0.68f)},
                                body);
            break;
        case WorldScene::Shape::Spear:
            painter.FillPolygon({frame.At(-0.14f, 0.28f), frame.At(0.14f, 0.28f), frame.At(0.2f, 0.68f),
                                 frame.At(-0.2f, 0.68f)},
                                body);
            break;
        case WorldScene::Shape::Bow:
            painter.FillPolygon({frame.At(-0.22f, 0.28f), frame.At(0.22f, 0.28f), frame.At(0.0f, 0.7f)},
                                body);
            break;
        case WorldScene::Shape::Round:
            painter.FillCircle(frame.At(0, 0.48f), size * 0.22f, body);
            break;
    }
    // The arm's angle in radians above the horizontal. An attack swings from -0.5 up to 1.1 at
    // mid-phase and back; victory holds the arm almost straight up.
    float swing = figure.pose == WorldScene::Pose::Attack    ? std::sin(phase * kPi) * 1.6f - 0.5f
                  : figure.pose == WorldScene::Pose::Victory ? 1.4f
                                                             : 0.2f;
    Vector2 shoulder = frame.At(0.18f * facingSign, 0.62f);
    // The arm is 0.3 of the height long; the facing sign mirrors it sideways only, so a raised arm
    // stays raised on either side.
    Vector2 hand =
        shoulder + (frame.right * (std::cos(swing) * facingSign) + frame.up * std::sin(swing)) * 0.3f;
    painter.Line(shoulder, hand, size * 0.07f, skin);
    Color weapon(0.75f, 0.75f, 0.8f, alpha);
    switch (figure.shape) {
        case WorldScene::Shape::Block:
            painter.Line(hand, hand + (hand - shoulder) * 0.9f, size * 0.05f, weapon);
            break;
        case WorldScene::Shape::Spear:
            // The shaft follows the arm, from 1.2 arm lengths behind the hand to 1.6 ahead: 2.8 *
            // 0.3 = 0.84 of the height.
            painter.Line(hand - (hand - shoulder) * 1.2f, hand + (hand - shoulder) * 1.6f, size * 0.04f,
                         kWood);
            break;
        case WorldScene::Shape::Bow:
            painter.Line(hand + frame.up * 0.2f, hand - frame.up * 0.2f, size * 0.04f, kWood);
            break;
        case WorldScene::Shape::Round:
            painter.FillCircle(hand, size * 0.07f, Color(0.2f, 0.2f, 0.2f, alpha));
            break;
    }
    painter.FillCircle(frame.At(0, 0.8f), size * 0.13f, skin);
    if (figure.hero) {
        Color crown = kGold;
        crown.a = alpha;
        painter.FillPolygon(
            {frame.At(-0.12f, 0.9f), frame.At(0.12f, 0.9f), frame.At(0.14f, 1.04f), frame.At(0.05f, 0.97f),
             frame.At(0.0f, 1.06f), frame.At(-0.05f, 0.97f), frame.At(-0.14f, 1.04f)},
            crown);
    }
    if (figure.stunned) {
        // Three dots a third of a turn apart circle once per phase on a flattened ring, 0.2 wide
        // and 0.05 high, which makes it look tilted around the head.
        for (int i = 0; i < 3; ++i) {
            float a = phase * 2 * kPi + static_cast<float>(i) * 2 * kPi / 3;
            painter.FillCircle(frame.At(0.2f * std::cos(a), 1.02f + 0.05f * std::sin(a)), size * 0.045f,
                               kGold);
        }
    }
}

}  // namespace

void DrawWorld(Painter& painter, const Camera& camera, const WorldScene& scene) {
    const Projector project(camera);
    for (const WorldScene::Quad& quad : scene.ground) {
        std::vector<Vector2> corners;
        for (Vector3 corner : quad.corners) {
            auto point = project(corner);
            // A quad with one corner at or before the near plane is dropped whole, not cut: the
            // break leaves fewer than four corners.
            if (!point) break;
            corners.push_back(Flat(*point));
        }
        if (corners.size() == 4) painter.FillPolygon(corners, quad.color);
    }

    // Everything that stands on the ground, far to near.
    struct Item {
        float depth;
        // Picks the list that the index below counts in: 0 figures, 1 projectiles, 2 flags, 3
        // puffs. The numbers must match the add calls and the branches of the drawing loop.
        int kind;
        size_t index;
    };
    std::vector<Item> items;
    items.reserve(scene.figures.size() + scene.projectiles.size() + scene.flags.size() + scene.puffs.size());
    auto add = [&](Vector3 at, int kind, size_t index) {
        if (auto point = project(at)) items.push_back({point->z, kind, index});
    };
    for (size_t i = 0; i < scene.figures.size(); ++i) add(scene.figures[i].feet, 0, i);
    for (size_t i = 0; i < scene.projectiles.size(); ++i) add(scene.projectiles[i].position, 1, i);
    for (size_t i = 0; i < scene.flags.size(); ++i) add(scene.flags[i].foot, 2, i);
    for (size_t i = 0; i < scene.puffs.size(); ++i) add(scene.puffs[i].position, 3, i);
    // Stable, so items at equal depth keep the order they were added in and do not swap between
    // pictures: an arrow level with a figure is painted over it.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.depth > b.depth; });

    // The shadows first, under every figure, each one a blit of the disc picture.
    for (const Item& item : items)
        if (item.kind == 0) DrawShadow(painter, project, scene.figures[item.index]);
    for (const Item& item : items) {
        if (item.kind == 0) {
            DrawFigure(painter, project, scene.figures[item.index]);
        } else if (item.kind == 1) {
            const WorldScene::Projectile& shot = scene.projectiles[item.index];
            auto at = project(shot.position);
            // A shot at rest has no direction to normalize, so it points along z.
            Vector3 along = shot.velocity.sqrMagnitude() > 0 ? shot.velocity.normalized() : Vector3(0, 0, 1);
            auto tail = project(shot.position - along * 0.8f);
            // The position was already projected when the item was added, but the tail may still
            // lie before the near plane.
            if (!at || !tail) continue;
            if (shot.bomb) {
                auto top = project(shot.position + Vector3(0, 0.3f, 0));
                // The radius is 0.3 world units as seen at that distance, at least 2 pixels, or 3
                // when the upper point cannot be projected.
                float radius = top ? std::max(2.0f, (Flat(*top) - Flat(*at)).magnitude()) : 3.0f;
                painter.FillCircle(Flat(*at), radius, Color(0.15f, 0.15f, 0.15f, 1));
                painter.FillCircle(Flat(*at) + Vector2(radius * 0.3f, radius * 0.3f), radius * 0.3f, kGold);
            } else {
                painter.Line(Flat(*tail), Flat(*at), 2.0f, kWood);
                painter.FillCircle(Flat(*at), 1.8f, Color(0.8f, 0.8f, 0.85f, 1));
            }
        } else if (item.kind == 2) {
            const WorldScene::Flag& flag = scene.flags[item.index];
            auto foot = project(flag.foot);
            auto top = project(flag.foot + Vector3(0, 3.0f, 0));
            // The cloth is a triangle between heights 3 and 2 on the pole, its tip 1.4 units along
            // the world's x, whichever way the camera looks.
            auto tip = project(flag.foot + Vector3(1.4f, 2.5f, 0));
            auto low = project(flag.foot + Vector3(0, 2.0f, 0));
            if (!foot || !top || !tip || !low) continue;
            // A pole 100 pixels high is 4 wide; the minimum of 2 keeps distant ones visible.
            float width = std::max(2.0f, (Flat(*top) - Flat(*foot)).magnitude() * 0.04f);
            painter.Line(Flat(*foot), Flat(*top), width, kWood);
            painter.FillPolygon({Flat(*top), Flat(*tip), Flat(*low)}, flag.color);
        } else {
            const WorldScene::Puff& puff = scene.puffs[item.index];
            auto at = project(puff.position);
            auto edge = project(puff.position + Vector3(puff.radius, 0, 0));
            if (!at || !edge) continue;
            // The world radius is measured on the screen through a second point, with a floor of
            // 1.5 pixels so that far puffs do not disappear.
            painter.FillCircle(Flat(*at), std::max(1.5f, (Flat(*edge) - Flat(*at)).magnitude()), puff.color);
        }
    }
}

}  // namespace engine::sdl
