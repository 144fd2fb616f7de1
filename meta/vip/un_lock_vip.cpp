/*
 * Offers rewarded videos that count towards opening the VIP road, shows the stored count and hides
 * itself once five are reached. A click leads to GetReward, and the video's callback to OnReward,
 * which reads the count anew and refreshes the registered cells; nothing here writes the count.
 */
#include "meta/vip/un_lock_vip.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/storage/settings_store.h"

namespace Tovarin {

std::string UnLockVip::UnlockText(int count) {
    return " 观看" + std::to_string(count) + "/5次即可广告解锁进阶之路";
}

int UnLockVip::VideoCount() {
    return engine::SettingsStore::Current().GetInt(kVipNumKey, 0);
}

void UnLockVip::Awake() {
    if (engine::Button* target = button.get())
        target->onClick.Add(
            [self = engine::Ref<UnLockVip>(this)] {
                if (UnLockVip* unlock = self.get()) unlock->GetReward();
            },
            this);
}

void UnLockVip::Start() {
    ShowText();
    if (VideoCount() >= kVideosNeeded) gameObject().SetActive(false);
}

void UnLockVip::OnEnable() {
    engine::Log::Info(kShownLog);
    ResetPanel();
}

void UnLockVip::OnDestroy() {
    viewList.clear();
}

void UnLockVip::ResetPanel() {
    ShowText();
    RefreshCells();
}

void UnLockVip::GetReward() {
    IRewardedVideo* video = rewardedVideo.get();
    if (!video) return;
    video->ShowReward("", [self = engine::Ref<UnLockVip>(this)] {
        if (UnLockVip* unlock = self.get()) unlock->OnReward();
    });
}

void UnLockVip::OnReward() {
    ShowText();
    // At a count of 4 the text reads 4/5 and the object stays; at 5 it is hidden, and the cells
    // are refreshed in both cases.
    if (VideoCount() >= kVideosNeeded) gameObject().SetActive(false);
    RefreshCells();
}

void UnLockVip::ShowText() {
    if (engine::Text* text = desTest.get()) text->set_text(UnlockText(VideoCount()));
}

void UnLockVip::RefreshCells() {
    for (const auto& cell : viewList)
        if (IVipRoadCell* target = cell.get()) target->Refresh();
}

}  // namespace Tovarin
