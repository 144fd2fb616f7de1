/*
 * Builds a shop page in memory and drives it the way a player would, through button clicks and
 * frame steps. PageWorld wires an inactive shop object, a test fills the bundle lists, and Open
 * activates the object and steps the game so that tiles appear. Clicks then lead to purchases,
 * which the tests read back from the bundle's bought count, the coin balance and tile visibility.
 * Video rewards pass through RecordingVideo, which holds each callback until PayAll, so a test can
 * look at the state between the request and the payment.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "meta/cards/cards_test_fixture.h"
#include "meta/shop/bundle_info_ui.h"
#include "meta/shop/bundles_manager.h"
#include "meta/shop/product_info_ui.h"
#include "meta/shop/register_shop_page_types.h"
#include "meta/shop/shop_manager.h"
#include "shell/ads/i_rewarded_video.h"

namespace Tovarin::shop_page_test {
namespace {

using cards_test::CardsWorld;

// Keeps each video request with its reward.
class RecordingVideo : public engine::Behaviour, public IRewardedVideo {
  public:
    void ShowReward(std::string_view position, std::function<void()> reward) override {
        // The position is copied into a string because a string_view does not own its characters
        // and may outlive them.
        positions.push_back(std::string(position));
        pending.push_back(std::move(reward));
    }
    void PayAll() {
        std::vector<std::function<void()>> due;
        // The queue moves to a local vector before the callbacks run. A reward that asks for
        // another video then appends to the emptied `pending` without disturbing this loop, and
        // each stored reward is paid once.
        due.swap(pending);
        for (auto& pay : due) pay();
    }
    std::vector<std::string> positions;
    std::vector<std::function<void()>> pending;
};

ShopProduct Product(ShopProduct::Type type, int count) {
    ShopProduct product;
    product.type = type;
    product.productCount = count;
    return product;
}

// Builds a bundle whose products are 100 soft coins apiece, so three products grant 300. A
// `maxBuyCount` of 0 means no limit, because `haveMaxCount` is set only for a positive value.
BundleInfoPtr Bundle(const std::string& name, CurrencyType currency, float price, int products,
                     int maxBuyCount = 0) {
    auto bundle = std::make_shared<BundleInfo>();
    bundle->name = name;
    bundle->currency = currency;
    bundle->price = price;
    for (int i = 0; i < products; ++i) bundle->products.push_back(Product(ShopProduct::Type::SoftCoin, 100));
    bundle->haveMaxCount = maxBuyCount > 0;
    bundle->maxBuyCount = maxBuyCount;
    return bundle;
}

// Builder for the "Entry" template. It creates the button, price and count as children of the
// entry and hands the component references to them; other references the component may have keep
// their defaults.
void BuildEntry(engine::GameObject& object) {
    auto* entry = object.AddComponent<ProductInfoUI>();
    entry->buyButton = engine::GameObject::Create("Buy", &object)->AddComponent<engine::Button>();
    entry->productPriceText = engine::GameObject::Create("Price", &object)->AddComponent<engine::Text>();
    entry->count = engine::GameObject::Create("Count", &object)->AddComponent<engine::Text>();
}

// Builder shared by both tile templates of PageWorld. The products group is a bare object, and the
// Image sits on the tile itself rather than on a child.
void BuildTile(engine::GameObject& object) {
    object.AddComponent<engine::Image>();
    auto* tile = object.AddComponent<BundleInfoUI>();
    tile->buyButton = engine::GameObject::Create("Buy", &object)->AddComponent<engine::Button>();
    tile->bundlePriceText = engine::GameObject::Create("Price", &object)->AddComponent<engine::Text>();
    tile->productsGroup = engine::GameObject::Create("Products", &object);
}

// Listed first among PageWorld's bases. Bases are constructed in declaration order, so the types
// are registered before CardsWorld is built and before PageWorld's own constructor adds
// components.
struct PageTypes {
    PageTypes() { RegisterShopPageTypes(); }
};

// A shop page with a content group holding a coin row; the sections are set by each test before Start.
struct PageWorld : PageTypes, CardsWorld {
    PageWorld() {
        object = engine::GameObject::Create("Shop");
        // Deactivated before any component is added, so that the shop starts in Open, once the
        // test has filled its lists.
        object->SetActive(false);
        shop = object->AddComponent<ShopManager>();
        object->AddComponent<BundlesManager>();
        video = object->AddComponent<RecordingVideo>();
        shop->rewardedVideo = video;
        engine::GameObject* page = engine::GameObject::Create("Page");
        engine::GameObject* content = engine::GameObject::Create("Content", page);
        shop->contentGroup = engine::RectTransform::Ensure(*content);
        shop->bundleTitle = &engine::GameObject::Create("BundlesTitle", content)->transform();
        softRow = engine::GameObject::Create("CoinsRow", content);
        shop->softContainer = engine::RectTransform::Ensure(*softRow);
        shop->productInfoTemplate = engine::Template("Entry", BuildEntry);
        shop->bundleInfoTemplate = engine::Template("Tile", BuildTile);
        shop->bundleInfoTemplateIcon = engine::Template("CoinTile", BuildTile);
    }
    // Starts the shop; its tiles come one frame later.
    void Open() {
        object->SetActive(true);
        game.Step(3);
    }
    // Gives the first live tile whose current bundle has this name, or null. Dead references and
    // tiles without a bundle are skipped, so callers check the result before using it.
    BundleInfoUI* Tile(const std::string& name) const {
        for (const engine::Ref<BundleInfoUI>& tile : shop->allBundlesUI)
            if (tile && tile->currentBundle && tile->currentBundle->name == name) return tile.get();
        return nullptr;
    }

    engine::GameObject* object = nullptr;
    ShopManager* shop = nullptr;
    RecordingVideo* video = nullptr;
    engine::GameObject* softRow = nullptr;
};

// Of five coin packs the first three are placed by hand; the fourth and fifth are generated at 3 and 4.
TEST(ShopPageTest, OnlyCoinPacksPastTheThirdAreGeneratedAtTheirListPosition) {
    PageWorld world;
    for (int i = 0; i < 5; ++i)
        world.shop->softCoins.push_back(Bundle("Coins" + std::to_string(i), CurrencyType::Hard, 10, 1));
    // These children take positions 0 to 2 of the row, one for each of the first three packs, so
    // the generated tiles can only follow at 3 and 4.
    for (int i = 0; i < 3; ++i) engine::GameObject::Create("Placed" + std::to_string(i), world.softRow);
    world.Open();
    // Three placed objects and two generated tiles make five. This is an ASSERT because the
    // lookups of children 3 and 4 below depend on it.
    ASSERT_EQ(world.softRow->childCount(), 5u);
    EXPECT_EQ(world.softRow->GetChild(3)->GetComponent<BundleInfoUI>()->currentBundle->name, "Coins3");
    EXPECT_EQ(world.softRow->GetChild(4)->GetComponent<BundleInfoUI>()->currentBundle->name, "Coins4");
    // The placed objects carry no BundleInfoUI, so only the two generated tiles count here.
    EXPECT_EQ(world.shop->allBundlesUI.size(), 2u);
}

// A coin-priced starter pack is paid by its video: one tap asks for one video, which buys it once, and
// its limit of one then hides the tile (and keeps it hidden for a page built after a restart).
TEST(ShopPageTest, OneStarterPackTapIsOneVideoAndOnePurchase) {
    PageWorld world;
    BundleInfoPtr starter = Bundle(BundleInfoUI::kStarterPack, CurrencyType::Soft, 0, 3, 1);
    world.shop->bundles = {starter};
    world.Open();
    BundleInfoUI* tile = world.Tile(BundleInfoUI::kStarterPack);
    ASSERT_NE(tile, nullptr);
    ASSERT_EQ(tile->productInfoUIs.size(), 3u);
    // Read after the page has opened, so the later comparison covers the purchase alone.
    const int coins = world.bag->SoftCoin.Value();
    // The tap goes to the first product entry, not to the tile's own button, yet the whole bundle
    // of three products is bought.
    tile->productInfoUIs[0]->buyButton->onClick.Invoke();
    // Comparing the whole vector checks the position and also that there was exactly one request.
    EXPECT_EQ(world.video->positions, std::vector<std::string>{"1"});
    EXPECT_EQ(starter->BoughtCount(), 0) << "nothing is bought before the video pays";
    world.video->PayAll();
    world.game.Step();
    EXPECT_EQ(starter->BoughtCount(), 1);
    // Three products of 100 coins add 300, and the price of 0 takes nothing away.
    EXPECT_EQ(world.bag->SoftCoin.Value(), coins + 300);
    EXPECT_FALSE(tile->gameObject().activeSelf());

    // The stored counter hides a tile set up later for the same bundle.
    engine::GameObject* again = world.shop->bundleInfoTemplate.Instantiate();
    auto* fresh = again->GetComponent<BundleInfoUI>();
    // This is a new BundleInfo with the same values, not the bought object, so the count cannot
    // come from anything held in `starter`.
    fresh->Setup(Bundle(BundleInfoUI::kStarterPack, CurrencyType::Soft, 0, 3, 1), false);
    EXPECT_FALSE(again->activeSelf());
}

// The tile's index decides how it pays: 0 after a video, 1, 2 and 11 at once, anything else not at all.
TEST(ShopPageTest, TheTileIndexDecidesHowItPays) {
    struct Case {
        int index;
        int videos;
        int bought;
    };
    // Each case gets its own world. The expected count of 1 relies on the pack starting at zero
    // bought every time, and no video request carries over from the case before.
    for (const Case& c : {Case{0, 1, 1}, Case{1, 0, 1}, Case{2, 0, 1}, Case{11, 0, 1}, Case{5, 0, 0}}) {
        SCOPED_TRACE(c.index);
        PageWorld world;
        BundleInfoPtr bundle = Bundle("Pack", CurrencyType::Soft, 50, 2);
        world.shop->bundles = {bundle};
        // 100 coins cover the price of 50, so a missing purchase cannot be put down to an empty
        // purse.
        world.bag->SoftCoin.SetValue(100);
        world.Open();
        BundleInfoUI* tile = world.Tile("Pack");
        ASSERT_NE(tile, nullptr);
        // Set after Open and before the click, overriding whatever index the page gave the tile.
        tile->index = c.index;
        tile->buyButton->onClick.Invoke();
        EXPECT_EQ(static_cast<int>(world.video->positions.size()), c.videos);
        // Does nothing when no video was requested, so the same steps serve the cases that pay at
        // once and the one that does not pay.
        world.video->PayAll();
        world.game.Step();
        EXPECT_EQ(bundle->BoughtCount(), c.bought);
    }
}

// The tooltip lists each rarity of the bundle's troop cards as a coloured heading with its troop types.
TEST(ShopPageTest, TheTooltipListsEachRarityWithItsTroopTypes) {
    PageWorld world;
    BundleInfo bundle;
    bundle.name = "Troops";
    ShopProduct cards = Product(ShopProduct::Type::TroopCard, 2);
    // Rarities 1 to 2 are both included, which is why two headings are expected below. The coin
    // product placed ahead of the cards must not add a third.
    cards.rare = 1;
    cards.maxRare = 2;
    bundle.products = {Product(ShopProduct::Type::SoftCoin, 100), cards};
    const std::string text = ShopManager::BundleInfoText(bundle);
    size_t headings = 0;
    // The search resumes one character past the last match, so each heading is counted once, and
    // it ends when find returns npos.
    for (size_t at = text.find("\t<color=#"); at != std::string::npos; at = text.find("\t<color=#", at + 1))
        ++headings;
    EXPECT_EQ(headings, 2u) << text;
    // The first colon followed by a line break must sit right before the first line break of the
    // text. With no line break at all the check fails, since npos differs from npos - 1.
    EXPECT_EQ(text.find(":\n"), text.find('\n') - 1) << "the heading line ends with a colon";

    BundleInfo coins;
    coins.products = {Product(ShopProduct::Type::SoftCoin, 100)};
    EXPECT_EQ(ShopManager::BundleInfoText(coins).find("<color="), std::string::npos);
}

}  // namespace
}  // namespace Tovarin::shop_page_test
