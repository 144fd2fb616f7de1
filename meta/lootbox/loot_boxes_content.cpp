/*
 * Reads the settings of the troop and hero boxes from JSON, checks them and copies them onto
 * LootBox buttons. LoadDefault hands the file's text to Parse, which runs ReadBox once per box and
 * then compares the two names; ApplyTo later writes one result into a button.
 */
#include "meta/lootbox/loot_boxes_content.h"

#include "engine/json/content_reader.h"
#include "meta/lootbox/loot_box.h"

namespace Tovarin {

namespace {

using Reader = engine::ContentReader;
using Json = Reader::Json;

// The shortest and the first refused delay, in either form.
constexpr double kShortestHours = 1;
constexpr double kLongestHours = 24;

// The lower end is included, the upper is not: 1:00:00 and 23:59:59 pass, 0:59:59 and 24:00:00 do
// not. The box's countdown format has no day part to show a longer wait.
bool DelayFits(engine::TimeSpan delay) {
    return delay.TotalHours() >= kShortestHours && delay.TotalHours() < kLongestHours;
}

// The card type comes from the caller and is not a key of the file. Field paths such as
// "troopBox.openDelay" are built along the way so that a failure names the exact place.
LootBoxesContent::Box ReadBox(const Reader& r, const Json& root, const char* key, CardType cardType) {
    const std::string field = key;
    const Json& value = r.Object(r.Member(root, field, key), field);
    r.OnlyKeys(value, field,
               {"boxName", "openDelay", "vipOpenDelayModifier", "icon", "available", "waiting"});
    LootBoxesContent::Box box;
    box.cardType = cardType;
    box.boxName =
        r.Name(r.Member(value, Reader::Join(field, "boxName"), "boxName"), Reader::Join(field, "boxName"));

    const std::string delayField = Reader::Join(field, "openDelay");
    const Json& delay = r.Array(r.Member(value, delayField, "openDelay"), delayField);
    if (delay.size() != 3) r.Fail(delayField, "must hold hours, minutes and seconds");
    box.hours = r.Integer(delay[0], Reader::Index(delayField, 0), 0, 23);
    box.minutes = r.Integer(delay[1], Reader::Index(delayField, 1), 0, 59);
    box.seconds = r.Integer(delay[2], Reader::Index(delayField, 2), 0, 59);
    // The ranges above still let 0:59:59 through, so the sum is checked as well.
    if (!DelayFits(box.Delay())) r.Fail(delayField, "must be at least 1 hour and under 24 hours");

    const std::string modifierField = Reader::Join(field, "vipOpenDelayModifier");
    box.vipOpenDelayModifier =
        r.Number(r.Member(value, modifierField, "vipOpenDelayModifier"), modifierField);
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // too.
    if (!(box.vipOpenDelayModifier > 0 && box.vipOpenDelayModifier <= 1))
        r.Fail(modifierField, "must be above 0 and at most 1");
    // The same product the box uses while VIP is on.
    const engine::TimeSpan vipDelay =
        engine::TimeSpan::FromMilliseconds(box.Delay().TotalMilliseconds() * box.vipOpenDelayModifier);
    // A valid delay and a valid modifier can still fail together: 1 hour x 0.7 is 42 minutes,
    // while 4 hours x 0.7 is 2:48:00 and passes.
    if (!DelayFits(vipDelay))
        r.Fail(modifierField, "makes the VIP delay " + vipDelay.ToString() +
                                  ", which must be at least 1 hour and under 24 hours");

    box.icon = r.Name(r.Member(value, Reader::Join(field, "icon"), "icon"), Reader::Join(field, "icon"));
    box.available = r.Name(r.Member(value, Reader::Join(field, "available"), "available"),
                           Reader::Join(field, "available"));
    box.waiting =
        r.Name(r.Member(value, Reader::Join(field, "waiting"), "waiting"), Reader::Join(field, "waiting"));
    return box;
}

}  // namespace

// Sets only the authored values; timer state and widget references stay as they are. The box
// builds its stored-time key from boxName, so this has to run before the box looks up its time.
void LootBoxesContent::Box::ApplyTo(LootBox& box) const {
    box.boxName = boxName;
    box.cardType = cardType;
    box.openDelay[0] = static_cast<float>(hours);
    box.openDelay[1] = static_cast<float>(minutes);
    box.openDelay[2] = static_cast<float>(seconds);
    box.vipOpenDelayModifier = vipOpenDelayModifier;
    box.lootBoxIcon = icon;
    box.avalible = available;
    box.notAalible = waiting;
}

std::filesystem::path LootBoxesContent::DefaultFile() {
    return engine::ContentRoot() / "shop" / kFile;
}

LootBoxesContent LootBoxesContent::LoadDefault() {
    std::filesystem::path file = DefaultFile();
    return Parse(Reader::ReadFile(file), file.string());
}

// Opens no file itself: source only tells the reader where the text came from, and LoadDefault
// passes the path.
LootBoxesContent LootBoxesContent::Parse(std::string_view text, const std::string& source) {
    const Reader r(source);
    const Json root = r.ParseDocument(text);
    r.Object(root, "(document)");
    r.OnlyKeys(root, "", {"troopBox", "heroBox"});
    LootBoxesContent content;
    content.troopBox = ReadBox(r, root, "troopBox", CardType::Troops);
    content.heroBox = ReadBox(r, root, "heroBox", CardType::Hero);
    // Both would read and write the same stored time.
    if (content.heroBox.boxName == content.troopBox.boxName)
        r.Fail("heroBox.boxName", "must differ from troopBox.boxName");
    return content;
}

}  // namespace Tovarin
