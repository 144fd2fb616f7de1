#pragma once

namespace Tovarin {
class AnimationContent;
}

namespace Tovarin::Scenes {

// "AnimationAtlasLoader": loads the content's vertex-animation atlas once per game and hands it to the
// materials the unit renderers draw with (the unit and style model templates carry the atlas's first
// material). A content without an atlas leaves the materials as they are.
void BuildAnimation(const AnimationContent& animations);

}  // namespace Tovarin::Scenes
