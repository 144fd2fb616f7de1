#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/content_reader.h"

#include "battle/animation/animations_atlas.h"
#include "battle/animation/animator_ability.h"
#include "battle/animation/character_animation.h"
#include "battle/animation/character_animation_type.h"

namespace Tovarin {

// The authored animation assets, from content/animation/animations.json: the animation kinds, each
// model's animations (the list an AnimatorAbility of that model gets, base animation first) and the
// atlas description with its image. The file is checked whole at load; the first fault throws
// engine::ContentError naming the file and the field. Format: battle/animation/README.md.
class AnimationContent {
  public:
    struct Model {
        std::string name;
        AnimatorAbility::AnimatorType animatorType = AnimatorAbility::AnimatorType::TextureSlice;
        std::vector<std::shared_ptr<const CharacterAnimation>> animations;
    };

    // $TOVARIN_CONTENT when set, else the source tree's content folder.
    static std::filesystem::path ContentRoot();
    // <content>/animation/animations.json
    static std::filesystem::path DefaultFile();

    static AnimationContent LoadFile(const std::filesystem::path& file);
    static AnimationContent LoadDefault();
    // `source` names the text in error messages; the atlas image is read from `folder`.
    static AnimationContent Parse(std::string_view text, const std::string& source,
                                  const std::filesystem::path& folder);

    const std::string& source() const { return source_; }
    const std::vector<std::shared_ptr<const CharacterAnimationType>>& types() const { return types_; }
    const std::vector<Model>& models() const { return models_; }
    // Null when the file describes no atlas.
    const std::shared_ptr<AnimationsAtlas>& atlas() const { return atlas_; }

    // Null when there is none.
    std::shared_ptr<const CharacterAnimationType> FindType(std::string_view name) const;
    const Model* FindModel(std::string_view name) const;
    // The same, for code that cannot go on without it: throws engine::ContentError naming the file and
    // "types" or "models".
    std::shared_ptr<const CharacterAnimationType> Type(std::string_view name) const;
    const Model& GetModel(std::string_view name) const;

    // The material unit renderers draw with: the atlas's first one; null without one.
    std::shared_ptr<engine::Material> AtlasMaterial() const;

    // Gives an animator (before it is constructed) the model's animator type and animations.
    void SetUpAnimator(AnimatorAbility& animator, std::string_view model) const;

  private:
    std::string source_;
    std::vector<std::shared_ptr<const CharacterAnimationType>> types_;
    std::vector<Model> models_;
    std::shared_ptr<AnimationsAtlas> atlas_;
};

}  // namespace Tovarin
