#pragma once

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/net/http_client.h"
#include "engine/routines/routine.h"
#include "engine/text/date_time.h"
#include "engine/ui/text.h"

namespace Tovarin {

// A clock label that shows the time a web site reports in its "Date" header, every half second, and the
// device's local clock when the site does not answer.
class NetTime final : public engine::Behaviour {
  public:
    static constexpr double kTimeoutSeconds = 3.0;

    engine::Ref<engine::Text> textTime;
    // The site asked (a setting).
    std::string url;

    // The local time of the reply's "Date" header; the device's local clock when the request failed or
    // the header is missing or unreadable.
    static engine::DateTime GetNetDateTime(const engine::HttpRequest& reply);

  protected:
    void Start() override;

  private:
    engine::Routine Refresh();
};

}  // namespace Tovarin
