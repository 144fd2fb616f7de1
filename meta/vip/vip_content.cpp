/*
 * Reads the VIP plans and ad-offer bundle names from JSON, checks them against an already loaded
 * shop, and turns the plans into subscription assets. LoadDefault reads the file and hands its
 * text to Parse, which checks and fills the fields in a fixed order (plans, noAdsBundle,
 * noAdsInapp, masterBundle), so the first fault found is the one thrown. MakePlans works on the
 * finished content and does not touch the shop or the file.
 */
#include "meta/vip/vip_content.h"

#include <set>

#include "engine/json/content_reader.h"

namespace Tovarin {

namespace {

using Reader = engine::ContentReader;
using Json = Reader::Json;

// Reads a member that must be a JSON string; an empty one passes, which ReadInapp needs since id
// may be empty.
std::string Text(const Reader& r, const Json& object, const std::string& field, const char* key) {
    const std::string at = Reader::Join(field, key);
    const Json& value = r.Member(object, at, key);
    if (!value.is_string()) r.Fail(at, "must be a text");
    return value.get<std::string>();
}

Inapp ReadInapp(const Reader& r, const Json& object, const std::string& field) {
    Inapp inapp;
    inapp.id = Text(r, object, field, "id");
    inapp.googlePlayID = Text(r, object, field, "googlePlayID");
    inapp.appStoreID = Text(r, object, field, "appStoreID");
    inapp.localizedPrice = Text(r, object, field, "localizedPrice");
    inapp.localizedNameKey = Text(r, object, field, "localizedNameKey");
    // ID() falls back to googlePlayID when id is empty, so an empty id with googlePlayID "g" is
    // accepted as "g", and only two empty ones fail.
    if (inapp.ID().empty()) r.Fail(Reader::Join(field, "id"), "and googlePlayID must not both be empty");
    return inapp;
}

// Looks a bundle up by exact name. The reference points into shop, so it holds only as long as
// shop.bundles is unchanged; Fail throws, so the end of the function returns nothing.
const ShopContent::BundleEntry& FindBundle(const Reader& r, const ShopContent& shop, const std::string& name,
                                           const std::string& field) {
    for (const ShopContent::BundleEntry& bundle : shop.bundles)
        if (bundle.name == name) return bundle;
    r.Fail(field, "names no bundle of the shop: " + name);
}

}  // namespace

std::filesystem::path VipContent::DefaultFile() {
    return engine::ContentRoot() / "vip" / kFile;
}

VipContent VipContent::LoadDefault(const ShopContent& shop) {
    std::filesystem::path file = DefaultFile();
    return Parse(Reader::ReadFile(file), file.string(), shop);
}

VipContent VipContent::Parse(std::string_view text, const std::string& source, const ShopContent& shop) {
    const Reader r(source);
    const Json root = r.ParseDocument(text);
    r.Object(root, "(document)");
    r.OnlyKeys(root, "", {"plans", "noAdsBundle", "noAdsInapp", "masterBundle"});
    VipContent content;

    const Json& plans = r.Array(r.Member(root, "plans", "plans"), "plans");
    std::set<std::string> ids;
    for (size_t i = 0; i < plans.size(); ++i) {
        const std::string field = Reader::Index("plans", i);
        const Json& entry = r.Object(plans[i], field);
        r.OnlyKeys(entry, field,
                   {"id", "googlePlayID", "appStoreID", "localizedPrice", "localizedNameKey",
                    "subscriptionTimePeriod", "timePeriod", "periodDays", "isSubscribed"});
        Plan plan;
        plan.inapp = ReadInapp(r, entry, field);
        // Uniqueness is checked on ID(), not on the raw id: a plan with id "week" and a later one
        // with an empty id and googlePlayID "week" collide.
        if (!ids.insert(plan.inapp.ID()).second)
            r.Fail(Reader::Join(field, "id"), "is used by an earlier plan");
        plan.subscriptionTimePeriod =
            r.Name(r.Member(entry, Reader::Join(field, "subscriptionTimePeriod"), "subscriptionTimePeriod"),
                   Reader::Join(field, "subscriptionTimePeriod"));
        plan.timePeriod = r.Name(r.Member(entry, Reader::Join(field, "timePeriod"), "timePeriod"),
                                 Reader::Join(field, "timePeriod"));
        plan.periodDays = r.Integer(r.Member(entry, Reader::Join(field, "periodDays"), "periodDays"),
                                    Reader::Join(field, "periodDays"), 1, 366);
        plan.isSubscribed = r.Flag(r.Member(entry, Reader::Join(field, "isSubscribed"), "isSubscribed"),
                                   Reader::Join(field, "isSubscribed"));
        content.plans.push_back(plan);
    }

    content.noAdsBundle = r.Name(r.Member(root, "noAdsBundle", "noAdsBundle"), "noAdsBundle");
    const ShopContent::BundleEntry& noAds = FindBundle(r, shop, content.noAdsBundle, "noAdsBundle");
    // The offer pays with its own video, then buys the bundle: any price would be charged on top.
    if (noAds.currency != CurrencyType::Soft || noAds.price != 0.0f)
        r.Fail("noAdsBundle", "must name a bundle priced Soft 0");
    if (!noAds.soldBehindVideo) r.Fail("noAdsBundle", "must name a bundle sold behind a video");
    // With exactly one product, front() is the whole bundle, and the size test comes first so
    // front() is not called on an empty list.
    if (noAds.products.size() != 1 || noAds.products.front().product.type != ShopProduct::Type::NoAds)
        r.Fail("noAdsBundle", "must name a bundle with exactly one NoAds product");

    const Json& inapp = r.Object(r.Member(root, "noAdsInapp", "noAdsInapp"), "noAdsInapp");
    r.OnlyKeys(inapp, "noAdsInapp",
               {"id", "googlePlayID", "appStoreID", "localizedPrice", "localizedNameKey"});
    content.noAdsInapp = ReadInapp(r, inapp, "noAdsInapp");

    content.masterBundle = r.Name(r.Member(root, "masterBundle", "masterBundle"), "masterBundle");
    // Called only for its check: a name missing from the shop throws, and the returned entry is
    // not needed.
    FindBundle(r, shop, content.masterBundle, "masterBundle");
    return content;
}

std::vector<SubscriptionPtr> VipContent::MakePlans() const {
    std::vector<SubscriptionPtr> made;
    for (const Plan& plan : plans) {
        auto asset = std::make_shared<Subscription>();
        // Assigns just the Inapp part of the new Subscription; the lines after it fill the
        // subscription's own fields, with a periodDays of 7 becoming a TimeSpan of seven days.
        static_cast<Inapp&>(*asset) = plan.inapp;
        asset->subscriptionTimePeriod = plan.subscriptionTimePeriod;
        asset->timePeriod = plan.timePeriod;
        asset->subscriptionPeriod = engine::TimeSpan::FromDays(plan.periodDays);
        asset->SetIsSubscribed(plan.isSubscribed);
        made.push_back(asset);
    }
    return made;
}

}  // namespace Tovarin
