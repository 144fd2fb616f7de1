#include "engine/ui/ui_frame.h"

#include "engine/time/player.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {
Player* g_installedOn = nullptr;
}

void UIFrame::Install() {
    Player* p = Player::Current();
    if (!p || p == g_installedOn) return;
    g_installedOn = p;
    p->AddHook(FramePhase::AfterLateUpdate, &UIFrame::Run);
    p->AddShutdownHook([] { g_installedOn = nullptr; });
}

void UIFrame::Run() {
    Canvas::ForceUpdateCanvases();
}

}  // namespace engine
