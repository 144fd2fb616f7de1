#pragma once

namespace Tovarin {

// Registers the battle feedback lifecycle types (the crowd dust and the coin tally) and what they perceive:
// the melee attacks, health and the war, with everything below them. Call before the registry is first
// used; repeating it is harmless.
void RegisterBattleFeedbackTypes();

}  // namespace Tovarin
