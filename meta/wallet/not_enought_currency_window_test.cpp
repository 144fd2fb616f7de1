/*
 * Drives the shortage popup through its buttons with a fake video whose payments the test triggers
 * by hand. A shared world builds the window, its panel, texts and buttons under an inactive
 * holder, then activates it and steps a frame so that the click handlers are attached. The tests
 * compare the bag before and after, check whether the panel is shown, and read the texts. The
 * simpler screen is tested on its own with a small state graph.
 */
#include "meta/wallet/not_enought_currency_window.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/flow/game_state_controller.h"
#include "engine/localization/localization.h"
#include "meta/cards/cards_test_fixture.h"
#include "shell/ui/ui_panel.h"

namespace Tovarin {
namespace {

// A rewarded video that keeps each request; the test decides when and how often it pays.
class FakeVideo : public engine::Behaviour, public IRewardedVideo {
  public:
    void ShowReward(std::string_view position, std::function<void()> reward) override {
        positions.emplace_back(position);
        // Stored, not called: a request alone must pay nothing, and the test can call the same
        // entry twice to imitate a video that reports twice.
        rewards.push_back(std::move(reward));
    }
    std::vector<std::string> positions;
    std::vector<std::function<void()>> rewards;
};

// One window with everything it refers to. The raw pointers refer to components in the world's
// scene, so they are usable only as long as this struct lives.
struct ShortageWorld {
    ShortageWorld() {
        engine::GameObject* holder = engine::GameObject::Create("NotEnoughtCurrencyWindow");
        // Inactive while it is wired: Start attaches the handlers to the buttons it finds, so it
        // must not run before they are assigned.
        holder->SetActive(false);
        window = holder->AddComponent<NotEnoughtCurrencyWindow>();
        engine::GameObject* panelObject = engine::GameObject::Create("Panel", holder);
        // The panel starts hidden, so Shown is false until Open has really opened it.
        panelObject->SetActive(false);
        window->panel = panelObject->AddComponent<UIPanel>();
        window->titleText = engine::GameObject::Create("Title", panelObject)->AddComponent<engine::Text>();
        window->descriptionText =
            engine::GameObject::Create("Description", panelObject)->AddComponent<engine::Text>();
        window->buybuttonText =
            engine::GameObject::Create("Caption", panelObject)->AddComponent<engine::Text>();
        window->titleKey = "NotEnoughtCurrency_Title_Name";
        window->descriptionKey = "NotEnoughtCurrency_Description_Name";
        window->buybuttonKey = "NotEnoughtCurrency_Button_Name";
        window->buyButton = engine::GameObject::Create("Video", panelObject)->AddComponent<engine::Button>();
        window->closeButton =
            engine::GameObject::Create("Close", panelObject)->AddComponent<engine::Button>();
        // Has its own object outside the holder, so closing the panel does not touch it.
        video = engine::GameObject::Create("Video")->AddComponent<FakeVideo>();
        window->rewardedVideo = video;
        holder->SetActive(true);
        world.game.Step();
    }
    bool Shown() const { return window->panel->gameObject().activeSelf(); }

