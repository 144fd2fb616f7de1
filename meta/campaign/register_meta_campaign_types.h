#pragma once

namespace Tovarin {

// Registers the campaign's lifecycle types (LevelsManager, MatchRewardsManager) and what they build on.
// Call at boot, before the registry is first used; repeating it is harmless.
void RegisterMetaCampaignTypes();

}  // namespace Tovarin
