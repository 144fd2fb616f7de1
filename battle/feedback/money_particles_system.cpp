/*
 * Turns kills into a running coin tally and short-lived UI images. Lifetime callbacks subscribe to
 * the Killed event of units in enemyGroup and to the war's Started event. A kill passes through
 * OnKilled to SpawnMoney, which records the coin and raises the tally, and ShowMoney writes the
 * number out. OnUpdate then animates the recorded coins frame by frame. The three coin lists run
 * in parallel, so one index must mean the same coin in each, and entries have to be added and
 * removed in all three together.
 */
#include "battle/feedback/money_particles_system.h"

#include <limits>
#include <string>

#include "engine/core/game_object.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/time/time.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "frameworks/time/updatable_extensions.h"

namespace Tovarin {

void MoneyParticlesSystem::OnEnable() {
    TimeManagement::EnableUpdates(this);
}

void MoneyParticlesSystem::OnDisable() {
    TimeManagement::DisableUpdates(this);
}

// ---- what pays ----

void MoneyParticlesSystem::OnInitialized(HealthAbility* health) {
    // The side is checked here and not at the kill: a unit that leaves enemyGroup later keeps
    // paying until OnDisposed.
    if (!health || !enemyGroup) return;
    Character* unit = health->Unit();
    if (!unit || unit->group.get() != enemyGroup.get()) return;
    // A second subscription would pay 20 for one kill instead of 10.
    if (!health->Killed.Contains<&MoneyParticlesSystem::OnKilled>(this))
        health->Killed.Add<&MoneyParticlesSystem::OnKilled>(this);
}

void MoneyParticlesSystem::OnDisposed(HealthAbility* health) {
    // The side may have been changed since; removing a subscription that is not there does nothing.
    if (health) health->Killed.Remove<&MoneyParticlesSystem::OnKilled>(this);
}

void MoneyParticlesSystem::OnKilled(HealthAbility* health, Damage) {
    Character* unit = health ? health->Unit() : nullptr;
    if (unit) SpawnMoney(unit->Position());
}

void MoneyParticlesSystem::OnInitialized(WarManager* war) {
    if (war && !war->Started.Contains<&MoneyParticlesSystem::OnWarStarted>(this))
        war->Started.Add<&MoneyParticlesSystem::OnWarStarted>(this);
}

void MoneyParticlesSystem::OnDisposed(WarManager* war) {
    if (war) war->Started.Remove<&MoneyParticlesSystem::OnWarStarted>(this);
}

void MoneyParticlesSystem::OnWarStarted(WarManager*) {
    // Coins still in the air are left alone; their 10 was added when they spawned, so they cannot
    // change the new tally.
    moneyCount = 0;
    if (engine::Text* text = moneyText.get()) text->set_text("0");
}

// ---- coins ----

void MoneyParticlesSystem::SpawnMoney(engine::Vector3 position) {
    // Without a template no coin is shown, but the kill still counts below.
    if (moneyTemplate) {
        engine::GameObject* coin = moneyTemplate.Instantiate(moneyParent.get());
        coin->transform().set_position(position);
        // First child: drawn below the counters and the coins already floating.
        coin->transform().SetAsFirstSibling();
        moneyTransfroms.emplace_back(engine::RectTransform::Ensure(*coin));
        moneySprites.emplace_back(coin->GetComponent<engine::Image>());
        moneyPositions.push_back(position);
        engine::Destroy(coin, kCoinLifetime);
    }
    // Saturates: the tally never wraps to a negative reward.
    moneyCount = moneyCount > std::numeric_limits<int>::max() - kCoinsPerKill
                     ? std::numeric_limits<int>::max()
                     : moneyCount + kCoinsPerKill;
    ShowMoney();
}

void MoneyParticlesSystem::ShowMoney() {
    engine::Text* text = moneyText.get();
    if (!text) return;
    text->set_text(std::to_string(moneyCount));
    engine::Transform& scaled = text->transform();
    // A kill during the punch restarts it instead of two tweens fighting over the scale.
    engine::Tweens::KillAll(&scaled);
    scaled.set_localScale(engine::Vector3(kTextPunchScale, kTextPunchScale, kTextPunchScale));
    engine::TweenScale(scaled, 1.0f, kTextPunchDuration);
}

// Fills the gap with the last coin, so the cost does not grow with the number of coins, but their
// order is lost: A, B, C with index 0 removed becomes C, B. The lists must not be empty, or size()
// - 1 would wrap round.
void MoneyParticlesSystem::RemoveCoinAt(size_t index) {
    size_t last = moneyTransfroms.size() - 1;
    if (index != last) {
        moneyTransfroms[index] = moneyTransfroms[last];
        moneyPositions[index] = moneyPositions[last];
        moneySprites[index] = moneySprites[last];
    }
    moneyTransfroms.pop_back();
    moneyPositions.pop_back();
    moneySprites.pop_back();
}

void MoneyParticlesSystem::OnUpdate() {
    if (moneyTransfroms.empty()) return;
    float width = 0;
    float height = 0;
    engine::Vector3 scale(1, 1, 1);
    // The rect is in canvas units, and the local scale turns it into screen units: width 960,
    // scale 2 and viewport x 0.5 give 960 before the offset. Without a canvas both sizes stay 0
    // and projected coins gather at canvasMoneyOffset.
    if (engine::Canvas* screen = canvas.get()) {
        engine::Rect rect = screen->rectTransform()->rect();
        width = rect.width;
        height = rect.height;
        scale = screen->transform().localScale();
    }
    float delta = engine::Time::deltaTime();
    engine::Camera* camera = mainCamera.get();
    for (size_t i = 0; i < moneyTransfroms.size();) {
        engine::Image* image = moneySprites[i].get();
        engine::RectTransform* rect = moneyTransfroms[i].get();
        if (!image || !rect) {
            // Swap-back: the coin moved into this entry is looked at next.
            RemoveCoinAt(i);
            continue;
        }
        engine::Color color = image->color();
        // Alpha drops by 1 per second, so an opaque coin has faded out as its kCoinLifetime of 1
        // ends.
        color.a -= delta;
        image->set_color(color);
        moneyPositions[i] += engine::Vector3::up * (kRiseSpeed * delta);
        // Without a camera the coin image stays where it is, while its world point goes on rising
        // and its alpha on falling.
        if (camera) {
            engine::Vector3 viewport = camera->WorldToViewportPoint(moneyPositions[i]);
            rect->transform().set_position(canvasMoneyOffset + engine::Vector3(width * scale.x * viewport.x,
                                                                               height * scale.y * viewport.y,
                                                                               0));
        }
        ++i;
    }
}

}  // namespace Tovarin
