/*
 * Turns a JSON document with three name lists into full names. Parse checks the lists, the
 * constructor moves them into the object, and Generate joins random picks from them. The random
 * generator is the caller's, held by reference: it must outlive this object, and each draw here
 * advances it for its other users too.
 */
#include "meta/arena/random_name.h"

#include <utility>

#include "engine/json/content_reader.h"
#include "engine/storage/resources.h"

namespace Tovarin {

namespace {

constexpr std::string_view kInitials = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// Initials are drawn from the first 25 letters only.
constexpr int kInitialCount = 25;

std::vector<std::string> ReadNames(const engine::ContentReader& r, const nlohmann::json& root,
                                   const char* key) {
    const std::string field = key;
    const nlohmann::json& list = r.Array(r.Member(root, field, key), field);
    if (list.empty()) r.Fail(field, "must hold at least one name");
    std::vector<std::string> names;
    names.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        // Names the entry by its index, so a fault in the third girl's name is reported for
        // "girls[2]".
        const std::string entry = field + "[" + std::to_string(i) + "]";
        if (!list[i].is_string()) r.Fail(entry, "must be a text");
        std::string name = list[i].get<std::string>();
        if (name.empty()) r.Fail(entry, "must not be empty");
        names.push_back(std::move(name));
    }
    return names;
}

}  // namespace

RandomName::NameList RandomName::NameList::Parse(std::string_view text, const std::string& source) {
    const engine::ContentReader r(source);
    const nlohmann::json root = r.ParseDocument(text);
    r.Object(root, "");
    r.OnlyKeys(root, "", {"boys", "girls", "last"});
    NameList list;
    list.boys = ReadNames(r, root, "boys");
    list.girls = ReadNames(r, root, "girls");
    list.last = ReadNames(r, root, "last");
    return list;
}

RandomName::NameList RandomName::NameList::LoadResource() {
    std::optional<std::string> text = engine::Resources::LoadText(kResource);
    if (!text) throw engine::ContentError(std::string(kResource) + ": cannot be read");
    return Parse(*text, kResource);
}

RandomName::RandomName(engine::Random& random, NameList names)
    : rand(random),
      Male(std::move(names.boys)),
      Female(std::move(names.girls)),
      Last(std::move(names.last)) {}

RandomName::RandomName(engine::Random& random) : RandomName(random, NameList::LoadResource()) {}

std::string RandomName::Pick(const std::vector<std::string>& list) {
    if (list.empty()) return {};
    return list[static_cast<size_t>(rand.Range(0, static_cast<int>(list.size())))];
}

std::string RandomName::Generate(Sex sex, int middle, bool isInital) {
    const std::vector<std::string>& firsts = sex == Sex::Female ? Female : Male;
    // Checked before the first draw, so an empty list leaves the generator's sequence untouched.
    if (firsts.empty() || Last.empty()) return {};
    std::string name = Pick(firsts);
    // Drawn before the middle parts although it is appended after them; moving this draw would
    // change the names a given seed yields.
    const std::string last = Pick(Last);
    // A `middle` of 0 or below adds nothing; 2 with `isInital` gives the form "First A. B. Last".
    for (int i = 0; i < middle; ++i) {
        name += ' ';
        if (isInital) {
            name += kInitials[static_cast<size_t>(rand.Range(0, kInitialCount))];
            name += '.';
        } else {
            // Comes from the same list as the first name without excluding it, so a name can
            // repeat.
            name += Pick(firsts);
        }
    }
    name += ' ';
    name += last;
    return name;
}

}  // namespace Tovarin
