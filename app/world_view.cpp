/*
 * Turns the live object tree into a flat WorldScene that the painter can draw without knowing the
 * game's classes. CollectWorld clears the scene and walks down from the root objects; each
 * component is sorted into a kind, which decides what it adds. A character opens a figure, and
 * animators and effects found later on it or below it refine that figure through its index. Army
 * fields are only gathered during the walk and become ground cells after it. The scene is rebuilt
 * on every call; what lasts between calls is the table of known component types and the shader
 * property ids.
 */
#include "app/world_view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "battle/animation/animator_ability.h"
#include "battle/army/army_cell.h"
#include "battle/army/army_field_ability.h"
#include "battle/army/squad_info.h"
#include "battle/combat/arrow.h"
#include "battle/combat/ballistic.h"
#include "battle/combat/bomb.h"
#include "battle/effects/sheep_effect_ability.h"
#include "battle/effects/stun_effect_ability.h"
#include "battle/feedback/moving_coin_particle.h"
#include "battle/team/flag_ability.h"
#include "battle/world/character.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/time/time.h"

namespace Tovarin {

namespace {
using engine::sdl::WorldScene;

// DrawGameFrame clears to the same colour when there is a camera, so cells blended from it sit
// naturally on the background.
constexpr engine::Color kGround = kGroundColor;
// Stands in for the side's colour where a field has no team or a character no group.
const engine::Color kNeutral(0.6f, 0.6f, 0.6f, 1);

// Looks for case-sensitive parts of the name, and the first matching line wins: a name like
// "SpearThrower" gives Spear, although "Throw" would give Round. A name with none of the parts
// becomes a Block.
WorldScene::Shape ShapeOf(const std::string& type) {
    auto has = [&](const char* part) { return type.find(part) != std::string::npos; };
    if (has("Spear") || has("Lance") || has("Pike")) return WorldScene::Shape::Spear;
    if (has("Arch") || has("Bow") || has("Shoot")) return WorldScene::Shape::Bow;
    if (has("Bomb") || has("Throw") || has("Mage") || has("Catapult")) return WorldScene::Shape::Round;
    return WorldScene::Shape::Block;
}

// Needs the exact name, unlike ShapeOf; an unknown kind stands idle.
WorldScene::Pose PoseOf(const std::string& kind) {
    if (kind == "Run") return WorldScene::Pose::Run;
    if (kind == "Attack" || kind == "Ultimate") return WorldScene::Pose::Attack;
    if (kind == "Death") return WorldScene::Pose::Death;
    if (kind == "Victory") return WorldScene::Pose::Victory;
    return WorldScene::Pose::Idle;
}

// The pose and how far into it, from what the animation stack wrote into the renderer: "_DT".y is when
// the shown animation started, "_DT".w above 0 when it loops, "_Length".y its length.
void Animate(const AnimatorAbility& animator, WorldScene::Figure& figure) {
    // Each link may be missing; the figure then keeps the pose it already had.
    if (const AnimatorAbility::AnimationData* shown = animator.CurrentAnimation();
        shown && shown->animation && shown->animation->type)
        figure.pose = PoseOf(shown->animation->type->name());
    const engine::Renderer* renderer = animator.MeshRenderer();
    if (!renderer) return;
    // Looked up on the first call only, since this runs for every animated figure in every
    // picture.
    static const int timesID = engine::Shader::PropertyToID("_DT");
    static const int lengthsID = engine::Shader::PropertyToID("_Length");
    static const int blendColorID = engine::Shader::PropertyToID("_BlendColor");
    engine::Vector4 times = renderer->ResolveVector(timesID);
    engine::Vector4 lengths = renderer->ResolveVector(lengthsID);
    // A missing or zero length counts as one second, which keeps the division below defined.
    float length = lengths.y > 0 ? lengths.y : 1.0f;
    float elapsed = static_cast<float>(engine::Time::time()) - times.y;
    float phase = elapsed / length;
    // Looping keeps the fraction, a single play stops at its end. With 2.5 s elapsed of a 2 s
    // animation the phase is 1.25: looped it becomes 0.25, played once it holds at 1.
    figure.phase = times.w > 0 ? phase - std::floor(phase) : std::clamp(phase, 0.0f, 1.0f);
    engine::Color tint = renderer->ResolveColor(blendColorID);
    // Alpha 0 means no blend is in force, so the figure's default tint is left alone.
    if (tint.a > 0) figure.tint = tint;
}

void AddFields(WorldScene& out, const std::vector<ArmyFieldAbility*>& fields) {
    std::vector<WorldScene::Quad> cells;
    for (ArmyFieldAbility* field : fields) {
        engine::Color side = field->team ? field->team->color : kNeutral;
        for (size_t i = 0; i < field->armyCells.size(); ++i) {
            ArmyCell* cell = field->armyCells[i].get();
            // A skipped cell still uses up its index, so the chequered pattern of the others does
            // not shift.
            if (!cell || !cell->gameObject().activeInHierarchy()) continue;
            engine::Transform& transform = cell->transform();
            // A cell without a collider is drawn one unit square around its own position.
            engine::Vector3 size(1, 0, 1);
            engine::Vector3 centre = transform.position();
            if (engine::BoxCollider* box = cell->boxCollider.get()) {
                engine::Vector3 scale = box->transform().lossyScale();
                // Size and offset follow the collider's scale but not its rotation, so the quads
                // stay aligned with the world axes.
                size = engine::Vector3(box->size().x * scale.x, 0, box->size().z * scale.z);
                centre = box->transform().position() +
                         engine::Vector3(box->center().x * scale.x, 0, box->center().z * scale.z);
            }
            // Half of 92 % of the cell, which leaves a gap between neighbours: a cell 2 wide is
            // drawn 1.84 wide.
            float hx = size.x * 0.46f;
            float hz = size.z * 0.46f;
            float y = centre.y + 0.01f;
            // Seven cells in a row, with row plus column deciding the shade. Cell 7 is row 1,
            // column 0, an odd sum, and takes 0.26 of the side's colour; cell 8 is row 1, column
            // 1, an even sum, and takes 0.16.
            float shade = ((i / 7 + i % 7) % 2 == 0) ? 0.16f : 0.26f;
            engine::Color color(kGround.r + (side.r - kGround.r) * shade,
                                kGround.g + (side.g - kGround.g) * shade,
                                kGround.b + (side.b - kGround.b) * shade, 1);
            // An occupied cell is 12 % brighter, so squads can be told from free places.
            if (cell->currentSquad)
                color = engine::Color(color.r * 1.12f, color.g * 1.12f, color.b * 1.12f, 1);
            // The corners run around the rectangle; crossing two of them would fold the quad.
            cells.push_back({{engine::Vector3(centre.x - hx, y, centre.z - hz),
                              engine::Vector3(centre.x + hx, y, centre.z - hz),
                              engine::Vector3(centre.x + hx, y, centre.z + hz),
                              engine::Vector3(centre.x - hx, y, centre.z + hz)},
                             color});
        }
    }
    // Replaces the whole ground, so fields must arrive in one call: a second call would drop the
    // first one's cells.
    out.ground = std::move(cells);
}

// Fills in what the character itself knows. Pose, phase, tint and effects come later in the walk,
// from other components.
WorldScene::Figure FigureOf(const Character& character) {
    WorldScene::Figure figure;
    figure.feet = character.transform().position();
    engine::Vector3 facing = character.transform().forward();
    facing.y = 0;
    // Facing straight up or down leaves nothing once flattened; the default facing is kept instead
    // of normalizing a zero vector.
    if (facing.sqrMagnitude() > 0) figure.facing = facing.normalized();
    figure.color = character.group ? character.group->color : kNeutral;
    // The group's colour may carry any alpha; bodies are drawn opaque.
    figure.color.a = 1;
    if (const SquadInfo* type = character.squadInfo.get()) {
        figure.hero = type->IsHero();
        figure.shape = ShapeOf(type->name());
    }
    figure.height = figure.hero ? 2.7f : 1.8f;
    return figure;
}

void AddShot(WorldScene& out, const engine::Component& shot, Ballistic* ballistic, bool bomb) {
    WorldScene::Projectile projectile;
    projectile.position = shot.transform().position();
    projectile.bomb = bomb;
    // This is the whole way from start to target, not a speed per second: a shot from (0, 0, 0) to
    // (10, 0, 4) gets (10, 0, 4). Without a ballistic the default stays.
    if (ballistic) projectile.velocity = ballistic->targetPosition - ballistic->startPosition;
    out.projectiles.push_back(projectile);
}

void AddDust(WorldScene& out, const engine::ParticleSystem& particles) {
    engine::Vector3 at = particles.transform().position();
    // Three radians per second, a full turn in about 2.1 s. The instance id shifts the angle so
    // that neighbouring systems do not turn in step. Nothing is stored between pictures: the puffs
    // follow from game time alone.
    float t = static_cast<float>(engine::Time::time()) * 3.0f + static_cast<float>(particles.GetInstanceID());
    for (int i = 0; i < 3; ++i) {
        // 2.1 radians is close to a third of a circle, so the three puffs spread evenly around the
        // centre.
        float a = t + static_cast<float>(i) * 2.1f;
        out.puffs.push_back({at + engine::Vector3(std::cos(a) * 0.6f, 0.2f + 0.1f * static_cast<float>(i),
                                                  std::sin(a) * 0.6f),
                             0.35f, engine::Color(0.78f, 0.7f, 0.55f, 0.45f)});
    }
}

// What a component is to the picture, worked out once per type: the walk meets every component of every
// active object each frame, far too many for a chain of casts.
enum class Kind { Other, Character, Animator, Stun, Sheep, Field, Arrow, Bomb, Flag, Particles, Coin };

// The casts accept derived classes too, and the first match wins, so a type that fitted two kinds
// would take the earlier one. A new kind needs a line here and a case in Walk.
Kind Classify(engine::Component& component) {
    return dynamic_cast<Character*>(&component)                ? Kind::Character
           : dynamic_cast<AnimatorAbility*>(&component)        ? Kind::Animator
           : dynamic_cast<StunEffectAbility*>(&component)      ? Kind::Stun
           : dynamic_cast<SheepEffectAbility*>(&component)     ? Kind::Sheep
           : dynamic_cast<ArmyFieldAbility*>(&component)       ? Kind::Field
           : dynamic_cast<Arrow*>(&component)                  ? Kind::Arrow
           : dynamic_cast<Bomb*>(&component)                   ? Kind::Bomb
           : dynamic_cast<FlagAbility*>(&component)            ? Kind::Flag
           : dynamic_cast<engine::ParticleSystem*>(&component) ? Kind::Particles
           : dynamic_cast<MovingCoinParticle*>(&component)     ? Kind::Coin
                                                               : Kind::Other;
}

// Types worked out so far, by the address of the type's own record in an open table: a probe or two per
// component, where a general hash map spent most of the walk.
class KindTable {
  public:
    // Linear probing: a matching record answers at once, a slot held by another type moves on to
    // the next, and an empty slot proves the type is new. That proof holds because entries are
    // never removed.
    Kind Of(engine::Component& component) {
        const std::type_info* type = &typeid(component);
        // The lowest four bits say little about aligned records, so they are dropped. The mask
        // wraps the slot index and works only while kSlots is a power of two.
        size_t slot = (reinterpret_cast<std::uintptr_t>(type) >> 4) & (kSlots - 1);
        for (size_t probe = 0; probe < kSlots; ++probe, slot = (slot + 1) & (kSlots - 1)) {
            Entry& entry = entries_[slot];
            if (entry.type == type) return entry.kind;
            if (entry.type) continue;
            // New types stop being stored at 256 of the 512 slots, which keeps probe runs short.
            // Later types still get the right answer, only by the casts each time.
            if (used_ * 2 >= kSlots) break;  // full enough: answer without keeping
            entry = {type, Classify(component)};
            ++used_;
            return entry.kind;
        }
        return Classify(component);
    }

