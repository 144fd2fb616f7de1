/*
 * Sends one success and one failure through a plain ContentLoader and checks that each is logged
 * at its own level and that both raise the event.
 */
#include "shell/boot/content_loader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/time/player.h"

namespace Tovarin {
namespace {

TEST(ContentLoader, EveryReportIsLoggedAndRaised) {
    engine::Player player;
    engine::CapturingLogSink sink;
    auto* loader = engine::GameObject::Create("Loader")->AddComponent<ContentLoader>();
    loader->contentName = "Levels";
    int raised = 0;
    loader->onContentLoad.Add([&] { ++raised; });

    loader->OnContetnLoaded(true);
    loader->OnContetnLoaded(false);

    // The failed load counts too, so a listener waiting for a report is not left hanging.
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(sink.Texts(engine::LogLevel::Info), std::vector<std::string>{"'Levels' Loaded successful"});
    EXPECT_EQ(sink.Texts(engine::LogLevel::Warning), std::vector<std::string>{"'Levels' Not Loaded"});
}

}  // namespace
}  // namespace Tovarin
