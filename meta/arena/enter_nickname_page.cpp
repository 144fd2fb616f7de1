/*
 * Runs the nickname form: it fills the field when shown, keeps OK in step with the text and hands
 * the accepted name to ArenaOnlineManager. An accepted press is left in okButtonPressed.
 */
#include "meta/arena/enter_nickname_page.h"

#include <optional>

#include "frameworks/lifetime/lifetime.h"
#include "meta/arena/arena_online_manager.h"

namespace Tovarin {

void EnterNicknamePage::Initialize() {
    LifetimeManagement::LifetimeBehaviour::Initialize();
    // Handlers are added once even if Initialize runs again.
    if (wired) return;
    wired = true;
    engine::Ref<EnterNicknamePage> self(this);
    if (engine::InputField* input = inputField.get())
        input->onValueChanged.Add(
            [self](const std::string&) {
                if (EnterNicknamePage* page = self.get()) page->OnTextChanged();
            },
            this);
    if (engine::Button* ok = okButton.get())
        ok->onClick.Add(
            [self] {
                if (EnterNicknamePage* page = self.get()) page->OnEnterText();
            },
            this);
}

void EnterNicknamePage::OnEnable() {
    ArenaOnlineManager* service = LifetimeManagement::Lifetime::GetCached<ArenaOnlineManager>();
    if (engine::InputField* input = inputField.get(); input && service)
        if (std::optional<ArenaUser> player = service->GetPlayerUser()) input->set_text(player->nickname);
    // Called directly because the field may stay unfilled, without a service or a record, and OK
    // must still match its text.
    OnTextChanged();
}

void EnterNicknamePage::OnTextChanged() {
    engine::InputField* input = inputField.get();
    if (engine::Button* ok = okButton.get()) ok->set_interactable(input && !input->text().empty());
}

void EnterNicknamePage::OnEnterText() {
    // Recomputes OK's state from the present text, so the check below also refuses an empty name.
    OnTextChanged();
    engine::Button* ok = okButton.get();
    engine::InputField* input = inputField.get();
    if (!ok || !input || !ok->interactable()) return;
    ArenaOnlineManager* service = LifetimeManagement::Lifetime::GetCached<ArenaOnlineManager>();
    if (!service) return;
    service->SetNickname(input->text());
    // Set last, so a press without a service is not reported.
    okButtonPressed = true;
}

}  // namespace Tovarin
