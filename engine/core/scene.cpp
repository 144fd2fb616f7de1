/*
 * Keeps the scenes of a running game and takes them through load, activation and unload. A
 * background request waits in loads_ until Step has counted its frames and activation is allowed,
 * then goes through Activate, the same path a direct load takes. Activate adds the new scene,
 * unloads the old ones in Single mode, and only then runs the builder. active_ and persistent_
 * point at scenes owned by scenes_, so whatever removes a scene must also keep active_ valid.
 * Objects are destroyed through the current Player, whose callbacks may create or destroy further
 * objects on the way.
 */
#include "engine/core/scene.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/time/player.h"

namespace engine {

SceneManager::SceneManager(int framesToLoad) : framesToLoad_(framesToLoad) {
    scenes_.push_back(std::unique_ptr<Scene>(new Scene("DontDestroyOnLoad", nextHandle_++)));
    persistent_ = scenes_.back().get();
    scenes_.push_back(std::unique_ptr<Scene>(new Scene("Main", nextHandle_++)));
    active_ = scenes_.back().get();
}

SceneManager::~SceneManager() = default;

SceneManager& SceneManager::Current() {
    Player* p = Player::Current();
    if (!p) throw std::logic_error("no Player is running");
    return p->scenes();
}

// A second registration under the same name replaces the first.
void SceneManager::RegisterBuilder(const std::string& name, Builder builder) {
    builders_[name] = std::move(builder);
}

bool SceneManager::HasBuilder(const std::string& name) const {
    return builders_.count(name) != 0;
}

Scene& SceneManager::CreateScene(const std::string& name) {
    // The persistent scene is searched too, so its name is refused like that of any loaded scene.
    if (GetSceneByName(name)) throw std::invalid_argument("a scene named '" + name + "' is already loaded");
    scenes_.push_back(std::unique_ptr<Scene>(new Scene(name, nextHandle_++)));
    return *scenes_.back();
}

Scene* SceneManager::GetSceneByName(const std::string& name) const {
    for (auto& s : scenes_)
        if (s->name_ == name && s->loaded_) return s.get();
    return nullptr;
}

void SceneManager::SetActiveScene(Scene& scene) {
    if (&scene == persistent_) throw std::invalid_argument("the persistent scene cannot be the active scene");
    active_ = &scene;
}

std::vector<Scene*> SceneManager::loadedScenes() const {
    std::vector<Scene*> out;
    // The persistent scene is listed last, as an engine lists it after the loaded scenes.
    for (auto& s : scenes_)
        if (s.get() != persistent_ && s->loaded_) out.push_back(s.get());
    out.push_back(persistent_);
    return out;
}

void SceneManager::MoveGameObjectToScene(GameObject* object, Scene& scene) {
    if (!IsAlive(object)) return;
    if (object->parent()) throw std::invalid_argument("only root objects can move between scenes");
    // Leaving early keeps the object's place among the roots; going on would move it to the end.
    if (object->scene_ == &scene) return;
    auto owned = object->DetachFromOwner();
    object->AttachTo(nullptr, &scene, std::move(owned), scene.roots_.size());
}

void SceneManager::UnloadScene(Scene& scene) {
    if (&scene == persistent_) throw std::invalid_argument("the persistent scene cannot be unloaded");
    Player* player = Player::Current();
    // Destroying a root changes roots_, and its callbacks may destroy other roots, so the loop
    // walks a copy made of Refs and skips those that have gone empty.
    std::vector<Ref<GameObject>> roots;
    for (auto& r : scene.roots_) roots.emplace_back(r.get());
    for (auto& r : roots)
        if (r && player) player->DestroyNow(r.get());
    // From here on lookups by name and loadedScenes pass over the scene, although it is still in
    // scenes_.
    scene.loaded_ = false;
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == &scene; });
    if (active_ == &scene) {
        active_ = nullptr;
        // There is no break, so the last match wins: with Main, A and B loaded and A active,
        // unloading A makes B active.
        for (auto& s : scenes_)
            if (s.get() != persistent_ && s.get() != &scene && s->loaded_) active_ = s.get();
    }
    // Objects made during the unload (by OnDestroy callbacks) would otherwise be lost with the scene.
    if (!scene.roots_.empty())
        Log::Warning("objects created while unloading scene '" + scene.name_ + "' were dropped");
    it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == &scene; });
    if (it != scenes_.end()) scenes_.erase(it);
    // GetActiveScene dereferences active_ unchecked, so when the last ordinary scene goes an empty
    // one takes its place.
    if (!active_) {
        scenes_.push_back(std::unique_ptr<Scene>(new Scene("Untitled", nextHandle_++)));
        active_ = scenes_.back().get();
    }
}

