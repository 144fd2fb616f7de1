/*
 * Builds the rating prompt as a state of the screen controller, together with the home-page button
 * that leads to it. Each answer button calls one method of the page, and the panel's Closed event
 * takes the screens back. The home page and the controller must already exist.
 */
#include "scenes/main_rate_us.h"

#include <functional>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "meta/rateus/rate_us_button.h"
#include "meta/rateus/rate_us_page.h"
#include "scenes/main_screens.h"
#include "shell/ui/ui_panel.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin::Scenes {

void BuildRateUs(MainScreens& screens) {
    engine::GameObject* object = UiObject(kRateUsPage, screens.root);
    object->SetActive(false);
    auto* panel = object->AddComponent<UIPanel>();
    screens.controller->AddState(kRateUsPage, {engine::Ref<UIPanel>(panel)});
    auto* page = object->AddComponent<RateUsPage>();
    MakeText("Question", object, "Do you enjoy the game?");

    // The page closes its panel itself; when the player came through the menu, the screens go back home.
    const engine::Ref<RateUsPage> target(page);
    const std::pair<const char*, void (RateUsPage::*)()> answers[] = {
        {kRateUsLaterButton, &RateUsPage::OnClickCloseWindow},
        {kRateUsBadButton, &RateUsPage::OnClickRateBad},
        {kRateUsGoodButton, &RateUsPage::OnClickRateGood},
    };
    // Matched to the answers by position, so both arrays have to be changed together.
    const char* captions[] = {"Later", "Not really", "Rate 5 stars"};
    for (size_t i = 0; i < std::size(answers); ++i) {
        engine::Button* button = MakeButton(answers[i].first, object, captions[i]);
        MakePanelButton(*button, "", [target, answer = answers[i].second] {
            // The page is held by a Ref, so a click after its destruction does nothing.
            if (RateUsPage* rateUs = target.get()) (rateUs->*answer)();
        });
    }
    panel->Closed.Add(
        [controller = engine::Ref<UIStateController>(screens.controller)](UIPanel*) {
            UIStateController* screens = controller.get();
            UIStateController::State* state = screens ? screens->CurrentState() : nullptr;
            // A prompt that opened over another page is not the current state; triggering "Back"
            // then would leave a page the player never left.
            if (state && state->name == kRateUsPage) screens->SetTrigger("Back");
        },
        panel);

    engine::Button* open = MakeButton(kRateUsButton, &screens.homePage->gameObject(), "Rate us");
    auto* menuButton = open->gameObject().AddComponent<RateUsButton>();
    menuButton->button = open;
    MakePanelButton(*open, kRateUsPage);
}

}  // namespace Tovarin::Scenes
