#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/android/java_proxy.h"

namespace engine::android {

// The publisher SDK on the desktop and in tests: it records every call and answers each rewarded-video
// request ("showRewardAd") after kAnswerDelay seconds of real (unscaled) frame time with an "onReward"
// message to `target`.`method`. Tests script the answers of the next requests.
class StandInSdk final : public IJavaProxy {
  public:
    static constexpr float kAnswerDelay = 3.0f;
    static constexpr const char* kRewardMethod = "showRewardAd";

    enum class AnswerKind {
        Reward,  // one "onReward"
        Fail,    // one "onAdFailed"
        Never,   // no answer at all
        Twice,   // "onReward" twice, in one go
    };
    struct Answer {
        AnswerKind kind = AnswerKind::Reward;
        // Real seconds after the request; 0 posts the answer inside the call itself.
        float delay = kAnswerDelay;
    };
    struct Call {
        std::string method;
        std::vector<std::string> args;
    };

    std::string target = "XanqoSDKManager";
    std::string method = "AndroidCallEngine";

    void CallStatic(std::string_view method, const std::vector<std::string>& args) override;

    // The answer to the next unanswered rewarded request (queued in order); unscripted ones get the default.
    void Script(Answer answer) { script_.push_back(answer); }

    const std::vector<Call>& calls() const { return calls_; }
    int CallCount(std::string_view method) const;
    size_t pendingAnswers() const { return pending_.size(); }

    // True while an accepted rewarded video plays: from its request until its answer is due. A video
    // that never answers plays for kAnswerDelay and then ends unanswered, as a player closing it would.
    bool playing() const;

    // Posts the answers that are due; called once per frame.
    void Update();

    // The message text an answer carries.
    static std::string MessageText(std::string_view function, std::string_view position);

    // "stand-in" installs a new stand-in as the running Player's proxy (answering from its frames) and
    // returns it; "none" removes the proxy and returns null. Anything else is logged and taken as
    // "stand-in".
    static std::shared_ptr<StandInSdk> Install(std::string_view choice);

  private:
    struct Pending {
        double due;
        AnswerKind kind;
        std::string position;
    };
    void Post(AnswerKind kind, const std::string& position) const;

    std::vector<Call> calls_;
    std::deque<Answer> script_;
    std::vector<Pending> pending_;
    double playingUntil_ = -1;
};

}  // namespace engine::android
