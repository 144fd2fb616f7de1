#include "scenes/main_ad_placeholder.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/android/java_proxy.h"
#include "engine/android/stand_in_sdk.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "meta/wallet/bag_ability.h"
#include "meta/wallet/not_enought_currency_window.h"
#include "scenes/main_pointer.h"
#include "scenes/main_publisher.h"
#include "scenes/testing/main_game.h"
#include "shell/ui/ui_panel.h"

namespace Tovarin::Scenes {
namespace {

using engine::android::StandInSdk;

// The placeholder object exists from the build on and is switched active or inactive, so this
// works because Find passes over inactive objects.
bool PlaceholderShown() {
    return engine::GameObject::Find(kAdPlaceholderName) != nullptr;
}

// The coin shortage's video button asks for the stand-in's video; the placeholder covers the pages from
// the request until the answer is due (the usual wait for a video that never answers).
TEST(MainAdPlaceholder, ItCoversThePagesWhileTheStandInPlaysTheShortageVideo) {
    // A reward and a missing answer both keep the placeholder up for kAnswerDelay, but the missing
    // answer pays 0. A failure scripted at 1 second takes it down after that second.
    struct Case {
        StandInSdk::Answer answer;
        float shownSeconds;
        int paid;
    } cases[] = {
        {{StandInSdk::AnswerKind::Reward, StandInSdk::kAnswerDelay},
         StandInSdk::kAnswerDelay,
         NotEnoughtCurrencyWindow::kSoftReward},
        {{StandInSdk::AnswerKind::Never}, StandInSdk::kAnswerDelay, 0},
        {{StandInSdk::AnswerKind::Fail, 1.0f}, 1.0f, 0},
    };
    for (const Case& c : cases) {
        MainGame game;
        auto sdk = std::dynamic_pointer_cast<StandInSdk>(engine::android::JavaProxy::Current());
        ASSERT_NE(sdk, nullptr);
        OpenSetupPage(game);
        EXPECT_FALSE(PlaceholderShown());
        BagAbility* wallet = MainGame::Wallet();
        ASSERT_NE(wallet, nullptr);
        // Starting from zero makes the final balance equal to the payout alone.
        wallet->SoftCoin.SetValue(0);
        NotEnoughtCurrencyWindow* window = NotEnoughtCurrencyWindow::Instance();
        ASSERT_NE(window, nullptr);
        window->Open(CurrencyType::Soft, 100, false);
        game.Step();
        sdk->Script(c.answer);
        window->buyButton->Click();
        ASSERT_EQ(sdk->CallCount(StandInSdk::kRewardMethod), 1);
        game.Step();
        ASSERT_TRUE(PlaceholderShown());
        engine::GameObject* placeholder = engine::GameObject::Find(kAdPlaceholderName);
        auto* canvas = placeholder->GetComponent<engine::Canvas>();
        ASSERT_NE(canvas, nullptr);
        // A nested canvas that sorts with another one is skipped; its order says nothing about
        // what covers what.
        for (engine::Canvas* other : engine::Canvas::All())
            if (other != canvas && other->sortingCanvas() == other)
                EXPECT_GT(canvas->sortingOrder(), other->sortingOrder()) << other->gameObject().name();

        // With N frames until the answer, one is already stepped, so the checks fall at frame N -
        // 2 (still shown, unpaid) and N + 3 (hidden, paid). The margin absorbs the rounding of the
        // division.
        const int shownFrames = static_cast<int>(c.shownSeconds / MainGame::kFrame);
        game.Step(shownFrames - 3);
        EXPECT_TRUE(PlaceholderShown());
        EXPECT_EQ(wallet->SoftCoin.Value(), 0);
        game.Step(5);
        EXPECT_FALSE(PlaceholderShown());
        EXPECT_EQ(wallet->SoftCoin.Value(), c.paid);
        game.Step(60);
        EXPECT_FALSE(PlaceholderShown());
    }
}

bool ShortageShown() {
    NotEnoughtCurrencyWindow* window = NotEnoughtCurrencyWindow::Instance();
    return window && window->panel && window->panel->gameObject().activeInHierarchy();
}

// Goes through the screen position because a direct Click() would reach the button even under the
// placeholder.
void TapClose(MainGame& game) {
    engine::Button* close = NotEnoughtCurrencyWindow::Instance()->closeButton.get();
    PointerGesture tap =
        PointerGesture::Tap(ScreenPointOf(*close->gameObject().GetComponent<engine::RectTransform>()));
    while (tap.Feed()) game.Step();
}

// While the video plays the pages take no taps: the popup's close button below the placeholder does
// nothing until the video is over.
TEST(MainAdPlaceholder, ItCatchesTheTapsMeantForThePagesBelow) {
    MainGame game;
    auto sdk = std::dynamic_pointer_cast<StandInSdk>(engine::android::JavaProxy::Current());
    ASSERT_NE(sdk, nullptr);
    OpenSetupPage(game);
    NotEnoughtCurrencyWindow* window = NotEnoughtCurrencyWindow::Instance();
    window->Open(CurrencyType::Soft, 100, false);
    game.Step(2);
    // Proves that the close button takes taps at all; otherwise the blocked tap below would prove
    // nothing.
    TapClose(game);
    ASSERT_FALSE(ShortageShown()) << "the close button does not take taps";
    window->Open(CurrencyType::Soft, 100, false);
    game.Step(2);
    sdk->Script({StandInSdk::AnswerKind::Never});
    window->buyButton->Click();
    game.Step();
    ASSERT_TRUE(PlaceholderShown());
    TapClose(game);
    EXPECT_TRUE(ShortageShown());
    // The frames stepped since the click come on top of this count, so it ends past the video's
    // time.
    game.Step(static_cast<int>(StandInSdk::kAnswerDelay / MainGame::kFrame));
    ASSERT_FALSE(PlaceholderShown());
    TapClose(game);
    EXPECT_FALSE(ShortageShown());
}

// Without an SDK the request shows the no-ad toast, and no placeholder.
TEST(MainAdPlaceholder, WithoutTheStandInNothingIsShown) {
    // The game is not started by the constructor here, so the SDK setting is in place before
    // Start() runs.
    MainGame game(false);
    game.settings.SetString(kPublisherSdkSetting, "none");
    game.Start();
    OpenSetupPage(game);
    NotEnoughtCurrencyWindow* window = NotEnoughtCurrencyWindow::Instance();
    ASSERT_NE(window, nullptr);
    window->Open(CurrencyType::Soft, 100, false);
    game.Step();
    window->buyButton->Click();
    for (int frame = 0; frame < 150; ++frame) {
        game.Step();
        ASSERT_FALSE(PlaceholderShown()) << frame;
    }
}

}  // namespace
}  // namespace Tovarin::Scenes
