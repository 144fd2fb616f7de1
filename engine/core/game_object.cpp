/*
 * Runs the life cycle of game objects and their components: creation under a parent or scene,
 * attaching, activation, enabling, and the entry points for destruction. An activation change
 * walks down the tree, and each behaviour reaches OnEnable or OnDisable through
 * RefreshEnableState, which compares the wanted state with the last one reported. Awake comes
 * before the first OnEnable, and Start is queued with the Player. User callbacks may change the
 * tree, so the walks go over snapshots of weak references and check each entry again.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/time/player.h"

namespace engine {

namespace {

// For operations that cannot work without a Player. Those that merely stop or look up something
// test Player::Current() themselves and do nothing without one.
Player& RequirePlayer() {
    Player* p = Player::Current();
    if (!p) throw std::logic_error("no Player is running");
    return *p;
}

// Engine callbacks report their exceptions and the engine goes on, as a game engine does.
template <class F>
void Guarded(F&& f) {
    try {
        f();
    } catch (...) {
        Log::CurrentException();
    }
}

}  // namespace

// ---- Component ----

const std::string& Component::name() const {
    return gameObject_->name();
}

// ---- Behaviour ----

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && !destroying_ && gameObject().activeInHierarchy();
}

void Behaviour::set_enabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    RefreshEnableState();
}

void Behaviour::RefreshEnableState() {
    Component& self = *this;
    bool awoken = self.awoken_;
    // Until Awake has run nothing is reported, so setting enabled on a component of a
    // never-activated object only stores the flag.
    bool should = awoken && enabled_ && !self.destroying_ && gameObject().activeInHierarchy();
    if (should == enableState_) return;
    // Stored before the callback, so a set_enabled call inside OnEnable or OnDisable compares
    // against the new state and is not lost.
    enableState_ = should;
    if (should) {
        // Start is queued once at most, however often the behaviour is switched off and on before
        // it runs.
        if (!started_ && !startQueued_) {
            startQueued_ = true;
            RequirePlayer().QueueStart(this);
        }
        Guarded([&] { OnEnable(); });
    } else {
        Guarded([&] { OnDisable(); });
    }
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    // Only the object's activity and a requested destruction matter here; a disabled behaviour on
    // an active object can still start routines.
    if (!gameObject().activeInHierarchy() || destroyRequested()) {
        Log::Error("Routine couldn't be started because the game object '" + gameObject().name() +
                   "' is inactive");
        return {};
    }
    return RequirePlayer().routines().Start(std::move(routine), this);
}

void Behaviour::StopRoutine(RoutineHandle handle) {
    if (Player* p = Player::Current()) p->routines().Stop(handle);
}

void Behaviour::StopAllRoutines() {
    if (Player* p = Player::Current()) p->routines().StopAll(this);
}

// ---- GameObject ----

GameObject::GameObject(std::string name) {
    name_ = std::move(name);
    auto t = std::unique_ptr<Transform>(new Transform());
    // The Transform does not pass through Attach, so its links are set by hand, and its own
    // transform_ points to itself.
    t->gameObject_ = this;
    t->transform_ = t.get();
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    Player& player = RequirePlayer();
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* raw = owned.get();
    if (parent) {
        GameObject* p = &parent->gameObject();
        // A child stores only its parent and a root only its scene; scene() and OwnerList rely on
        // this split.
        raw->parent_ = p;
        p->children_.push_back(std::move(owned));
    } else {
        Scene& scene = player.scenes().GetActiveScene();
        raw->scene_ = &scene;
        scene.roots_.push_back(std::move(owned));
    }
    return raw;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    raw->transform_ = transform_;
    components_.push_back(std::move(component));
    auto* behaviour = dynamic_cast<Behaviour*>(raw);
    if (!behaviour) {
        // Plain components have no Awake to wait for.
        raw->awoken_ = true;
        return;
    }
    RequirePlayer().RegisterBehaviour(behaviour);
    // On an inactive object Awake is put off until ActivateComponents first runs.
    if (activeInHierarchy()) {
        raw->awoken_ = true;
        Guarded([&] { behaviour->Awake(); });
        // Awake may destroy its own component, so it is checked again before being enabled.
        if (IsAlive(behaviour) && !raw->destroying_) behaviour->RefreshEnableState();
    }
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (!g->activeSelf_) return false;
    return true;
}

Scene& GameObject::scene() const {
    const GameObject* g = this;
    while (g->parent_) g = g->parent_;
    return *g->scene_;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    // Taken before the flag changes, so PropagateActivation can tell whether anything really
    // changed. Under an inactive parent both values are false and no callback runs.
    bool was = activeInHierarchy();
    activeSelf_ = value;
    PropagateActivation(was);
}

void GameObject::PropagateActivation(bool wasActive) {
    bool now = activeInHierarchy();
    if (now == wasActive || destroying_) return;
    if (now) {
        ActivateComponents();
    } else {
        DeactivateComponents();
    }
    // Children inactive themselves do not change.
    std::vector<Ref<GameObject>> kids;
    kids.reserve(children_.size());
    for (auto& c : children_) kids.emplace_back(c.get());
    // A callback may have destroyed, moved or deactivated a child since the snapshot, and such a
    // child is skipped.
    for (auto& kid : kids) {
        GameObject* k = kid.get();
        if (!k || k->parent_ != this || !k->activeSelf_) continue;
        k->PropagateActivation(wasActive);
    }
}

void GameObject::ActivateComponents() {
    std::vector<Ref<Component>> snapshot;
    snapshot.reserve(components_.size());
    for (auto& c : components_) snapshot.emplace_back(c.get());
    for (auto& ref : snapshot) {
        Component* c = ref.get();
        // An earlier callback may have deactivated the object again, in which case the remaining
        // components are not woken.
        if (!c || c->destroying_ || !activeInHierarchy()) continue;
        auto* b = dynamic_cast<Behaviour*>(c);
        if (!b) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            Guarded([&] { b->Awake(); });
        }
        // Runs for components woken earlier too, so reactivation brings OnEnable without a second
        // Awake.
        if (IsAlive(b)) b->RefreshEnableState();
    }
}

void GameObject::DeactivateComponents() {
    std::vector<Ref<Component>> snapshot;
    snapshot.reserve(components_.size());
    for (auto& c : components_) snapshot.emplace_back(c.get());
    Player* player = Player::Current();
    for (auto& ref : snapshot) {
        auto* b = dynamic_cast<Behaviour*>(ref.get());
        if (!b) continue;
        // OnDisable runs before the behaviour's routines are stopped. Disabling only the component
        // does not pass through here and leaves its routines running.
        b->RefreshEnableState();
        if (player) player->routines().StopAll(b);
    }
}

std::vector<std::unique_ptr<GameObject>>& GameObject::OwnerList() const {
    return parent_ ? parent_->children_ : scene_->roots_;
}

std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
    auto& list = OwnerList();
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == this; });
    // Ownership moves out before the erase, which would otherwise delete the object. The object
    // must be in its owner's list, and it has neither parent nor scene until AttachTo runs.
    std::unique_ptr<GameObject> self = std::move(*it);
    list.erase(it);
    parent_ = nullptr;
    scene_ = nullptr;
    return self;
}

void GameObject::AttachTo(GameObject* newParent, Scene* newScene, std::unique_ptr<GameObject> self,
                          size_t index) {
    auto& list = newParent ? newParent->children_ : newScene->roots_;
    parent_ = newParent;
    scene_ = newParent ? nullptr : newScene;
    // An index past the end appends: 10 in a list of 3 becomes 3.
    index = std::min(index, list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

GameObject* GameObject::Find(const std::string& name) {
    Player* player = Player::Current();
    if (!player) return nullptr;
    struct Walk {
        static GameObject* In(GameObject* g, const std::string& n) {
            // An inactive or dying object hides its whole subtree from the search.
            if (!g->activeSelf_ || g->destroying_) return nullptr;
            // An object is tested before its children, and each branch is searched fully before
            // the next, so the first match in that order wins.
            if (g->name() == n) return g;
            for (auto& c : g->children_)
                if (auto* f = In(c.get(), n)) return f;
            return nullptr;
        }
    };
    for (Scene* s : player->scenes().loadedScenes())
        for (auto& root : s->roots_)
            if (auto* f = Walk::In(root.get(), name)) return f;
    return nullptr;
}

// ---- destruction ----

void Destroy(Object* object, float delaySeconds) {
    // Null and already destroyed objects are ignored, so destroying twice does no harm.
    if (!IsAlive(object)) return;
    RequirePlayer().QueueDestroy(object, delaySeconds);
}

void DestroyImmediate(Object* object) {
    if (!IsAlive(object)) return;
    RequirePlayer().DestroyNow(object);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!IsAlive(object)) return;
    GameObject* root = object;
    while (root->parent()) root = root->parent();
    if (root != object) Log::Warning("DontDestroyOnLoad only works for root objects; keeping the root alive");
    // Moving the root takes the whole tree along, since children find their scene through it.
    RequirePlayer().scenes().MoveGameObjectToScene(root, RequirePlayer().scenes().persistentScene());
}

}  // namespace engine
