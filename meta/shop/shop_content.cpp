/*
 * Turns the shop's JSON into checked entries and hands them to the managers. Parse walks the
 * document through the Read helpers, which build each field's path as they go so that an error can
 * name it, and then runs the checks that need the whole bundle list. MakeBundles turns the entries
 * into shared bundle objects, resolving fixed card types through the caller's lookup. The order is
 * parse, make, apply, because the last step takes the list that MakeBundles returned.
 */
#include "meta/shop/shop_content.h"

#include <set>

#include "battle/army/squad.h"
#include "engine/json/content_reader.h"
#include "meta/shop/bundles_manager.h"
#include "meta/shop/products_manager.h"
#include "meta/shop/shop_manager.h"

namespace Tovarin {

namespace {

using Json = nlohmann::json;
using Reader = engine::ContentReader;

// Rarities of the army content run from 0 to 3.
constexpr int kMaxRare = 3;
// One billion fits a 32-bit int, and so does the sum of two such counts, 2000000000.
constexpr int kMaxCount = 1000000000;

CurrencyType ReadCurrency(const Reader& r, const Json& value, const std::string& field) {
    const std::string name = r.Name(value, field);
    if (name == "Soft") return CurrencyType::Soft;
    if (name == "Hard") return CurrencyType::Hard;
    if (name == "Real") return CurrencyType::Real;
    if (name == "AdsReward") return CurrencyType::AdsReward;
    // Fail throws, so the return after it only gives the function a value on every path.
    r.Fail(field, "must be \"Soft\", \"Hard\", \"Real\" or \"AdsReward\"");
    return CurrencyType::Soft;
}

ShopProduct::Type ReadProductType(const Reader& r, const Json& value, const std::string& field) {
    const std::string name = r.Name(value, field);
    // A new product type needs a row here and a word in the error text below, or content that
    // names it is refused.
    static constexpr std::pair<const char*, ShopProduct::Type> kTypes[] = {
        {"SoftCoin", ShopProduct::Type::SoftCoin},     {"HardCoin", ShopProduct::Type::HardCoin},
        {"TroopCard", ShopProduct::Type::TroopCard},   {"HeroCard", ShopProduct::Type::HeroCard},
        {"DoubleBuff", ShopProduct::Type::DoubleBuff}, {"NoAds", ShopProduct::Type::NoAds}};
    for (const auto& [text, type] : kTypes)
        if (name == text) return type;
    r.Fail(field, "must be SoftCoin, HardCoin, TroopCard, HeroCard, DoubleBuff or NoAds");
    return ShopProduct::Type::SoftCoin;
}

// Decides which products may carry a squad, rarities and levels.
bool IsCard(ShopProduct::Type type) {
    return type == ShopProduct::Type::TroopCard || type == ShopProduct::Type::HeroCard;
}

// Reads one of four shapes, each with its own return: a card of a fixed type, NoAds, a plain
// amount, or random cards. A key that belongs to another shape is an error, so a misplaced field
// is never silently ignored.
ShopContent::ProductEntry ReadProduct(const Reader& r, const Json& value, const std::string& field) {
    const Json& entry = r.Object(value, field);
    // This list is the union of the keys of all shapes; the narrower checks follow once the type
    // is known.
    r.OnlyKeys(entry, field, {"type", "count", "squad", "rare", "maxRare", "levels"});
    ShopContent::ProductEntry result;
    ShopProduct& product = result.product;
    product.type =
        ReadProductType(r, r.Member(entry, Reader::Join(field, "type"), "type"), Reader::Join(field, "type"));
    const std::string countField = Reader::Join(field, "count");
    const bool card = IsCard(product.type);
    // Handled before the count is read, because a fixed card has none in the content: a TroopCard
    // with squad Archer gets productCount 1 here. Only the name is kept, and MakeBundles resolves
    // it later.
    if (entry.contains("squad")) {
        const std::string squadField = Reader::Join(field, "squad");
        if (!card) r.Fail(squadField, "only card products name a type");
        result.squad = r.Name(entry["squad"], squadField);
        for (const char* key : {"count", "rare", "maxRare", "levels"})
            if (entry.contains(key))
                r.Fail(Reader::Join(field, key), "a card of a fixed type grants one card");
        product.productCount = 1;
        return result;
    }
    // NoAds has no amount either, so it must leave before the required count below; productCount
    // keeps its default.
    if (product.type == ShopProduct::Type::NoAds) {
        for (const char* key : {"count", "rare", "maxRare", "levels"})
            if (entry.contains(key)) r.Fail(Reader::Join(field, key), "unknown field for NoAds");
        return result;
    }
    product.productCount = r.Integer(r.Member(entry, countField, "count"), countField, 1, kMaxCount);
    if (!card) {
        for (const char* key : {"rare", "maxRare", "levels"})
            if (entry.contains(key)) r.Fail(Reader::Join(field, key), "only card products have it");
        return result;
    }
    const std::string rareField = Reader::Join(field, "rare");
    const std::string maxRareField = Reader::Join(field, "maxRare");
    product.rare = r.Integer(r.Member(entry, rareField, "rare"), rareField, 0, kMaxRare);
    product.maxRare = r.Integer(r.Member(entry, maxRareField, "maxRare"), maxRareField, 0, kMaxRare);
    // Equal values pass: rare 1 with maxRare 1 is a valid range, while rare 1 with maxRare 0
    // fails.
    if (product.maxRare < product.rare) r.Fail(maxRareField, "must not be below rare");
    const std::string levelsField = Reader::Join(field, "levels");
    const Json& levels = r.Array(r.Member(entry, levelsField, "levels"), levelsField);
    // The count is at least 1 by now, so the cast cannot wrap. A count of 2 needs exactly two
    // levels, such as [0, 1].
    if (levels.size() != static_cast<size_t>(product.productCount))
        r.Fail(levelsField, "must have one level per card (" + std::to_string(product.productCount) + ")");
    for (size_t i = 0; i < levels.size(); ++i)
        product.productLevels.push_back(
            r.Integer(levels[i], Reader::Index(levelsField, i), 0, Squad::kMaxLevel));
    return result;
}

ShopContent::BundleEntry ReadBundle(const Reader& r, const Json& value, const std::string& field) {
    const Json& entry = r.Object(value, field);
    r.OnlyKeys(entry, field, {"name", "currency", "price", "maxBuyCount", "soldBehindVideo", "products"});
    ShopContent::BundleEntry bundle;
    // Both names refer to the same object, so a write through either one lands in the returned
    // entry.
    ShopContent::BundleEntry& info = bundle;
    const std::string nameField = Reader::Join(field, "name");
    info.name = r.Name(r.Member(entry, nameField, "name"), nameField);
    const std::string currencyField = Reader::Join(field, "currency");
    info.currency = ReadCurrency(r, r.Member(entry, currencyField, "currency"), currencyField);
    const std::string priceField = Reader::Join(field, "price");
    info.price = r.Number(r.Member(entry, priceField, "price"), priceField);
    if (info.price < 0.0f) r.Fail(priceField, "must not be negative");
    if (info.price > ShopContent::kMaxPrice) r.Fail(priceField, "must be at most 1e9");
    // Read before the next price rule, which depends on the flag. A price of 0 passes on a Soft
    // bundle with the flag set; 0.5 on a Hard bundle fails.
    if (entry.contains("soldBehindVideo"))
        bundle.soldBehindVideo = r.Flag(entry["soldBehindVideo"], Reader::Join(field, "soldBehindVideo"));
    // Below 1 the truncated price is 0: only a bundle the shop sells behind a video may be free.
    if (info.price < 1.0f && !(info.currency == CurrencyType::Soft && bundle.soldBehindVideo))
        r.Fail(priceField, "below 1 only on a Soft bundle sold behind a video");
    // The price rule does not cover this: a Hard bundle at 99.9 with the flag set gets past it and
    // is stopped here.
    if (bundle.soldBehindVideo && info.currency != CurrencyType::Soft)
        r.Fail(Reader::Join(field, "soldBehindVideo"), "only a Soft bundle is sold behind a video");
    // Without the key, haveMaxCount stays false and maxBuyCount stays 0, so test the flag before
    // reading the number: that 0 means no limit was given, not that nothing may be bought.
    if (entry.contains("maxBuyCount")) {
        const std::string maxField = Reader::Join(field, "maxBuyCount");
        info.haveMaxCount = true;
        info.maxBuyCount = r.Integer(entry["maxBuyCount"], maxField, 1, kMaxCount);
    }
    const std::string productsField = Reader::Join(field, "products");
    const Json& products = r.Array(r.Member(entry, productsField, "products"), productsField);
    if (products.empty()) r.Fail(productsField, "must have at least one product");
    for (size_t i = 0; i < products.size(); ++i)
        bundle.products.push_back(ReadProduct(r, products[i], Reader::Index(productsField, i)));
    return bundle;
}

ProductInfo ReadProductInfo(const Reader& r, const Json& value, const std::string& field) {
    const Json& entry = r.Object(value, field);
    r.OnlyKeys(entry, field, {"type", "icons"});
    ProductInfo info;
    info.type =
        ReadProductType(r, r.Member(entry, Reader::Join(field, "type"), "type"), Reader::Join(field, "type"));
    const std::string iconsField = Reader::Join(field, "icons");
    const Json& icons = r.Array(r.Member(entry, iconsField, "icons"), iconsField);
    // GetIcon has nothing to fall back on when the list is empty, so a listed type must bring at
    // least one icon.
    if (icons.empty()) r.Fail(iconsField, "must have at least one icon");
    for (size_t i = 0; i < icons.size(); ++i) {
        const std::string iconField = Reader::Index(iconsField, i);
        const Json& icon = r.Object(icons[i], iconField);
        r.OnlyKeys(icon, iconField, {"count", "icon"});
        ProductInfo::ValueInfo valueInfo;
        const std::string countField = Reader::Join(iconField, "count");
        valueInfo.count = r.Integer(r.Member(icon, countField, "count"), countField, 0, kMaxCount);
        // GetIcon takes the last entry that fits, so the order decides the result. With counts 5
        // then 0, an amount of 7 would end on the icon for 0. Equal counts are refused too, since
        // the earlier one could not be chosen by its count.
        if (!info.valueInfos.empty() && valueInfo.count <= info.valueInfos.back().count)
            r.Fail(countField, "must be above the count before it");
        const std::string spriteField = Reader::Join(iconField, "icon");
        valueInfo.icon = r.Name(r.Member(icon, spriteField, "icon"), spriteField);
        // Appended only after the comparison above, where back() must still be the previous entry.
        info.valueInfos.push_back(std::move(valueInfo));
    }
    return info;
}

}  // namespace

std::filesystem::path ShopContent::DefaultFile() {
    return engine::ContentRoot() / "shop" / kFile;
}

// The path doubles as the source name, so errors from a loaded file show where it lies.
ShopContent ShopContent::LoadFile(const std::filesystem::path& file) {
    return Parse(Reader::ReadFile(file), file.string());
}

ShopContent ShopContent::LoadDefault() {
    return LoadFile(DefaultFile());
}

// The first fault throws, so a caller gets either complete, checked content or none at all.
ShopContent ShopContent::Parse(std::string_view text, const std::string& source) {
    Reader r(source);
    const Json root = r.ParseDocument(text);
    r.Object(root, "(root)");
    r.OnlyKeys(root, "", {"currencies", "products", "bundles", "adsRewardBundle"});
    ShopContent content;
    content.source = source;

    const Json& currencies = r.Array(r.Member(root, "currencies", "currencies"), "currencies");
    for (size_t i = 0; i < currencies.size(); ++i) {
        const std::string field = Reader::Index("currencies", i);
        const Json& entry = r.Object(currencies[i], field);
        r.OnlyKeys(entry, field, {"type", "icon"});
        CurrencyInfo info;
        info.type = ReadCurrency(r, r.Member(entry, Reader::Join(field, "type"), "type"),
                                 Reader::Join(field, "type"));
        // Lookups by type stop at the first match, so a second entry of the same type would never
        // be shown.
        for (const CurrencyInfo& before : content.currencies)
            if (before.type == info.type) r.Fail(Reader::Join(field, "type"), "is listed twice");
        info.icon = r.Name(r.Member(entry, Reader::Join(field, "icon"), "icon"), Reader::Join(field, "icon"));
        content.currencies.push_back(std::move(info));
    }
    // ProductInfoUI takes the small icon of coin products from these two currencies, so both must
    // be present. Icons for Real and AdsReward may be left out.
    for (CurrencyType needed : {CurrencyType::Soft, CurrencyType::Hard}) {
        bool found = false;
        for (const CurrencyInfo& info : content.currencies) found = found || info.type == needed;
        if (!found)
            r.Fail("currencies", needed == CurrencyType::Soft ? "has no Soft icon" : "has no Hard icon");
    }

    // The list may be empty and no type is required: ProductInfoUI keeps the template's picture
    // for a type that has no entry.
    const Json& products = r.Array(r.Member(root, "products", "products"), "products");
    for (size_t i = 0; i < products.size(); ++i) {
        const std::string field = Reader::Index("products", i);
        ProductInfo info = ReadProductInfo(r, products[i], field);
        for (const ProductInfo& before : content.products)
            if (before.type == info.type) r.Fail(Reader::Join(field, "type"), "is listed twice");
        content.products.push_back(std::move(info));
    }

    const Json& bundles = r.Array(r.Member(root, "bundles", "bundles"), "bundles");
    // Names must be unique because adsRewardBundle refers to its bundle by name alone.
    std::set<std::string> names;
    for (size_t i = 0; i < bundles.size(); ++i) {
        const std::string field = Reader::Index("bundles", i);
        BundleEntry bundle = ReadBundle(r, bundles[i], field);
        // The set stores its own copy of the name, so moving the bundle into the list afterwards
        // does not disturb it.
        if (!names.insert(bundle.name).second)
            r.Fail(Reader::Join(field, "name"), "is used twice: " + Reader::Quote(bundle.name));
        content.bundles.push_back(std::move(bundle));
    }

    content.adsRewardBundle = r.Name(r.Member(root, "adsRewardBundle", "adsRewardBundle"), "adsRewardBundle");
    // Points into content.bundles, so nothing may be added to that vector while the checks below
    // still use it.
    const BundleEntry* adsBundle = nullptr;
    for (const BundleEntry& bundle : content.bundles)
        if (bundle.name == content.adsRewardBundle) adsBundle = &bundle;
    // The code below dereferences adsBundle and relies on this throw when no name matched.
    if (!adsBundle) r.Fail("adsRewardBundle", "no bundle " + Reader::Quote(content.adsRewardBundle));
    // Holds the rule in both directions: the named bundle must be priced AdsReward and no other
    // may be. Entries are compared by address, and the first offender in list order is the one
    // reported.
    for (size_t i = 0; i < content.bundles.size(); ++i) {
        const BundleEntry& bundle = content.bundles[i];
        const std::string field = Reader::Join(Reader::Index("bundles", i), "currency");
        if (&bundle == adsBundle && bundle.currency != CurrencyType::AdsReward)
            r.Fail(field, "must be \"AdsReward\" on the ad reward bundle");
        // A video pays only the ad reward bundle: another ad-priced bundle would sell something else.
        if (&bundle != adsBundle && bundle.currency == CurrencyType::AdsReward)
            r.Fail(field, "only the ad reward bundle " + Reader::Quote(content.adsRewardBundle) +
                              " is priced AdsReward");
    }
    if (adsBundle->products.size() != 1)
        r.Fail("adsRewardBundle", "the ad reward bundle must have exactly one product");
    return content;
}

// Builds new objects on each call and leaves the parsed entries untouched, so it can be run again
// with another lookup. If one type fails to resolve, the throw drops the bundles made so far.
std::vector<BundleInfoPtr> ShopContent::MakeBundles(const FindType& findType) const {
    Reader r(source);
    std::vector<BundleInfoPtr> made;
    for (size_t i = 0; i < bundles.size(); ++i) {
        const BundleEntry& entry = bundles[i];
        auto bundle = std::make_shared<BundleInfo>();
        bundle->name = entry.name;
        bundle->currency = entry.currency;
        bundle->price = entry.price;
        bundle->haveMaxCount = entry.haveMaxCount;
        bundle->maxBuyCount = entry.maxBuyCount;
        for (size_t p = 0; p < entry.products.size(); ++p) {
            // A copy, so squadInfo is set on the product being made and not on the parsed entry.
            ShopProduct product = entry.products[p].product;
            const std::string& squad = entry.products[p].squad;
            if (!squad.empty()) {
                // Rebuilds the path used at parse time, for example bundles[1].products[0].squad,
                // so both stages name fields alike.
                const std::string field = Reader::Join(
                    Reader::Index(Reader::Join(Reader::Index("bundles", i), "products"), p), "squad");
                // An empty function counts as a lookup that finds nothing, so null is fine for
                // content without fixed card types.
                SquadInfoPtr type = findType ? findType(squad) : nullptr;
                // Must throw on null, since type is dereferenced on the next line.
                if (!type) r.Fail(field, "no troop or hero type " + Reader::Quote(squad));
                const bool hero = type->IsHero();
                // ReadProduct lets only card products name a squad, so a product that is not a
                // HeroCard is a TroopCard here, and one comparison catches both mix-ups.
                if (hero != (product.type == ShopProduct::Type::HeroCard))
                    r.Fail(field, Reader::Quote(squad) +
                                      (hero ? " is a hero, not a troop" : " is a troop, not a hero"));
                product.squadInfo = type;
            }
            bundle->products.push_back(std::move(product));
        }
        made.push_back(std::move(bundle));
    }
    return made;
}

// Replaces both lists with copies. Pointers got from the manager before this, such as the one
// ProductInfoUI keeps, have to be looked up again.
void ShopContent::ApplyTo(ProductsManager& manager) const {
    manager.productInfos = products;
    manager.currencyInfos = currencies;
}

void ShopContent::ApplyTo(BundlesManager& manager, ShopManager& shop,
                          const std::vector<BundleInfoPtr>& made) const {
    // The list goes in before the lookup, so that Find can return the ad reward bundle from the
    // new bundles. Pass bundles made from this same content, or the name may not be among them.
    manager.bundles = made;
    shop.adsRewardBundle = manager.Find(adsRewardBundle);
}

}  // namespace Tovarin
