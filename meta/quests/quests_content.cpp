/*
 * Reads the authored daily quests into checked records and turns those records into object
 * templates. Parse walks the JSON in two passes: the first checks each quest and keeps its
 * locker's name aside, the second turns those names into indices, so a quest may be locked by one
 * listed after it. MakeTemplates then resolves the army names of kill quests and captures each
 * record in a builder that adds the DailyQuest and its condition objects. Both report a fault
 * through a Reader carrying the source name, so errors share one form.
 */
#include "meta/quests/quests_content.h"

#include <algorithm>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/json/content_reader.h"
#include "meta/quests/daily_quest_conditions.h"
#include "meta/quests/daily_quests_manager.h"

namespace Tovarin {

namespace {

using Reader = engine::ContentReader;
using Json = Reader::Json;
constexpr int kIntMax = std::numeric_limits<int>::max();

// The comparison is exact, including case. A name listed in kConditions also needs its own branch
// in the MakeTemplates builder: without one it would pass this check and yield a quest with no
// condition component.
bool IsCondition(const std::string& name) {
    return std::any_of(std::begin(QuestsContent::kConditions), std::end(QuestsContent::kConditions),
                       [&](const char* known) { return name == known; });
}

// The condition sits on a new child object of the quest, not on the quest's own object. The
// component is returned so that the builder can fill in its fields.
template <class C>
C* AddCondition(engine::GameObject& quest, const std::string& name) {
    return engine::GameObject::Create(name, &quest)->AddComponent<C>();
}

}  // namespace

std::filesystem::path QuestsContent::DefaultFile() {
    return engine::ContentRoot() / "quests" / kFile;
}

QuestsContent QuestsContent::LoadDefault() {
    std::filesystem::path file = DefaultFile();
    // The full path serves as the source, so an error in the default file tells where that file
    // lies.
    return Parse(Reader::ReadFile(file), file.string());
}

QuestsContent QuestsContent::Parse(std::string_view text, const std::string& source) {
    Reader r(source);
    const Json root = r.ParseDocument(text);
    r.Object(root, "(root)");
    // Keys outside the list are refused, so a misspelt optional key such as "lockedby" is reported
    // instead of being ignored.
    r.OnlyKeys(root, "", {"questsPerDay", "quests"});
    QuestsContent content;
    content.questsPerDay = r.Integer(r.Member(root, "questsPerDay", "questsPerDay"), "questsPerDay", 1, 100);
    const Json& quests = r.Array(r.Member(root, "quests", "quests"), "quests");
    std::vector<std::string> lockers;
    for (size_t i = 0; i < quests.size(); ++i) {
        const std::string field = Reader::Index("quests", static_cast<int>(i));
        const Json& value = r.Object(quests[i], field);
        r.OnlyKeys(value, field,
                   {"name", "description", "neededProgress", "moneyReward", "condition", "side", "squad",
                    "lockedBy"});
        Quest quest;
        quest.name =
            r.Name(r.Member(value, Reader::Join(field, "name"), "name"), Reader::Join(field, "name"));
        // Names must be unique because lockers are looked up by name. The later of two equal
        // quests is the one reported.
        for (const Quest& earlier : content.quests)
            if (earlier.name == quest.name)
                r.Fail(Reader::Join(field, "name"), "repeats the quest " + quest.name);
        if (value.contains("description"))
            quest.description = r.Name(value["description"], Reader::Join(field, "description"));
        quest.neededProgress =
            r.Integer(r.Member(value, Reader::Join(field, "neededProgress"), "neededProgress"),
                      Reader::Join(field, "neededProgress"), 1, kIntMax);
        quest.moneyReward = r.Integer(r.Member(value, Reader::Join(field, "moneyReward"), "moneyReward"),
                                      Reader::Join(field, "moneyReward"), 0, kIntMax);
        const std::string conditionField = Reader::Join(field, "condition");
        quest.condition = r.Name(r.Member(value, conditionField, "condition"), conditionField);
        if (!IsCondition(quest.condition))
            r.Fail(conditionField, "names no quest condition: " + quest.condition);
        // For a kill quest both keys must be present. For the other conditions their mere presence
        // is an error, since nothing would read them.
        const bool kills = quest.condition == "SlayArmyDailyQuest";
        for (const char* key : {"side", "squad"}) {
            const std::string keyField = Reader::Join(field, key);
            if (!kills) {
                if (value.contains(key)) r.Fail(keyField, "is only for SlayArmyDailyQuest");
                continue;
            }
            std::string name = r.Name(r.Member(value, keyField, key), keyField);
            (std::string(key) == "side" ? quest.side : quest.squad) = std::move(name);
        }
        // One entry is pushed per quest, empty when there is no locker, so lockers[i] belongs to
        // content.quests[i]. The name can't be resolved yet because the quest it refers to may not
        // have been read.
        lockers.push_back(
            value.contains("lockedBy") ? r.Name(value["lockedBy"], Reader::Join(field, "lockedBy")) : "");
        content.quests.push_back(std::move(quest));
    }
    // Example: with quests A, B and C, where C is locked by A, lockers is {"", "", "A"}; the first
    // two are skipped and quests[2].lockedBy becomes 0. Skipped quests keep -1.
    for (size_t i = 0; i < content.quests.size(); ++i) {
        if (lockers[i].empty()) continue;
        const std::string field = Reader::Join(Reader::Index("quests", static_cast<int>(i)), "lockedBy");
        auto found = std::find_if(content.quests.begin(), content.quests.end(),
                                  [&](const Quest& quest) { return quest.name == lockers[i]; });
        if (found == content.quests.end()) r.Fail(field, "names no quest: " + lockers[i]);
        // A quest waiting for its own completion could not be offered, so a self-reference is
        // refused.
        if (found - content.quests.begin() == static_cast<long>(i)) r.Fail(field, "names the quest itself");
        content.quests[i].lockedBy = static_cast<int>(found - content.quests.begin());
    }
    return content;
}

std::vector<engine::Template> QuestsContent::MakeTemplates(const Army& army,
                                                           const std::string& source) const {
    Reader r(source);
    std::vector<engine::Template> templates;
    for (size_t i = 0; i < quests.size(); ++i) {
        const Quest& quest = quests[i];
        const std::string field = Reader::Index("quests", static_cast<int>(i));
        CharactersGroupPtr side;
        std::shared_ptr<const SquadInfo> squad;
        // The names are resolved here, before the builder is made, so an unknown side or troop
        // type fails while the templates are created and not when a quest is built. An unset
        // lookup function counts as an unknown name.
        if (quest.condition == "SlayArmyDailyQuest") {
            side = army.side ? army.side(quest.side) : nullptr;
            if (!side) r.Fail(Reader::Join(field, "side"), "names no side of the army: " + quest.side);
            squad = army.squad ? army.squad(quest.squad) : nullptr;
            if (!squad) r.Fail(Reader::Join(field, "squad"), "names no troop type: " + quest.squad);
        }
        // Everything is captured by value: the builder keeps its own quest record and holds on to
        // the side and squad, so it does not depend on this QuestsContent or on the army lookups
        // staying alive.
        templates.emplace_back(quest.name, [quest, side, squad](engine::GameObject& object) {
            auto* unit = object.AddComponent<DailyQuest>();
            unit->description = quest.description;
            unit->neededProgress = quest.neededProgress;
            unit->moneyReward = quest.moneyReward;
            if (quest.condition == "CompleteLevelQuest")
                AddCondition<CompleteLevelQuest>(object, quest.condition);
            if (quest.condition == "UpgradeArmyQuest")
                AddCondition<UpgradeArmyQuest>(object, quest.condition);
            if (quest.condition == "OpenChestsRewardQuest")
                AddCondition<OpenChestsRewardQuest>(object, quest.condition);
            if (quest.condition == "EarnChestRewardQuest")
                AddCondition<EarnChestRewardQuest>(object, quest.condition);
            if (quest.condition == "SlayArmyDailyQuest") {
                auto* kills = AddCondition<SlayArmyDailyQuest>(object, quest.condition);
                kills->enemyCharacters = side;
                kills->squad = squad;
            }
            // The locker is a child object beside the condition's. It stores an index into the
            // quest list, which is why reordering the quests would change what it refers to.
            if (quest.lockedBy >= 0)
                AddCondition<PreviousDailyQuestLocker>(object, "PreviousDailyQuestLocker")->locker =
                    quest.lockedBy;
        });
    }
    return templates;
}

}  // namespace Tovarin
