#pragma once

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/json/json_record.h"
#include "engine/math/random.h"

namespace Tovarin {

// People's names for ladder rivals, from the name lists of the text resource "RandomNames/names".
class RandomName {
  public:
    static constexpr const char* kResource = "RandomNames/names";

    enum class Sex { Male = 0, Female = 1 };

    // {"boys": [...], "girls": [...], "last": [...]}, each a non-empty array of non-empty texts.
    struct NameList {
        std::vector<std::string> boys;
        std::vector<std::string> girls;
        std::vector<std::string> last;

        static constexpr auto fields =
            std::make_tuple(engine::Field("boys", &NameList::boys), engine::Field("girls", &NameList::girls),
                            engine::Field("last", &NameList::last));

        // Throws engine::ContentError naming `source` and the field at the first fault.
        static NameList Parse(std::string_view text, const std::string& source);
        // The text resource; throws engine::ContentError when it is missing or faulty.
        static NameList LoadResource();
    };

    RandomName(engine::Random& rand, NameList names);
    // Reads the resource (throws as LoadResource does).
    explicit RandomName(engine::Random& rand);

    // First name, `middle` middle parts (another first name, or "X." when `isInital`), last name, joined
    // by single blanks.
    std::string Generate(Sex sex, int middle, bool isInital);

    engine::Random& rand;
    std::vector<std::string> Male;
    std::vector<std::string> Female;
    std::vector<std::string> Last;

  private:
    std::string Pick(const std::vector<std::string>& list);
};

}  // namespace Tovarin
