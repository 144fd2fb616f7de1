#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"

namespace engine {

class Scene {
  public:
    const std::string& name() const { return name_; }
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }
    size_t rootCount() const { return roots_.size(); }
    std::vector<GameObject*> GetRootGameObjects() const;

  private:
    friend class SceneManager;
    friend class GameObject;
    friend class Transform;
    friend class Player;
    Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}

    std::string name_;
    int handle_;
    bool loaded_ = true;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

enum class LoadSceneMode { Single, Additive };

// A scene load in progress. Progress stops at 0.9 until activation is allowed.
class AsyncOperation {
  public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    Event<AsyncOperation*> completed;

  private:
    friend class SceneManager;
    std::string sceneName_;
    LoadSceneMode mode_ = LoadSceneMode::Single;
    float progress_ = 0;
    bool done_ = false;
    int framesLoaded_ = 0;
};

// Scenes of the running game: the persistent scene, scenes built by registered builders, and scenes
// created at run time. New objects go to the active scene.
class SceneManager {
  public:
    using Builder = std::function<void(Scene&)>;

    explicit SceneManager(int framesToLoad = 2);
    ~SceneManager();

    static SceneManager& Current();

    // A builder assembles a named scene when it is loaded.
    void RegisterBuilder(const std::string& name, Builder builder);
    bool HasBuilder(const std::string& name) const;

    Scene& CreateScene(const std::string& name);
    Scene* GetSceneByName(const std::string& name) const;
    Scene& GetActiveScene() const { return *active_; }
    void SetActiveScene(Scene& scene);
    Scene& persistentScene() const { return *persistent_; }
    std::vector<Scene*> loadedScenes() const;

    void MoveGameObjectToScene(GameObject* object, Scene& scene);
    // Destroys every object of the scene (deferred, like Destroy) and removes the scene.
    void UnloadScene(Scene& scene);

    // Loads a registered scene in the background; see AsyncOperation.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    // Builds and activates at once.
    Scene& LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);

    Event<Scene*> sceneLoaded;

    // Frame step: advances background loads.
    void Step();
    // Frees every object of every scene, with callbacks (the game is shutting down).
    void DestroyAll();

  private:
    friend class GameObject;
    friend class Player;
    Scene& Activate(const std::string& name, LoadSceneMode mode);

    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* persistent_ = nullptr;
    Scene* active_ = nullptr;
    std::map<std::string, Builder> builders_;
    std::vector<std::shared_ptr<AsyncOperation>> loads_;
    int nextHandle_ = 1;
    int framesToLoad_;
};

}  // namespace engine

namespace engine {

// Roots of every loaded scene, the persistent scene last.
std::vector<GameObject*> AllRootObjects();

// The first component of type T (class or interface) on an active object of a loaded scene.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (GameObject* root : AllRootObjects())
        if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (GameObject* root : AllRootObjects()) {
        auto found = root->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), found.begin(), found.end());
    }
    return out;
}

}  // namespace engine
