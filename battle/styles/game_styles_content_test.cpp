/*
 * Runs the styles loader on the game's own content and on hand-made JSON, checking what it accepts
 * and how it words each refusal. The good-file tests load animations, then the army, then the
 * styles, because each later load takes the earlier results as arguments. The fault tests pass
 * broken text through one helper that turns the thrown error into a string, so the whole message,
 * file and field path included, can be compared.
 */
#include "battle/styles/game_styles_content.h"

#include <gtest/gtest.h>

#include <string>

#include "battle/animation/animation_content.h"
#include "battle/army/army_content.h"
#include "engine/storage/persistent_files.h"

namespace Tovarin {
namespace {

// The two contents that every style parse is checked against.
struct Loaded {
    // Must stay declared above the army: members are initialised in declaration order, and the
    // army's loader takes this object.
    AnimationContent animations = AnimationContent::LoadDefault();
    ArmyContent army = ArmyContent::LoadDefault(animations);
};

// Gives the text of the ContentError, or "no error" when parsing succeeds, so a fault that slips
// through shows up as a plain mismatch. An exception of another type is not caught and fails the
// test by itself.
std::string ErrorOf(const std::string& text, const Loaded& loaded) {
    try {
        GameStylesContent::Parse(text, "styles.json", loaded.animations, loaded.army);
    } catch (const engine::ContentError& e) {
        return e.what();
    }
    return "no error";
}

TEST(GameStylesContent, TheGamesStylesGiveEveryTypeAModelOnEverySide) {
    Loaded loaded;
    GameStylesContent content = GameStylesContent::LoadDefault(loaded.animations, loaded.army);
    // Asserted, not just expected, because styles()[1] is read further down.
    ASSERT_GE(content.styles().size(), 2u);
    for (const GameStylePtr& style : content.styles()) {
        for (const ArmyStylePtr& side :
             {style->playerArmyStyle, style->botArmyStyle, style->neutralArmyStyle}) {
            ASSERT_TRUE(side);
            for (const auto* list : {&loaded.army.troops(), &loaded.army.heroes()}) {
                for (const ArmyContent::UnitType& type : *list) {
                    SCOPED_TRACE(style->name() + " " + side->name() + " " + type.info->name());
                    engine::Template model = side->FindTemplate(type.info.get());
                    ASSERT_TRUE(model);
                    // A style's template carries the name of its animation model, which is why the
                    // name alone leads back to the model.
                    EXPECT_NE(loaded.animations.FindModel(model.name()), nullptr);
                }
            }
        }
    }
    EXPECT_EQ(content.FindStyle(content.styles()[1]->name()), content.styles()[1]);
    EXPECT_EQ(content.FindStyle("Nowhere"), nullptr);
}

TEST(GameStylesContent, OneTemplatePerModelSoStylesShareItsPool) {
    Loaded loaded;
    GameStylesContent content = GameStylesContent::LoadDefault(loaded.animations, loaded.army);
    const GameStyle& first = *content.styles()[0];
    const SquadInfo* swordsman = loaded.army.FindType("Swordsman")->info.get();
    // Both sides of the first style use the same model for this type, so equal templates here mean
    // one shared template was handed out, not two built alike.
    EXPECT_EQ(first.playerArmyStyle->FindTemplate(swordsman), first.botArmyStyle->FindTemplate(swordsman));
    EXPECT_EQ(first.playerArmyStyle->setup[0].name, "Swordsman: Swordsman");
}

TEST(GameStylesContent, ABrokenCopyOfTheFileFailsNamingTheField) {
    Loaded loaded;
    std::string text = *engine::File::ReadAllText(GameStylesContent::DefaultFile().string());
    std::string broken = text;
    // The search stops at the first match, which lies in the first entry of the first style's
    // player army; that is where the expected path styles[0].playerArmyStyle.setup[0] comes from.
    std::string first = R"("model": "Swordsman")";
    broken.replace(broken.find(first), first.size(), R"("model": "Dragon")");
    EXPECT_EQ(ErrorOf(broken, loaded),
              "styles.json: styles[0].playerArmyStyle.setup[0].model: unknown model \"Dragon\"");
}

TEST(GameStylesContent, FaultsNameTheFileAndTheField) {
    Loaded loaded;
    // A valid army for the bot and neutral sides, so that the player's army is the one place a
    // fault can come from.
    const std::string army = R"({"name": "A", "setup": [{"unitType": "Swordsman", "model": "Swordsman"}]})";
    auto style = [&](const std::string& player) {
        return R"({"styles": [{"name": "S", "playerArmyStyle": )" + player + R"(, "botArmyStyle": )" + army +
               R"(, "neutralArmyStyle": )" + army + "}]}";
    };
    struct Case {
        std::string text;
        std::string error;
    };
    // One fault per row, except the style that has just a name: it lacks all three armies, and the
    // error names playerArmyStyle, the first one checked. In the duplicate row the second Archer
    // is blamed, hence setup[1].
    const Case cases[] = {
        {"{", "styles.json: not valid JSON"},
        {R"({"styles": []})", "styles.json: styles: must not be empty"},
        {R"({"styles": [{"name": "S"}]})", "styles.json: styles[0].playerArmyStyle: missing"},
        {style(R"({"name": "A", "setup": [{"unitType": "Dragon", "model": "Swordsman"}]})"),
         "styles.json: styles[0].playerArmyStyle.setup[0].unitType: unknown troop or hero type \"Dragon\""},
        {style(R"({"name": "A", "setup": [{"unitType": "Archer", "model": "Marksman"},)"
               R"( {"unitType": "Archer", "model": "Flyer"}]})"),
         "styles.json: styles[0].playerArmyStyle.setup[1].unitType: duplicate type \"Archer\""},
        {style(R"({"name": "A", "setup": [], "colour": 1})"),
         "styles.json: styles[0].playerArmyStyle.colour: unknown field"},
        {style(R"({"name": "", "setup": []})"),
         "styles.json: styles[0].playerArmyStyle.name: must not be empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Compares only as many characters as the expected text has, which leaves room for details
        // after it, such as a parser's own words after "not valid JSON".
        EXPECT_EQ(ErrorOf(c.text, loaded).substr(0, c.error.size()), c.error);
    }
}

}  // namespace
}  // namespace Tovarin
