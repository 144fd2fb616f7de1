/*
 * Builds the two loot box buttons on the home page and the panel they share, by creating UI
 * objects, adding components and filling in their fields. The panel is made first because each box
 * stores a pointer to it. The boxes differ in their name and content, and both start hidden. The
 * ad facade is looked up in a separate call, so the panel can be built before the ads are.
 */
#include "scenes/main_loot_boxes.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "meta/lootbox/loot_box.h"
#include "meta/lootbox/loot_box_panel.h"
#include "meta/lootbox/loot_boxes_content.h"
#include "publisher/ads/ads_facade.h"
#include "scenes/main_screens.h"
#include "shell/audio/audio_content.h"
#include "shell/ui/ui_panel.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin::Scenes {

namespace {

LootBox* MakeBox(const char* name, engine::GameObject* home, const LootBoxesContent::Box& content,
                 LootBoxPanel* panel, const AudioContent& audio) {
    engine::Button* button = MakeButton(name, home);
    // Hidden until the wallet shows the stock.
    button->gameObject().SetActive(false);
    // The box lives on the button's own object, so switching that object off hides the button, its
    // texts and the badge together.
    engine::GameObject* object = &button->gameObject();
    auto* box = object->AddComponent<LootBox>();
    content.ApplyTo(*box);
    box->boxButton = button;
    box->buttonImage = object->GetComponent<engine::Image>();
    // Searched before the time and count texts are added under the same object, so neither can be
    // taken for the name. The flag includes inactive objects, as the button was switched off
    // above.
    box->boxNameText = object->GetComponentInChildren<engine::Text>(true);
    box->timeLeftText = MakeText("TimeLeft", object);
    box->boxesCount = MakeText("Count", object);
    engine::GameObject* badge = UiObject("VipBadge", object);
    badge->AddComponent<engine::Image>()->sprite = "Icon_Vip";
    badge->SetActive(false);
    box->vipBadge = badge;
    box->lootBoxPanel = panel;
    box->buySkipClip = audio.FindClip("box_skip");
    return box;
}

LootBoxPanel* MakePanel(MainScreens& screens) {
    UIPanel* page = AddPage(screens, kLootBoxPanelPage);
    // Over the home page, whose box keeps counting down while the panel shows its wait.
    if (UIStateController::State* state = screens.controller->FindState(kLootBoxPanelPage))
        state->isAdditive = true;
    engine::GameObject* object = &page->gameObject();
    auto* panel = object->AddComponent<LootBoxPanel>();
    panel->lootBoxName = MakeText("Title", object);
    panel->lootBoxIcon = UiObject("Icon", object)->AddComponent<engine::Image>();
    panel->timeLeft = MakeText("TimeLeft", object);
    engine::Button* video = MakeButton(kLootBoxVideoButton, object);
    panel->rewardSkipButton = video;
    panel->rewardHourText = video->gameObject().GetComponentInChildren<engine::Text>(true);
    engine::Button* gems = MakeButton(kLootBoxGemsButton, object);
    panel->buySkipButton = gems;
    // Fetched before the price text is added below the same button, so the search cannot return
    // the price.
    panel->openButtonText = gems->gameObject().GetComponentInChildren<engine::Text>(true);
    panel->skipPrice = MakeText("Price", &gems->gameObject());
    engine::Button* back = MakeButton(MainScreens::kBackButton, object, "Back");
    MakePanelButton(*back, "Back");
    panel->closeButton = &back->gameObject();
    return panel;
}

}  // namespace

MainLootBoxes BuildLootBoxes(MainScreens& screens, const LootBoxesContent& content,
                             const AudioContent& audio) {
    MainLootBoxes boxes;
    // Without these three nothing is built and all the returned pointers stay null;
    // ConnectLootBoxAds then does nothing, as it checks the panel.
    if (!screens.root || !screens.controller || !screens.homePage) return boxes;
    boxes.panel = MakePanel(screens);
    engine::GameObject* home = &screens.homePage->gameObject();
    boxes.troopBox = MakeBox(kTroopBoxButton, home, content.troopBox, boxes.panel, audio);
    boxes.heroBox = MakeBox(kHeroBoxButton, home, content.heroBox, boxes.panel, audio);
    return boxes;
}

void ConnectLootBoxAds(const MainLootBoxes& boxes) {
    if (boxes.panel) boxes.panel->adsFacade = engine::FindObjectOfType<AdsFacade>(true);
}

}  // namespace Tovarin::Scenes