  private:
    static constexpr size_t kSlots = 512;
    struct Entry {
        const std::type_info* type = nullptr;
        Kind kind = Kind::Other;
    };
    // A null type marks a slot as free.
    std::array<Entry, kSlots> entries_{};
    size_t used_ = 0;
};

// Each thread fills its own table, so lookups need no lock.
Kind KindOf(engine::Component& component) {
    thread_local KindTable known;
    return known.Of(component);
}

// One walk over the active objects (inactive ones, the pools' spares among them, are not drawn). `figure`
// is the character whose objects these are, or -1.
// The walk starts at the roots and only goes down through active objects, so an object's own switch says
// whether it is active in the hierarchy.
void Walk(engine::GameObject& object, WorldScene& out, std::vector<ArmyFieldAbility*>& fields, int figure) {
    // Returning here leaves out the whole subtree, which is what makes checking only the object's
    // own switch enough.
    if (!object.activeSelf()) return;
    for (const std::unique_ptr<engine::Component>& owned : object.components()) {
        engine::Component* component = owned.get();
        Kind kind = KindOf(*component);
        if (kind == Kind::Other) continue;
        // Only behaviours can be switched off on their own; a component that is not one counts as
        // enabled.
        auto* behaviour = dynamic_cast<engine::Behaviour*>(component);
        if (behaviour && !behaviour->isActiveAndEnabled()) continue;
        // Taken afresh from the index for each component: push_back can move the figures, so a
        // pointer kept across the walk could dangle.
        WorldScene::Figure* owner = figure >= 0 ? &out.figures[static_cast<size_t>(figure)] : nullptr;
        switch (kind) {
            case Kind::Character:
                // From here on the remaining components of this object and all its children refine
                // the new figure. Components listed before the character still see the outer one,
                // or none, so their order matters. The parameter is a copy, so siblings of this
                // object are not affected.
                figure = static_cast<int>(out.figures.size());
                out.figures.push_back(FigureOf(*dynamic_cast<Character*>(component)));
                break;
            case Kind::Animator:
                if (owner) Animate(*dynamic_cast<AnimatorAbility*>(component), *owner);
                break;
            case Kind::Stun:
                if (owner && dynamic_cast<StunEffectAbility*>(component)->IsActive()) owner->stunned = true;
                break;
            case Kind::Sheep:
                if (owner && dynamic_cast<SheepEffectAbility*>(component)->IsActive()) owner->sheep = true;
                break;
            case Kind::Field:
                // Only remembered for now; AddFields builds the ground from all fields together.
                fields.push_back(dynamic_cast<ArmyFieldAbility*>(component));
                break;
            case Kind::Arrow:
                AddShot(out, *component, dynamic_cast<Arrow*>(component)->GetBallistic(), false);
                break;
            case Kind::Bomb:
                AddShot(out, *component, dynamic_cast<Bomb*>(component)->GetBallistic(), true);
                break;
            case Kind::Flag:
                // The pole is a transform of its own, so its object is checked apart from the
                // ability that refers to it.
                if (engine::Transform* pole = dynamic_cast<FlagAbility*>(component)->flag.get();
                    pole && pole->gameObject().activeInHierarchy())
                    out.flags.push_back({pole->position(), engine::Color(0.95f, 0.85f, 0.2f, 1)});
                break;
            case Kind::Particles:
                if (auto* particles = dynamic_cast<engine::ParticleSystem*>(component);
                    particles->isPlaying())
                    AddDust(out, *particles);
                break;
            case Kind::Coin:
                // A coin is one opaque puff at its own position, unlike the three translucent ones
                // of dust.
                out.puffs.push_back(
                    {component->transform().position(), 0.3f, engine::Color(1.0f, 0.84f, 0.1f, 1)});
                break;
            case Kind::Other:
                break;
        }
    }
    // Children come after all of this object's components, so they inherit the figure even if the
    // character is the last component.
    for (size_t i = 0; i < object.childCount(); ++i) Walk(*object.GetChild(i), out, fields, figure);
}
}  // namespace

void CollectWorld(WorldScene& out) {
    // The caller reuses the scene between pictures; without this the last picture's figures and
    // shots would remain.
    out.Clear();
    // Plain pointers into the live scene, valid for this call only and not kept.
    std::vector<ArmyFieldAbility*> fields;
    // -1 says that no character encloses the roots.
    for (engine::GameObject* root : engine::AllRootObjects()) Walk(*root, out, fields, -1);
    AddFields(out, fields);
}

}  // namespace Tovarin
