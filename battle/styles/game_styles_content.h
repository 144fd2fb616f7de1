#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/styles/game_style.h"
#include "engine/core/template.h"
#include "engine/json/content_reader.h"

namespace Tovarin {

class AnimationContent;
class ArmyContent;

// The authored styles, from content/styles/styles.json: per style, the army style of each side (a model
// of content/animation for each troop or hero type). Checked whole at load; the first fault throws
// engine::ContentError naming the file and the field. Format: battle/styles/README.md.
class GameStylesContent {
  public:
    // <content>/styles/styles.json
    static std::filesystem::path DefaultFile();
    static GameStylesContent LoadFile(const std::filesystem::path& file, const AnimationContent& animations,
                                      const ArmyContent& army);
    static GameStylesContent LoadDefault(const AnimationContent& animations, const ArmyContent& army);
    static GameStylesContent Parse(std::string_view text, const std::string& source,
                                   const AnimationContent& animations, const ArmyContent& army);

    // A model object: a renderer (and a clip player for clip models) with the model's AnimatorAbility.
    static engine::Template MakeModelTemplate(const AnimationContent& animations, const std::string& model);

    // In file order; the first is the start style.
    const std::vector<GameStylePtr>& styles() const { return styles_; }
    // Null when there is none.
    GameStylePtr FindStyle(std::string_view name) const;
    // Points each style that names a scenery object at the scene's object of that name (null when the
    // scene has none).
    void BindLocations(const std::function<engine::GameObject*(const std::string&)>& find);

  private:
    std::vector<GameStylePtr> styles_;
};

}  // namespace Tovarin