    cards_test::CardsWorld world;
    NotEnoughtCurrencyWindow* window = nullptr;
    FakeVideo* video = nullptr;
};

TEST(NotEnoughtCurrencyWindow, AVideoPaysTheShortageOnceAndCloses) {
    struct Case {
        CurrencyType currency;
        int coins, gems;
    };
    // AdsReward stands for the currencies other than Soft: the window treats them all as gems and
    // pays 200.
    for (const Case& c : {Case{CurrencyType::Soft, 10000, 0}, Case{CurrencyType::Hard, 0, 200},
                          Case{CurrencyType::AdsReward, 0, 200}}) {
        SCOPED_TRACE(static_cast<int>(c.currency));
        ShortageWorld w;
        // Amounts are compared with what the world's bag held at the start, so the test does not
        // rely on an empty bag.
        const int coinsBefore = w.world.bag->SoftCoin.Value();
        const int gemsBefore = w.world.bag->HardCoin.Value();
        w.window->Open(c.currency, 250, false);
        EXPECT_TRUE(w.Shown());
        // The shortage of 250 is recorded but does not set the reward, which is 10000 or 200
        // below.
        EXPECT_EQ(w.window->currencyValue, 250);
        w.world.game.Step();
        w.window->buyButton->onClick.Invoke();
        ASSERT_EQ(w.video->rewards.size(), 1u);
        EXPECT_EQ(w.video->positions.front(), "1");
        // Nothing before the video pays.
        EXPECT_EQ(w.world.bag->SoftCoin.Value(), coinsBefore);
        w.video->rewards.front()();
        // The second call imitates a video reporting the same success again; the totals below
        // allow for one payment only.
        w.video->rewards.front()();
        EXPECT_EQ(w.world.bag->SoftCoin.Value(), coinsBefore + c.coins);
        EXPECT_EQ(w.world.bag->HardCoin.Value(), gemsBefore + c.gems);
        EXPECT_FALSE(w.Shown());
    }
}

TEST(NotEnoughtCurrencyWindow, AVideoThatNeverPaysLeavesTheWindowOpen) {
    ShortageWorld w;
    const int coinsBefore = w.world.bag->SoftCoin.Value();
    w.window->Open(CurrencyType::Soft, 100, true);
    w.world.game.Step();
    w.window->buyButton->onClick.Invoke();
    // Several frames pass without a callback: neither time nor the request itself may pay or close
    // the window.
    w.world.game.Step(4);
    EXPECT_TRUE(w.Shown());
    EXPECT_EQ(w.world.bag->SoftCoin.Value(), coinsBefore);
    EXPECT_TRUE(w.window->delay);
}

TEST(NotEnoughtCurrencyWindow, NothingOpensDuringABattle) {
    ShortageWorld w;
    auto* states = engine::GameObject::Create("GameStateController")->AddComponent<GameStateController>();
    states->currentState = GameState::Battle;
    w.window->Open(CurrencyType::Soft, 100, false);
    EXPECT_FALSE(w.Shown());
    // Still the initial 0 and not 100: the refusal comes before the request is stored.
    EXPECT_EQ(w.window->currencyValue, 0);
    // Only Battle blocks the window; the same call in BattleSetup goes through.
    states->currentState = GameState::BattleSetup;
    w.window->Open(CurrencyType::Soft, 100, false);
    EXPECT_TRUE(w.Shown());
}

TEST(NotEnoughtCurrencyWindow, TextsNameTheMissingCurrency) {
    ShortageWorld w;
    engine::Localization& texts = engine::Localization::Instance();
    const std::vector<std::pair<CurrencyType, const char*>> cases = {
        {CurrencyType::Soft, "Shop_Title_CoinsList_Name"}, {CurrencyType::Hard, "Shop_Title_GemsList_Name"}};
    // The same window is opened twice in a row, so the second pass also shows that the gem name
    // replaces the coin name in the texts.
    for (const auto& [currency, key] : cases) {
        SCOPED_TRACE(key);
        w.window->Open(currency, 10, false);
        const std::string name = texts.GetText(key);
        EXPECT_EQ(w.window->name, name);
        for (engine::Text* text :
             {w.window->titleText.get(), w.window->descriptionText.get(), w.window->buybuttonText.get()})
            EXPECT_NE(text->text().find(name), std::string::npos) << text->text();
    }
}

TEST(NotEnoughtCurrencyWindow, WithoutAVideoTheButtonDoesNothing) {
    ShortageWorld w;
    // Removed after the handlers were attached, so the clicks do reach ShowVideo and stop there.
    w.window->rewardedVideo = nullptr;
    const int coinsBefore = w.world.bag->SoftCoin.Value();
    w.window->Open(CurrencyType::Soft, 100, false);
    w.world.game.Step();
    w.window->buyButton->onClick.Invoke();
    // Clicked again because the first click takes the path that logs and the second the one that
    // stays silent; neither may pay or close.
    w.window->buyButton->onClick.Invoke();
    EXPECT_TRUE(w.Shown());
    EXPECT_EQ(w.world.bag->SoftCoin.Value(), coinsBefore);
}

TEST(FastBuyCurrencyWindow, NamesTheCurrencyAndFiresItsTrigger) {
    cards_test::CardsWorld world;
    // A two-page graph in which the trigger leads to FastBuyPage from any state, so reaching that
    // page proves that the trigger was fired.
    world.pages->SetGraph(std::make_shared<engine::StateGraph>(engine::StateGraph::Parse(R"({
      "name": "Pages", "defaultState": "HomePage", "triggers": ["FastBuyCurrency"],
      "states": [ { "name": "HomePage" }, { "name": "FastBuyPage" } ],
      "anyStateTransitions": [ { "trigger": "FastBuyCurrency", "to": "FastBuyPage" } ]
    })",
                                                                                         "pages")));
    // Lets the graph enter its default page before the window fires the trigger.
    world.game.Step();
    auto* window = engine::GameObject::Create("FastBuy")->AddComponent<FastBuyCurrencyWindow>();
    window->title = engine::GameObject::Create("Title")->AddComponent<engine::Text>();
    window->titleKey = "NotEnoughtCurrency_Title_Name";
    window->Open(CurrencyType::Hard);
    // The page is read after a further step, which gives the state graph a frame to act on the
    // trigger.
    world.game.Step();
    EXPECT_NE(
        window->title->text().find(engine::Localization::Instance().GetText("Shop_Title_GemsList_Name")),
        std::string::npos);
    EXPECT_EQ(world.pages->GetCurrentStateName(), "FastBuyPage");
}

}  // namespace
}  // namespace Tovarin
