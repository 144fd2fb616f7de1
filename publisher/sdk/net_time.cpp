/*
 * Runs one endless routine that waits, asks the site for its time and writes the result into the
 * label; since it awaits each reply, requests do not overlap.
 */
#include "publisher/sdk/net_time.h"

namespace Tovarin {

engine::DateTime NetTime::GetNetDateTime(const engine::HttpRequest& reply) {
    engine::DateTime date;
    // The quoted 'GMT' is matched as plain text, so SpecifyKind must mark the result as UTC before
    // ToLocalTime can shift it.
    if (reply.result() == engine::HttpResult::Success &&
        engine::DateTime::TryParseExact(reply.ResponseHeader("Date"), "ddd, dd MMM yyyy HH:mm:ss 'GMT'", date,
                                        engine::DateTimeStyles::RoundtripKind))
        return engine::DateTime::SpecifyKind(date, engine::DateTimeKind::Utc).ToLocalTime();
    return engine::DateTime::Now();
}

void NetTime::Start() {
    StartRoutine(Refresh());
}

engine::Routine NetTime::Refresh() {
    while (true) {
        co_await engine::WaitForSeconds{0.5f};
        std::shared_ptr<engine::HttpRequest> reply = engine::HttpRequest::Get(url, kTimeoutSeconds);
        co_await reply->Wait();
        if (textTime) textTime->set_text(GetNetDateTime(*reply).ToString("yyyy-MM-dd HH:mm:ss"));
    }
}

}  // namespace Tovarin
