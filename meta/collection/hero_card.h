#pragma once

#include <string>

#include "battle/army/squad_info.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "frameworks/lifetime/lifetime_behaviour.h"

namespace Tovarin {

class HeroesManager;

// A card of the heroes tab: the hero's picture (greyed while locked), its level or the locked label, and
// markers for the active hero and for an upgrade that can be made; a click opens the hero panel on it.
class HeroCard : public LifetimeManagement::LifetimeBehaviour {
  public:
    static constexpr const char* kLockedKey = "Locked_Title_Name";
    static constexpr const char* kLevelFormat = "Lvl {0}";

    // ---- editor values ----
    engine::Ref<engine::Image> heroImage;
    engine::Ref<engine::Image> heroRarityImage;
    engine::Ref<engine::Text> heroLevel;
    engine::Ref<engine::GameObject> heroUpgradeAvailableSprite;
    engine::Ref<engine::GameObject> heroActiveSprite;
    engine::Ref<engine::GameObject> heroNewSprite;
    engine::Ref<engine::Button> button;  // found on this object when not set

    // ---- state ----
    SquadInfoPtr heroInfo;
    engine::Ref<HeroesManager> heroesManager;

    void SetHero(SquadInfoPtr hero, bool found);
    // HeroViewPanel::Instance()->OpenHero with this card's hero.
    void Open();
    // "Lvl {0}" with the stored level, or the locked label.
    std::string LevelText() const;

  protected:
    void Construct() override;
    void Destroy() override;

  private:
    void Refresh();
    void Unsubscribe();

    engine::Connection activated, deactivated, upgraded, progress, found, language;
};

}  // namespace Tovarin
