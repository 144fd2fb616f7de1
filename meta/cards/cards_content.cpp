/*
 * Turns the card JSON into checked values and copies them into the two managers. LoadDefault goes
 * through LoadFile to Parse, which walks the root keys in a fixed order and hands each card and
 * rarity to a helper; each field carries its path, so an error can name the exact spot. Hero names
 * stay plain strings after Parse, because they can only be matched once the caller supplies the
 * hero types; the CardsManager overload of ApplyTo does that matching.
 */
#include "meta/cards/cards_content.h"

#include "engine/json/content_reader.h"
#include "meta/cards/cards_manager.h"

namespace Tovarin {

namespace {

using Json = nlohmann::json;
using Reader = engine::ContentReader;

// Rarities of the army content run from 0 to 3.
constexpr int kMaxRarities = 4;

// Reads one card strictly: an unlisted key or a missing member is an error. The caller's field,
// such as cards[0], prefixes the member names, giving paths like cards[0].price.
Card ReadCard(const Reader& r, const Json& value, const std::string& field, bool charged) {
    const Json& entry = r.Object(value, field);
    r.OnlyKeys(entry, field, {"type", "level", "price", "rareChance"});
    Card card;
    const std::string typeField = Reader::Join(field, "type");
    const std::string type = r.Name(r.Member(entry, typeField, "type"), typeField);
    if (type == "Troops")
        card.type = CardType::Troops;
    else if (type == "Hero")
        card.type = CardType::Hero;
    else
        r.Fail(typeField, "must be \"Troops\" or \"Hero\"");
    const std::string levelField = Reader::Join(field, "level");
    card.level = r.Integer(r.Member(entry, levelField, "level"), levelField, 0, Squad::kMaxLevel);
    const std::string priceField = Reader::Join(field, "price");
    // Zero passes here because a box card may cost nothing; the charged check then rejects it for
    // a listed card. A price of -1 therefore gets the range message and 0 the "bought" one.
    card.price = r.Integer(r.Member(entry, priceField, "price"), priceField, 0, 2147483647);
    // The ladder's cards are bought; only a box's card comes free.
    if (charged && card.price < 1) r.Fail(priceField, "must be at least 1: the card is bought");
    const std::string chanceField = Reader::Join(field, "rareChance");
    const Json& chances = r.Array(r.Member(entry, chanceField, "rareChance"), chanceField);
    if (chances.empty() || chances.size() > kMaxRarities)
        r.Fail(chanceField, "must have 1 to " + std::to_string(kMaxRarities) + " entries");
    // A new Card already holds three zeros. Without the clear, chances 100 and 20 would end up as
    // 0, 0, 0, 100, 20 and shift every rarity index.
    card.rareChance.clear();
    for (size_t i = 0; i < chances.size(); ++i)
        card.rareChance.push_back(r.Integer(chances[i], Reader::Index(chanceField, i), 0, 100));
    return card;
}

RareInfoManager::Rare ReadRare(const Reader& r, const Json& value, const std::string& field) {
    const Json& entry = r.Object(value, field);
    r.OnlyKeys(entry, field, {"name", "color", "cardBack"});
    RareInfoManager::Rare rare;
    const std::string nameField = Reader::Join(field, "name");
    rare.name = r.Name(r.Member(entry, nameField, "name"), nameField);
    const std::string colorField = Reader::Join(field, "color");
    const Json& color = r.Array(r.Member(entry, colorField, "color"), colorField);
    // The count is checked before the loop below, which reads exactly four elements by index.
    if (color.size() != 4) r.Fail(colorField, "must be 4 numbers (red, green, blue, alpha)");
    float parts[4];
    for (size_t c = 0; c < 4; ++c) {
        const std::string partField = Reader::Index(colorField, c);
        parts[c] = r.Number(color[c], partField);
        if (parts[c] < 0.0f || parts[c] > 1.0f) r.Fail(partField, "must be from 0 to 1");
    }
    rare.color = engine::Color(parts[0], parts[1], parts[2], parts[3]);
    const std::string backField = Reader::Join(field, "cardBack");
    rare.cardBack = r.Name(r.Member(entry, backField, "cardBack"), backField);
    return rare;
}

}  // namespace

std::filesystem::path CardsContent::DefaultFile() {
    return engine::ContentRoot() / "cards" / kFile;
}

CardsContent CardsContent::LoadFile(const std::filesystem::path& file) {
    return Parse(Reader::ReadFile(file), file.string());
}

CardsContent CardsContent::LoadDefault() {
    return LoadFile(DefaultFile());
}

CardsContent CardsContent::Parse(std::string_view text, const std::string& source) {
    Reader r(source);
    const Json root = r.ParseDocument(text);
    r.Object(root, "(root)");
    r.OnlyKeys(root, "", {"cards", "simpleBoxCard", "heroBoxCard", "upgradeOnlyHeroes", "rares"});
    CardsContent content;
    // Kept because ResolveUpgradeOnlyHeroes runs later with its own Reader and must name the same
    // source in its errors.
    content.source = source;

    const Json& cards = r.Array(r.Member(root, "cards", "cards"), "cards");
    if (cards.empty()) r.Fail("cards", "must have at least one card");
    for (size_t i = 0; i < cards.size(); ++i)
        content.cards.push_back(ReadCard(r, cards[i], Reader::Index("cards", i), true));
    content.simpleBoxCard =
        ReadCard(r, r.Member(root, "simpleBoxCard", "simpleBoxCard"), "simpleBoxCard", false);
    content.heroBoxCard = ReadCard(r, r.Member(root, "heroBoxCard", "heroBoxCard"), "heroBoxCard", false);
    // ReadCard accepts either type for any card, so the box kinds are pinned here. A hero box
    // authored as "Troops" reads without error and fails only at this check.
    if (content.heroBoxCard.type != CardType::Hero) r.Fail("heroBoxCard.type", "must be \"Hero\"");
    if (content.simpleBoxCard.type != CardType::Troops) r.Fail("simpleBoxCard.type", "must be \"Troops\"");

    const Json& heroes =
        r.Array(r.Member(root, "upgradeOnlyHeroes", "upgradeOnlyHeroes"), "upgradeOnlyHeroes");
    for (size_t i = 0; i < heroes.size(); ++i)
        content.upgradeOnlyHeroes.push_back(r.Name(heroes[i], Reader::Index("upgradeOnlyHeroes", i)));

    const Json& rares = r.Array(r.Member(root, "rares", "rares"), "rares");
    if (rares.empty()) r.Fail("rares", "must have at least one rarity");
    // File order is kept, since an entry's position is its rarity: the first one is rarity 0.
    for (size_t i = 0; i < rares.size(); ++i)
        content.rares.push_back(ReadRare(r, rares[i], Reader::Index("rares", i)));
    return content;
}

// Matches by exact name and returns one type per listed name, in the authored order; an empty list
// gives an empty result. If several hero types share a name, the last one wins. The entries of
// heroInfos are dereferenced unchecked, so none may be null.
std::vector<SquadInfoPtr> CardsContent::ResolveUpgradeOnlyHeroes(
    const std::vector<SquadInfoPtr>& heroInfos) const {
    Reader r(source);
    std::vector<SquadInfoPtr> resolved;
    for (size_t i = 0; i < upgradeOnlyHeroes.size(); ++i) {
        SquadInfoPtr match;
        for (const SquadInfoPtr& hero : heroInfos)
            if (hero->name() == upgradeOnlyHeroes[i]) match = hero;
        if (!match)
            r.Fail(Reader::Index("upgradeOnlyHeroes", i),
                   "no hero type " + Reader::Quote(upgradeOnlyHeroes[i]));
        resolved.push_back(match);
    }
    return resolved;
}

void CardsContent::ApplyTo(CardsManager& manager, const std::vector<SquadInfoPtr>& heroInfos) const {
    manager.cards = cards;
    manager.simpleBoxCard = simpleBoxCard;
    manager.heroBoxCard = heroBoxCard;
    manager.upgradeOnlyHeroes = ResolveUpgradeOnlyHeroes(heroInfos);
}

void CardsContent::ApplyTo(RareInfoManager& manager) const {
    manager.rares = rares;
}

}  // namespace Tovarin
