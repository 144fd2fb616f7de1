/*
 * Records every proxy call and turns rewarded-video requests into JSON messages for the Mailbox,
 * either at once or when their delay in unscaled time has passed. CallStatic picks the answer and
 * queues it with its due time; the per-frame hook added by Install runs Update, which posts what
 * is due. A receiver hears nothing until the Mailbox's next drain.
 */
#include "engine/android/stand_in_sdk.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/android/mailbox.h"
#include "engine/core/log.h"
#include "engine/time/player.h"
#include "engine/time/time.h"

namespace engine::android {

void StandInSdk::CallStatic(std::string_view called, const std::vector<std::string>& args) {
    calls_.push_back(Call{std::string(called), args});
    if (called != kRewardMethod) return;
    Answer answer;
    // Scripted answers are used up one per request; with none left, the default Answer gives one
    // reward after kAnswerDelay.
    if (!script_.empty()) {
        answer = script_.front();
        script_.pop_front();
    }
    const double now = Time::unscaledTime();
    if (answer.kind == AnswerKind::Never) {
        playingUntil_ = std::max(playingUntil_, now + kAnswerDelay);
        return;
    }
    std::string position = args.empty() ? "" : args.front();
    if (answer.delay <= 0) {
        Post(answer.kind, position);
        return;
    }
    // The max keeps overlapping requests from cutting each other short: with a video ending at 10
    // s, a request at 2 s with delay 3 leaves the end at 10, not 5.
    playingUntil_ = std::max(playingUntil_, now + answer.delay);
    pending_.push_back(Pending{now + answer.delay, answer.kind, std::move(position)});
}

bool StandInSdk::playing() const {
    return Time::unscaledTime() < playingUntil_;
}

int StandInSdk::CallCount(std::string_view called) const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(),
                                          [called](const Call& call) { return call.method == called; }));
}

void StandInSdk::Update() {
    double now = Time::unscaledTime();
    std::vector<Pending> due;
    // Due answers leave the queue first and are posted afterwards, in request order, even if a
    // later request fell due earlier within the same frame.
    std::erase_if(pending_, [&](const Pending& pending) {
        if (pending.due > now) return false;
        due.push_back(pending);
        return true;
    });
    for (const Pending& pending : due) Post(pending.kind, pending.position);
}

std::string StandInSdk::MessageText(std::string_view function, std::string_view position) {
    nlohmann::json json = {
        {"function", function}, {"message", ""}, {"position", position}, {"callbackObj", 2}};
    return json.dump();
}

void StandInSdk::Post(AnswerKind kind, const std::string& position) const {
    Mailbox* mailbox = Mailbox::Current();
    // Without a mailbox the answer is lost: nothing keeps it for another try.
    if (!mailbox) return;
    std::string text = MessageText(kind == AnswerKind::Fail ? "onAdFailed" : "onReward", position);
    mailbox->Post(InboundMessage{target, method, text});
    if (kind == AnswerKind::Twice) mailbox->Post(InboundMessage{target, method, text});
}

std::shared_ptr<StandInSdk> StandInSdk::Install(std::string_view choice) {
    Player* player = Player::Current();
    if (!player) return nullptr;
    if (choice == "none") {
        JavaProxy::Set(nullptr);
        return nullptr;
    }
    if (choice != "stand-in")
        Log::Warning("Publisher SDK: unknown choice '" + std::string(choice) + "'; the stand-in answers");
    auto sdk = std::make_shared<StandInSdk>();
    JavaProxy::Set(sdk);
    // The frame drives the stand-in only while it lives; the Player may outlast it and it the Player.
    std::weak_ptr<StandInSdk> weak = sdk;
    player->AddHook(FramePhase::AfterLateUpdate, [weak] {
        if (auto live = weak.lock()) live->Update();
    });
    return sdk;
}

}  // namespace engine::android
