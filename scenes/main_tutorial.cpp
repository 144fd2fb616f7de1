/*
 * Builds the tutorial as one root object with a child object for each step, and returns the root's
 * Tutorial component. The root stays inactive while the steps receive their templates, controller
 * and enemy group, and is then switched on with everything in place. The pointer, veil and merge
 * hint are handed over as templates, so nothing appears on screen until a step makes one.
 */
#include "scenes/main_tutorial.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "meta/tutorial/battle_tutorials.h"
#include "meta/tutorial/cards_tutorial.h"
#include "meta/tutorial/chest_tutorial.h"
#include "meta/tutorial/first_run_tutorial.h"
#include "meta/tutorial/tutorial.h"
#include "scenes/main_looks.h"
#include "scenes/main_screens.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin::Scenes {

namespace {

// A gold arrow-like marker; it only shows, taps go through it.
engine::Template PointerTemplate() {
    return engine::Template(kTutorialPointer, [](engine::GameObject& pointer) {
        engine::RectTransform::Ensure(pointer)->set_sizeDelta(engine::Vector2(70, 70));
        auto* image = pointer.AddComponent<engine::Image>();
        image->set_color(Looks::kGold);
        image->raycastTarget = false;
    });
}

// A dim veil over the whole screen that swallows taps; the pointed control is lifted above it.
engine::Template LockWindowTemplate() {
    return engine::Template(kTutorialLockWindow, [](engine::GameObject& veil) {
        // Anchors at opposite corners with zero offsets make the veil follow its parent's size, so
        // it covers the whole screen only under a parent that does.
        auto* rect = engine::RectTransform::Ensure(veil);
        rect->set_anchorMin(engine::Vector2(0, 0));
        rect->set_anchorMax(engine::Vector2(1, 1));
        rect->set_offsetMin(engine::Vector2(0, 0));
        rect->set_offsetMax(engine::Vector2(0, 0));
        // Unlike the pointer and the hint, this image keeps raycastTarget at its default, which is
        // what stops the taps. At 0.55 opacity, 45 percent of the picture beneath still shows.
        veil.AddComponent<engine::Image>()->set_color(engine::Color(0, 0, 0, 0.55f));
    });
}

// Above the card button: how the new squads grow.
engine::Template MergeHintTemplate() {
    return engine::Template(kMergeHint, [](engine::GameObject& hint) {
        auto* rect = engine::RectTransform::Ensure(hint);
        rect->set_sizeDelta(engine::Vector2(420, 90));
        rect->set_anchoredPosition(engine::Vector2(0, 160));
        auto* plate = hint.AddComponent<engine::Image>();
        plate->set_color(Looks::kPlate);
        // Plate and text both let input through, so a squad can still be dragged and dropped
        // beneath the hint.
        plate->raycastTarget = false;
        engine::Text* text = MakeText("Text", &hint, "Drop a squad onto an equal one to merge them");
        text->raycastTarget = false;
        engine::RectTransform::Ensure(text->gameObject())->set_sizeDelta(engine::Vector2(400, 80));
    });
}

// The step is created directly under the given root, so while that root is inactive the step is
// too, and its fields can be filled in before it starts.
template <class T>
T* AddStep(engine::GameObject& tutorial, const char* name) {
    return engine::GameObject::Create(name, &tutorial)->AddComponent<T>();
}

}  // namespace

Tutorial* BuildTutorial(MainScreens& screens, CharactersGroupPtr enemySide) {
    engine::GameObject* object = engine::GameObject::Create(kTutorialObject);
    object->SetActive(false);
    auto* tutorial = object->AddComponent<Tutorial>();
    AddStep<FirstRunTutorial>(*object, "FirstRunTutorial");

    auto* cards = AddStep<CardsTutorial>(*object, "CardsTutorial");
    cards->cursorTemplate = PointerTemplate();
    cards->mergeWindowTemplate = MergeHintTemplate();
    // The controller is read from screens here, so it must be set before BuildTutorial is called.
    cards->uiStateController = screens.controller;

    auto* flag = AddStep<FlagTutorial>(*object, "FlagTutorial");
    flag->cursorTemplate = PointerTemplate();
    flag->uiStateController = screens.controller;
    // Over the player's half of the field, where a tap sets the flag.
    flag->cursorPosition = engine::Vector3(0, -120, 0);

    auto* chest = AddStep<ChestTutorial>(*object, "ChestTutorial");
    chest->cursorTemplate = PointerTemplate();
    // Only the two chest steps get a veil; the other steps leave the rest of the screen open to
    // taps.
    chest->lockWindowTemplate = LockWindowTemplate();
    auto* heroChest = AddStep<HeroChestTutorial>(*object, "HeroChestTutorial");
    heroChest->cursorTemplate = PointerTemplate();
    heroChest->lockWindowTemplate = LockWindowTemplate();

    auto* autoCast = AddStep<AutoTutorial>(*object, "AutoTutorial");
    autoCast->cursorTemplate = PointerTemplate();

    // The group is moved into the step, unchecked, so enemySide must not be used after this line.
    AddStep<EnemiesNerfTutorial>(*object, "EnemiesNerfTutorial")->enemyGroup = std::move(enemySide);
    object->SetActive(true);
    return tutorial;
}

}  // namespace Tovarin::Scenes
