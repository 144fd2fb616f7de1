#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "meta/arena/arena_user.h"

namespace Tovarin {

class ArenaOnlineManager;

// One ladder or challenger row: position (a picture for the podium, the number otherwise), medal, avatar
// with its frame, nickname, ratings, and on challenger rows the free or the paid challenge button. Any of
// the position parts, the frame, the medal and the buttons may be missing from a row.
class ArenaUserView : public engine::Behaviour {
  public:
    // Podium pictures stand for positions 1 to 3 only.
    static constexpr int kPodiumPositions = 3;

    // ---- editor values ----
    engine::Ref<engine::Image> positionImage;
    engine::Ref<engine::Text> positionText;
    engine::Ref<engine::Image> avatarImage;
    engine::Ref<engine::Image> avatarBorderImage;
    engine::Ref<engine::Text> nicknameText;
    engine::Ref<engine::Text> armyRatingText;
    engine::Ref<engine::Image> medalImage;
    engine::Ref<engine::Text> ratingText;
    std::array<std::string, 3> positionSprites;
    std::array<std::string, 4> avatarBorderSprites;
    std::array<std::string, 3> medalSprites;
    engine::Ref<engine::GameObject> dailyTryChallengeButton;
    engine::Ref<engine::GameObject> paidChallengeButton;

    void SetUser(const ArenaUser& entry);
    const std::optional<ArenaUser>& GetUser() const { return user; }
    // Both challenge buttons: the arena becomes the enemy source, the challenge page closes, and a fight
    // starts when a free try or a gem pays for it; otherwise the gem shortage window opens.
    void OnChallengeButtonClick();

    // Which of the three medals a ladder position earns.
    static int MedalIndex(int position);

  protected:
    void Awake() override;

  private:
    void WireButton(engine::GameObject* object);
    static ArenaOnlineManager* Service();

    std::optional<ArenaUser> user;
    bool wired = false;
};

}  // namespace Tovarin
