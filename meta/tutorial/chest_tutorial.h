#pragma once

#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "meta/tutorial/tutorial_step.h"

namespace Tovarin {

class LootBox;

// At the sixth campaign level the home page's troop box is pointed at, with a lock window over the rest
// of the page, until the box is pressed. The box button is lifted above the lock window on a drawing
// layer of its own for as long as the pointer shows.
class ChestTutorial : public TutorialPointerStep {
  public:
    static constexpr const char* kDoneKey = "ChestTutorial";
    static constexpr const char* kScreen = "HomePage";
    static constexpr int kLevel = 5;
    static constexpr int kCursorSortingOrder = 20;
    static constexpr int kBoxSortingOrder = 10;

    // ---- editor values ----
    engine::Template lockWindowTemplate;

    // ---- state ----
    engine::Ref<engine::GameObject> lockWindowInstance;
    engine::Ref<engine::Canvas> boxCanvas;
    engine::Ref<engine::GraphicRaycaster> boxRaycast;
    engine::Ref<engine::Button> simpleBoxInfoButton;

    engine::GameObject* Target() const override;
    bool IsDone() const;

    void OnLevelSetUp(LevelsManager* levels) override;
    void PassiveAct() override;
    void RemovePointer() override;

  protected:
    virtual const char* DoneKey() const { return kDoneKey; }
    virtual int Level() const { return kLevel; }
    // The wallet's box this step points at.
    virtual LootBox* FindBox() const;
    virtual void OnPointerCreated(LootBox& box, engine::Button& target);
    virtual void OnPointerRemoved(engine::Button* target);
    virtual void EachFrame(LootBox& /*box*/) {}
    // Removing the pointer also stops the step listening to the campaign.
    virtual bool StopsListeningWithPointer() const { return true; }
    // The target's press while the pointer shows.
    virtual void Clicked();
    void Finish();

    void OnActivated() override;

  private:
    void OnTargetClicked();
    void LookUpTarget();

    engine::Ref<LootBox> shownBox;
    // The button the click handler is attached to.
    engine::Ref<engine::Button> clickedButton;
};

// At the eleventh campaign level the home page's hero box is pointed at the same way; while it is, the
// box's press opens its video panel, which shows "Free" and no close button, instead of opening the box.
class HeroChestTutorial : public ChestTutorial {
  public:
    static constexpr const char* kDoneKey = "HeroTutorial";
    static constexpr const char* kFreeText = "Free";
    static constexpr int kLevel = 10;

    engine::Ref<engine::Button> heroBoxInfoButton;

  protected:
    const char* DoneKey() const override { return kDoneKey; }
    int Level() const override { return kLevel; }
    LootBox* FindBox() const override;
    void OnPointerCreated(LootBox& box, engine::Button& target) override;
    void OnPointerRemoved(engine::Button* target) override;
    void EachFrame(LootBox& box) override;
    bool StopsListeningWithPointer() const override { return false; }
    void Clicked() override;

  private:
    // The box whose normal action was taken off its button.
    engine::Ref<LootBox> swappedBox;
};

}  // namespace Tovarin
