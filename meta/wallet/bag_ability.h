#pragma once

#include <functional>
#include <string>

#include "battle/army/team_character.h"
#include "engine/core/event.h"
#include "engine/math/vector3.h"
#include "engine/routines/routine.h"
#include "frameworks/units/ability.h"
#include "frameworks/units/interface_ref.h"
#include "meta/wallet/currency.h"
#include "meta/wallet/currency_type.h"
#include "meta/wallet/i_loot_box_button.h"
#include "shell/audio/i_soft_coin_wallet.h"
#include "shell/save/save_sources.h"

namespace Tovarin {

class IRallyFlag;

// The player's wallet, an ability of the player's team unit: coins, gems, the stock of troop and hero
// boxes, double-coin battle rewards, the current campaign level and the first-purchase flag. It reads the
// main save once when constructed and rewrites it whole after every change; nothing is batched and
// nothing is written at quit. Every grant and charge goes through SoftCoin and HardCoin.
//
// Numbers read from the save are trusted only as far as they make sense: a negative balance, box stock,
// double-coin charge, card count or level reads as 0, a flag position that is not a number as the origin;
// each such repair is logged.
class BagAbility : public UnitFramework::Ability<TeamCharacter>,
                   public IMainDataSource,
                   public virtual ISoftCoinWallet {
  public:
    using CoinCounterHook = std::function<void(CurrencyType type, const std::string& text)>;

    // ---- hooks set by the scene assembly before the wallet is constructed: the canvas and the campaign
    // are built above this layer ----
    // Receives the counter text of one currency (the top bar's softCoinText / hardCoinText).
    CoinCounterHook coinCounters;
    // The campaign's UpdateStages(), run at the end of the frame in which the wallet was constructed.
    std::function<void()> updateStages;

    // Raised when the troop-box stock grows, and when the hero-box stock grows.
    engine::Event<BagAbility*> SimpleBoxAdded;
    engine::Event<BagAbility*> HeroBoxAdded;

    Currency SoftCoin;
    Currency HardCoin;

    // The two box buttons of the home screen.
    UnitFramework::InterfaceRef<ILootBoxButton> simpleBox;
    UnitFramework::InterfaceRef<ILootBoxButton> heroBox;

    // ---- properties; a setter given the stored value does nothing ----
    // The 0-based campaign level.
    int CurrentLevel() const override { return _currentLevel; }
    void SetCurrentLevel(int value);
    // Future battle money rewards that are paid double.
    int DoubleCoin() const override { return _doubleCoin; }
    void SetDoubleCoin(int value);
    bool FirstPurchase() const override { return _firstPurchase; }
    void SetFirstPurchase(bool value);
    // A stock of 0 or less is stored as 0 and hides the button; more shows it with the count. Growth
    // raises SimpleBoxAdded / HeroBoxAdded after the save.
    int SimpleBoxCount() const override { return _simpleBoxCount; }
    void SetSimpleBoxCount(int value);
    int HeroBoxCount() const override { return _heroBoxCount; }
    void SetHeroBoxCount(int value);

    // Writes the main save; the Changed handler of both currencies.
    void Save(Currency* currency);

    // ---- IMainDataSource ----
    int SoftCoinValue() const override { return SoftCoin.Value(); }
    int HardCoinValue() const override { return HardCoin.Value(); }
    // Where the rally flag of this team unit stands; without one, where the save put it.
    engine::Vector3 FlagPosition() const override;

    // ---- ISoftCoinWallet ----
    engine::Event<int>& SoftCoinChanged() override { return softCoinChanged; }

  protected:
    void Construct() override;

  private:
    IRallyFlag* RallyFlag() const;
    void WriteMainSave();
    void ShowBox(const UnitFramework::InterfaceRef<ILootBoxButton>& box, int count);
    // Stores a box stock; true when it changed.
    bool StoreBoxCount(int& stock, int value, const UnitFramework::InterfaceRef<ILootBoxButton>& box);
    void OnSimpleBoxOpened();
    void OnHeroBoxOpened();
    void UpdateSoftCoinText(Currency* currency);
    void UpdateHardCoinText(Currency* currency);
    void RelaySoftCoin(Currency* currency);
    engine::Routine UpdateStagesAtEndOfFrame();

    int _currentLevel = 0;
    int _doubleCoin = 0;
    int _simpleBoxCount = 0;
    int _heroBoxCount = 0;
    bool _firstPurchase = false;
    engine::Vector3 savedFlagPosition;
    engine::Event<int> softCoinChanged;
};

}  // namespace Tovarin
