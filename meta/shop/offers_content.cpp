/*
 * Reads the timed offers' JSON and checks it against the shop's bundles and the loot boxes' names.
 * Parse walks the document, ReadSwitcher and ReadChanger each turn one entry into a struct, and
 * ReadBundleName resolves the bundle names for both. A single set of used names passes through all
 * of them, so a bundle claimed by one entry is refused to every later one. Each check relies on
 * the earlier ones having passed, so their order matters.
 */
#include "meta/shop/offers_content.h"

#include <set>
#include <system_error>

#include "engine/json/content_reader.h"

namespace Tovarin {

namespace {

using Json = nlohmann::json;
using Reader = engine::ContentReader;

// The pointer leads into shop.bundles, so it holds only while that vector is alive and unchanged.
const ShopContent::BundleEntry* FindBundle(const ShopContent& shop, const std::string& name) {
    for (const ShopContent::BundleEntry& bundle : shop.bundles)
        if (bundle.name == name) return &bundle;
    return nullptr;
}

// Resolves a name and claims it in `used` in one step. The returned reference leads into `shop`,
// not into a copy. A name listed twice in the same offers array is refused just like one shared by
// two entries.
const ShopContent::BundleEntry& ReadBundleName(const Reader& r, const Json& value, const std::string& field,
                                               const ShopContent& shop, std::set<std::string>& used) {
    const std::string name = r.Name(value, field);
    const ShopContent::BundleEntry* bundle = FindBundle(shop, name);
    if (!bundle) r.Fail(field, "no bundle " + Reader::Quote(name) + " in " + shop.source);
    if (!used.insert(name).second) r.Fail(field, "bundle " + Reader::Quote(name) + " already backs an offer");
    return *bundle;
}

OffersContent::Switcher ReadSwitcher(const Reader& r, const Json& value, const std::string& field,
                                     const ShopContent& shop, std::set<std::string>& used) {
    const Json& entry = r.Object(value, field);
    r.OnlyKeys(entry, field, {"name", "period", "offers"});
    OffersContent::Switcher switcher;
    const std::string nameField = Reader::Join(field, "name");
    switcher.name = r.Name(r.Member(entry, nameField, "name"), nameField);

    const std::string periodField = Reader::Join(field, "period");
    const Json& period = r.Array(r.Member(entry, periodField, "period"), periodField);
    // Checked before the three parts are indexed below.
    if (period.size() != 3) r.Fail(periodField, "must be [hours, minutes, seconds]");
    // The limit is 315360000 seconds, so hours may go up to 87600 and minutes up to 5256000.
    // Bounding each part first keeps the total small enough to add up without overflow.
    const int limit = OffersContent::kMaxPeriodSeconds;
    switcher.hours = r.Integer(period[0], Reader::Index(periodField, 0), 0, limit / 3600);
    switcher.minutes = r.Integer(period[1], Reader::Index(periodField, 1), 0, limit / 60);
    switcher.seconds = r.Integer(period[2], Reader::Index(periodField, 2), 0, limit);
    // Parts that pass one by one can still exceed the limit together: [87600, 0, 1] comes to
    // 315360001 and fails below. [25, 0, 0] comes to 90000.
    const long long total = switcher.hours * 3600LL + switcher.minutes * 60LL + switcher.seconds;
    if (total <= 0) r.Fail(periodField, "must be above 0: a period of 0 rotates the offers every tick");
    if (total > limit) r.Fail(periodField, "must be at most ten years");

    const std::string offersField = Reader::Join(field, "offers");
    const Json& offers = r.Array(r.Member(entry, offersField, "offers"), offersField);
    if (offers.empty()) r.Fail(offersField, "must name at least one bundle");
    for (size_t i = 0; i < offers.size(); ++i) {
        const std::string offerField = Reader::Index(offersField, i);
        const ShopContent::BundleEntry& bundle = ReadBundleName(r, offers[i], offerField, shop, used);
        // Must come before front(), which is undefined on an empty vector.
        if (bundle.products.empty())
            r.Fail(offerField, "bundle " + Reader::Quote(bundle.name) + " has no products");
        const ShopContent::ProductEntry& first = bundle.products.front();
        // Only the first product is held to this rule; later products of the bundle are not looked
        // at. A product that names a squad does not count as random.
        if (first.product.type != ShopProduct::Type::TroopCard || !first.squad.empty() ||
            first.product.rare != first.product.maxRare || first.product.productCount != 1)
            r.Fail(offerField, "bundle " + Reader::Quote(bundle.name) +
                                   " must start with one random troop card of a single rarity");
        switcher.offers.push_back(bundle.name);
    }
    return switcher;
}

OffersContent::Changer ReadChanger(const Reader& r, const Json& value, const std::string& field,
                                   const ShopContent& shop, std::set<std::string>& used) {
    const Json& entry = r.Object(value, field);
    r.OnlyKeys(entry, field, {"original", "target", "timesToChange", "text"});
    OffersContent::Changer changer;
    const std::string originalField = Reader::Join(field, "original");
    const std::string targetField = Reader::Join(field, "target");
    const ShopContent::BundleEntry& original =
        ReadBundleName(r, r.Member(entry, originalField, "original"), originalField, shop, used);
    // The original is already in `used`, so a changer that names one bundle as both original and
    // target fails here.
    const ShopContent::BundleEntry& target =
        ReadBundleName(r, r.Member(entry, targetField, "target"), targetField, shop, used);
    if (target.currency != original.currency) r.Fail(targetField, "must be paid in the original's currency");
    // The fraction is dropped before comparing: 99.9 and 99.2 match as 99, while 99.9 and 100 do
    // not.
    if (static_cast<long long>(target.price) != static_cast<long long>(original.price))
        r.Fail(targetField, "must cost what the original costs (the tile shows the original's price)");
    changer.original = original.name;
    changer.target = target.name;
    const std::string timesField = Reader::Join(field, "timesToChange");
    changer.timesToChange = r.Integer(r.Member(entry, timesField, "timesToChange"), timesField, 1, 1000000);
    const std::string textField = Reader::Join(field, "text");
    changer.text = r.Name(r.Member(entry, textField, "text"), textField);
    return changer;
}

}  // namespace

std::filesystem::path OffersContent::DefaultFile() {
    return engine::ContentRoot() / "shop" / kFile;
}

OffersContent OffersContent::LoadDefault(const ShopContent& shop) {
    const std::filesystem::path file = DefaultFile();
    // The path doubles as the source name, so a fault message points at the file that was read.
    return Parse(Reader::ReadFile(file), file.string(), shop, DefaultBoxNames());
}

OffersContent OffersContent::Parse(std::string_view text, const std::string& source, const ShopContent& shop,
                                   const std::vector<std::string>& boxNames) {
    Reader r(source);
    const Json root = r.ParseDocument(text);
    r.Object(root, "(root)");
    r.OnlyKeys(root, "", {"switchers", "changers"});
    OffersContent content;
    content.source = source;
    // Shared by the switchers and the changers below; a set for each would let a squad offer and a
    // changer use the same bundle.
    std::set<std::string> usedBundles;

    const Json& switchers = r.Array(r.Member(root, "switchers", "switchers"), "switchers");
    std::set<std::string> names;
    for (size_t i = 0; i < switchers.size(); ++i) {
        const std::string field = Reader::Index("switchers", i);
        Switcher switcher = ReadSwitcher(r, switchers[i], field, shop, usedBundles);
        const std::string nameField = Reader::Join(field, "name");
        // Runs after ReadSwitcher, so a fault inside the entry is reported before a repeated name
        // or a clash with a loot box.
        if (!names.insert(switcher.name).second)
            r.Fail(nameField, "is used twice: " + Reader::Quote(switcher.name));
        for (const std::string& box : boxNames)
            if (box == switcher.name)
                r.Fail(nameField, Reader::Quote(switcher.name) +
                                      " is a loot box's name; both store \"LastRewardTime_\" + name");
        content.switchers.push_back(std::move(switcher));
    }

    // Changers are optional, unlike switchers. The test is also needed because operator[] on a
    // const JSON object is undefined for a missing key.
    if (root.contains("changers")) {
        const Json& changers = r.Array(root["changers"], "changers");
        for (size_t i = 0; i < changers.size(); ++i)
            content.changers.push_back(
                ReadChanger(r, changers[i], Reader::Index("changers", i), shop, usedBundles));
    }
    return content;
}

std::vector<std::string> OffersContent::BoxNamesIn(const std::filesystem::path& boxesFile) {
    std::error_code missing;
    // The error_code overload does not throw on a file system error; a path that cannot be queried
    // counts as absent and gives no names.
    if (!std::filesystem::exists(boxesFile, missing)) return {};
    Reader r(boxesFile.string());
    const Json root = r.ParseDocument(Reader::ReadFile(boxesFile));
    std::vector<std::string> names;
    if (!root.is_object()) return names;
    // Entries that are not objects, or have no string "boxName", are passed over without a fault,
    // so such a box takes no part in the name clash check.
    for (const auto& [key, box] : root.items())
        if (box.is_object() && box.contains("boxName") && box["boxName"].is_string())
            names.push_back(box["boxName"].get<std::string>());
    return names;
}

std::vector<std::string> OffersContent::DefaultBoxNames() {
    return BoxNamesIn(engine::ContentRoot() / "shop" / "boxes.json");
}

}  // namespace Tovarin