// An unknown name throws before anything changes, so the current scenes stay as they were.
Scene& SceneManager::Activate(const std::string& name, LoadSceneMode mode) {
    auto builder = builders_.find(name);
    if (builder == builders_.end())
        throw std::invalid_argument("no scene named '" + name + "' can be loaded");
    // Collected before the new scene is added, so that it does not end up in the list of scenes to
    // unload.
    std::vector<Scene*> old;
    if (mode == LoadSceneMode::Single)
        for (auto& s : scenes_)
            if (s.get() != persistent_ && s->loaded_) old.push_back(s.get());
    // The reference outlives changes to scenes_ because the vector holds pointers, and the Scene
    // itself does not move.
    Scene& scene = *(scenes_.emplace_back(std::unique_ptr<Scene>(new Scene(name, nextHandle_++))));
    // Set before the unloads: otherwise UnloadScene would pick a replacement for the old active
    // scene.
    active_ = &scene;
    for (Scene* s : old) UnloadScene(*s);
    // OnDestroy callbacks may have chosen another active scene, and objects the builder creates go
    // to the active one.
    active_ = &scene;
    builder->second(scene);
    sceneLoaded.Invoke(&scene);
    return scene;
}

Scene& SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    return Activate(name, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    // Checked at the request, so the caller gets the error here and not in a later Step.
    if (!HasBuilder(name)) throw std::invalid_argument("no scene named '" + name + "' can be loaded");
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName_ = name;
    op->mode_ = mode;
    loads_.push_back(op);
    return op;
}

void SceneManager::Step() {
    if (loads_.empty()) return;
    // One load at a time, in request order.
    auto op = loads_.front();
    // With framesToLoad_ at 2, progress reads 0.45 and then 0.9. At 0 the block is skipped, which
    // also avoids dividing by zero.
    if (op->framesLoaded_ < framesToLoad_) {
        ++op->framesLoaded_;
        op->progress_ = 0.9f * static_cast<float>(op->framesLoaded_) / static_cast<float>(framesToLoad_);
    }
    // While the front load is held back here, the requests behind it wait as well.
    if (op->framesLoaded_ >= framesToLoad_ && op->allowSceneActivation) {
        // Removed first, because the builder or a listener may queue another load; op is a shared
        // copy and keeps the operation alive.
        loads_.erase(loads_.begin());
        Activate(op->sceneName_, op->mode_);
        op->progress_ = 1.0f;
        op->done_ = true;
        op->completed.Invoke(op.get());
    }
}

void SceneManager::DestroyAll() {
    Player* player = Player::Current();
    // OnDestroy callbacks can create new roots, so the sweep repeats, at most four times in case
    // they keep doing so. Roots still left are then dropped by the clear below.
    for (int pass = 0; pass < 4; ++pass) {
        std::vector<Ref<GameObject>> roots;
        for (auto& s : scenes_)
            for (auto& r : s->roots_) roots.emplace_back(r.get());
        if (roots.empty()) break;
        for (auto& r : roots)
            if (r && player) player->DestroyNow(r.get());
    }
    for (auto& s : scenes_) s->roots_.clear();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (auto& r : roots_) out.push_back(r.get());
    return out;
}

}  // namespace engine

namespace engine {

// Gives an empty list when no Player is running, and leaves out roots already marked for
// destruction.
std::vector<GameObject*> AllRootObjects() {
    std::vector<GameObject*> out;
    Player* p = Player::Current();
    if (!p) return out;
    for (Scene* s : p->scenes().loadedScenes())
        for (GameObject* r : s->GetRootGameObjects())
            if (!r->destroyRequested()) out.push_back(r);
    return out;
}

}  // namespace engine
