/*
 * Loads the wallet from the main save and afterwards keeps the save, the box buttons, the coin
 * counters and the listeners in step with its values. Construct sets the values first and connects
 * its handlers last, so loading does not write the file. After that, coin changes reach
 * WriteMainSave through the Changed events of the two currencies, while the setters for boxes,
 * level, double coins and first purchase call it directly.
 */
#include "meta/wallet/bag_ability.h"

#include <algorithm>
#include <limits>

#include "battle/abilities/i_rally_flag.h"
#include "meta/cards/cards_manager.h"
#include "shell/save/save_manager.h"
#include "shell/save/saved_number.h"

namespace Tovarin {

void BagAbility::Construct() {
    Ability<TeamCharacter>::Construct();
    std::shared_ptr<SaveManager::MainData> data = SaveManager::LoadMainData();

    const char* file = SaveManager::kMainFile;
    constexpr int kMax = std::numeric_limits<int>::max();
    // SetValue can raise Changed here, but Save is connected only further down. Connected earlier,
    // it would overwrite the save with a half-loaded wallet.
    SoftCoin.SetValue(CheckSavedNumber(file, "softCoin", data->softCoin, 0, kMax));
    HardCoin.SetValue(CheckSavedNumber(file, "hardCoin", data->hardCoin, 0, kMax));

    _simpleBoxCount = CheckSavedNumber(file, "simpleBoxCount", data->simpleBoxCount, 0, kMax);
    _heroBoxCount = CheckSavedNumber(file, "heroBoxCount", data->heroBoxCount, 0, kMax);
    _doubleCoin = CheckSavedNumber(file, "doubleCoin", data->doubleCoin, 0, kMax);
    _firstPurchase = data->firstPurchase;
    // This count is held by the cards manager, not by the wallet, and is skipped when there is no
    // manager.
    if (CardsManager* cards = CardsManager::Instance())
        cards->boughtCardCount = CheckSavedNumber(file, "cardsBoughtCount", data->cardsBoughtCount, 0, kMax);

    ShowBox(simpleBox, _simpleBoxCount);
    ShowBox(heroBox, _heroBoxCount);

    // A position that is not a number would put the flag, and the army following it, nowhere.
    const engine::Vector3 saved = data->flagPosition;
    // Each axis is checked by itself, so one bad coordinate leaves the other two as saved. The
    // result is kept as a member because FlagPosition falls back on it when the team has no flag.
    savedFlagPosition = {CheckSavedFinite(file, "flagPosition.x", saved.x, 0),
                         CheckSavedFinite(file, "flagPosition.y", saved.y, 0),
                         CheckSavedFinite(file, "flagPosition.z", saved.z, 0)};
    if (IRallyFlag* flag = RallyFlag()) flag->SetFlagPosition(savedFlagPosition);

    // The upper end is checked by the level loader, which knows which levels exist.
    _currentLevel = CheckSavedNumber(file, "currentLevel", data->currentLevel, 0, kMax);

    if (ILootBoxButton* box = simpleBox.get()) box->onOpen.Add<&BagAbility::OnSimpleBoxOpened>(this);
    if (ILootBoxButton* box = heroBox.get()) box->onOpen.Add<&BagAbility::OnHeroBoxOpened>(this);

    SoftCoin.Changed.Add<&BagAbility::UpdateSoftCoinText>(this);
    HardCoin.Changed.Add<&BagAbility::UpdateHardCoinText>(this);
    SoftCoin.Changed.Add<&BagAbility::Save>(this);
    HardCoin.Changed.Add<&BagAbility::Save>(this);
    SoftCoin.Changed.Add<&BagAbility::RelaySoftCoin>(this);

    // The balances were set before the text handlers were connected, so the first counter texts
    // have to be sent by hand.
    UpdateSoftCoinText(&SoftCoin);
    UpdateHardCoinText(&HardCoin);

    StartRoutine(UpdateStagesAtEndOfFrame());
}

void BagAbility::SetCurrentLevel(int value) {
    if (value == _currentLevel) return;
    _currentLevel = value;
    WriteMainSave();
}

void BagAbility::SetDoubleCoin(int value) {
    if (value == _doubleCoin) return;
    _doubleCoin = value;
    WriteMainSave();
}

void BagAbility::SetFirstPurchase(bool value) {
    if (value == _firstPurchase) return;
    _firstPurchase = value;
    WriteMainSave();
}

void BagAbility::SetSimpleBoxCount(int value) {
    // Read before the call, because StoreBoxCount overwrites the field through its reference.
    int old = _simpleBoxCount;
    if (!StoreBoxCount(_simpleBoxCount, value, simpleBox)) return;
    // The unclamped value is enough here: the old stock is at least 0, so anything above it was
    // stored unchanged.
    if (value > old) SimpleBoxAdded.Invoke(this);
}

void BagAbility::SetHeroBoxCount(int value) {
    int old = _heroBoxCount;
    if (!StoreBoxCount(_heroBoxCount, value, heroBox)) return;
    if (value > old) HeroBoxAdded.Invoke(this);
}

bool BagAbility::StoreBoxCount(int& stock, int value,
                               const UnitFramework::InterfaceRef<ILootBoxButton>& box) {
    // Compared after clamping: a stock of 0 set to -3 is already what it would become.
    int stored = std::max(0, value);
    if (stored == stock) return false;
    stock = stored;
    ShowBox(box, stored);
    WriteMainSave();
    return true;
}

// The save is written whole, so it does not matter which currency changed.
void BagAbility::Save(Currency*) {
    WriteMainSave();
}

engine::Vector3 BagAbility::FlagPosition() const {
    if (const IRallyFlag* flag = RallyFlag()) return flag->FlagPosition();
    return savedFlagPosition;
}

// Null stands both for a wallet without a team unit and for a team without a flag; both callers
// test for it.
IRallyFlag* BagAbility::RallyFlag() const {
    TeamCharacter* team = Unit();
    return team ? team->GetAbility<IRallyFlag>() : nullptr;
}

void BagAbility::WriteMainSave() {
    SaveManager::SaveMainData(*this);
}

void BagAbility::ShowBox(const UnitFramework::InterfaceRef<ILootBoxButton>& box, int count) {
    ILootBoxButton* button = box.get();
    if (!button) return;
    if (count <= 0)
        button->Hide();
    else
        button->Show(count);
}

void BagAbility::OnSimpleBoxOpened() {
    // Going through the setter also updates the button and the save. With a stock of 0 the request
    // for -1 is clamped to 0 and changes nothing.
    SetSimpleBoxCount(_simpleBoxCount - 1);
}

void BagAbility::OnHeroBoxOpened() {
    SetHeroBoxCount(_heroBoxCount - 1);
}

void BagAbility::UpdateSoftCoinText(Currency* currency) {
    if (coinCounters) coinCounters(CurrencyType::Soft, currency->PostfixString());
}

void BagAbility::UpdateHardCoinText(Currency* currency) {
    if (coinCounters) coinCounters(CurrencyType::Hard, currency->PostfixString());
}

void BagAbility::RelaySoftCoin(Currency* currency) {
    // Listeners of the ISoftCoinWallet event get the new balance as a plain number and need not
    // know Currency.
    softCoinChanged.Invoke(currency->Value());
}

engine::Routine BagAbility::UpdateStagesAtEndOfFrame() {
    co_await engine::WaitForEndOfFrame{};
    if (updateStages) updateStages();
}

}  // namespace Tovarin
