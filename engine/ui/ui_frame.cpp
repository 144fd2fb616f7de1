#include "engine/ui/ui_frame.h"

#include "engine/time/player.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {
// The pass, hooked into a Player once.
struct UIFramePass {
    explicit UIFramePass(Player& player) { player.AddHook(FramePhase::AfterLateUpdate, &UIFrame::Run); }
};
}  // namespace

void UIFrame::Install() {
    if (Player* p = Player::Current()) p->Service<UIFramePass>();
}

void UIFrame::Run() {
    Canvas::ForceUpdateCanvases();
}

}  // namespace engine
