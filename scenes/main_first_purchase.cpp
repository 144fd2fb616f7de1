/*
 * Builds the page that offers a hero for the first purchase, the shop button that opens it and a
 * separate stage where the hero's model stands. One hero is chosen up front and used twice, for
 * the model and for the name under the picture. The page component is handed the stage, the
 * picture and two groups of objects, one for before the purchase and one for after it. The shop
 * page must exist first, because the button is placed on it.
 */
#include "scenes/main_first_purchase.h"

#include "battle/army/army_manager.h"
#include "battle/styles/game_styles_manager.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "meta/collection/hero_view_renderer.h"
#include "meta/shop/first_purchase_page.h"
#include "meta/shop/shop_manager.h"
#include "scenes/main_looks.h"
#include "scenes/main_screens.h"
#include "scenes/main_shop.h"
#include "shell/ui/ui_panel.h"
#include "shell/ui/ui_panel_button.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin::Scenes {

namespace {

using engine::Vector2;

// Beside the collection's stage, as far from the battlefield.
const engine::Vector3 kStagePosition(20, -200, 0);
// Top centre of the parent, as fractions of its size; what is pinned here moves down with a
// negative y.
const Vector2 kTop(0.5f, 1);

// Gives null when the shop names no hero and the army is absent or has no heroes. The page is
// still built then, with an empty stage and an empty name.
SquadInfoPtr OfferedHero() {
    if (ShopManager* shop = ShopManager::Instance(); shop && shop->firstHeroReward)
        return shop->firstHeroReward;
    ArmyManager* army = ArmyManager::Instance();
    return army && !army->heroInfos.empty() ? army->heroInfos.front() : nullptr;
}

// The stage with the hero's model from the current style standing on it.
HeroViewRenderer* BuildStage(const SquadInfoPtr& hero) {
    engine::GameObject* object = engine::GameObject::Create("FirstPurchaseStage");
    object->transform().set_position(kStagePosition);
    auto* stage = object->AddComponent<HeroViewRenderer>();
    stage->textureName = "FirstPurchaseHero";
    engine::GameObject* target = engine::GameObject::Create("HeroTarget", object);
    // The half turn about y maps +z to -z, the side where the camera stands at z -4.
    target->transform().set_localRotation(engine::Quaternion::Euler(0, 180, 0));
    stage->heroTarget = &target->transform();
    engine::GameObject* cameraObject = engine::GameObject::Create("HeroCamera", object);
    cameraObject->transform().set_localPosition(engine::Vector3(0, 1.2f, -4));
    stage->heroCamera = cameraObject->AddComponent<engine::Camera>();
    GameStylesManager* styles = GameStylesManager::Instance();
    if (styles && hero)
        if (engine::Template model = styles->GetModelTemplate(styles->playersGroup.get(), hero.get()))
            model.Instantiate(&target->transform());
    // Switching off the root takes the target and the camera with it, so the stage rests until the
    // page shows the hero.
    object->SetActive(false);
    return stage;
}

engine::Text* Label(const char* name, engine::GameObject* parent, const std::string& text, Vector2 offset,
                    Vector2 size, int fontSize) {
    engine::Text* label = MakeText(name, parent, text);
    StyleText(*label, fontSize, Looks::kLabel, engine::TextAnchor::MiddleCenter, true);
    Pin(label->gameObject(), kTop, offset, size);
    return label;
}

}  // namespace

FirstPurchasePage* BuildFirstPurchase(MainScreens& screens) {
    UIStateController::State* shopState =
        screens.controller ? screens.controller->FindState(kShopPage) : nullptr;
    // Leaves before anything is created, so a missing shop page does not result in half a page or
    // a stray stage.
    if (!shopState || shopState->uiPanels.empty() || !shopState->uiPanels.front()) return nullptr;
    engine::GameObject* shopPage = &shopState->uiPanels.front()->gameObject();
    engine::Button* open = MakeButton(kFirstPurchaseButton, shopPage, "First offer");
    Pin(open->gameObject(), Vector2(1, 0), Vector2(-24, 10), Vector2(300, 100));
    PaintButton(*open, Looks::kGoFace);
    MakePanelButton(*open, kFirstPurchasePage);

    UIPanel* panel = AddPage(screens, kFirstPurchasePage);
    engine::GameObject* object = &panel->gameObject();
    Stretch(*object);
    object->AddComponent<engine::Image>()->set_color(engine::Color(0.1f, 0.12f, 0.18f, 1));
    auto* page = object->AddComponent<FirstPurchasePage>();
    const SquadInfoPtr hero = OfferedHero();
    page->heroView = BuildStage(hero);

    // Each row starts 30 below the one above: the title is 110 high, so the picture is at 110 + 30
    // = 140, and the offer at 140 + 520 + 30 = 690.
    const float top = -Looks::kTopBarHeight - 40;
    engine::Text* title = Label("Title", object, "First purchase", Vector2(0, top), Vector2(900, 110),
                                Looks::kTitleSize * 2 / 3);
    engine::GameObject* imageObject = UiObject("HeroImage", object);
    Pin(*imageObject, kTop, Vector2(0, top - 140), Vector2(520, 520));
    auto* image = imageObject->AddComponent<engine::RawImage>();
    image->raycastTarget = false;
    page->rawImage = image;
    engine::Text* offer = Label("Offer", object, hero ? hero->LocalizedName() : std::string(),
                                Vector2(0, top - 690), Vector2(900, 80), Looks::kLabelSize);
    // The picture is not in this group; the page reaches it through rawImage.
    page->additionalObjects = {&title->gameObject(), &offer->gameObject()};
    // The notice lies within the picture's height (300 is between 140 and 660), so the two must
    // not show together.
    engine::Text* gone = Label("NotAvailable", object, "Already bought", Vector2(0, top - 300),
                               Vector2(900, 110), Looks::kLabelSize);
    gone->gameObject().SetActive(false);
    page->enableIfNotAvailableObjects = {&gone->gameObject()};

    engine::Button* back = MakeButton(MainScreens::kBackButton, object, "Back");
    Pin(back->gameObject(), Vector2(0.5f, 0), Vector2(0, Looks::kBottomBarHeight + 10), Vector2(300, 110));
    PaintButton(*back, Looks::kQuietFace);
    // "Back" is no page name of its own: it leads to the page the player came from, here the shop.
    MakePanelButton(*back, "Back");
    return page;
}

}  // namespace Tovarin::Scenes
