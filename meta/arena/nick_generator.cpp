/*
 * Spells a made-up word from one seeded random stream: a coin toss decides whether it opens with a
 * vowel or a consonant, and the kind then flips at each letter.
 */
#include "meta/arena/nick_generator.h"

#include <cctype>

namespace Tovarin {

char NickGenerator::GetChar(bool vowel) {
    if (vowel) return kVowels[static_cast<size_t>(random.Range(0, static_cast<int>(kVowels.size())))];
    return kConsonants[static_cast<size_t>(random.Range(0, static_cast<int>(kConsonants.size())))];
}

std::string NickGenerator::Generate(int length) {
    if (length <= 0) return {};
    bool vowel = random.Range(0, 2) == 1;
    std::string nick;
    nick.reserve(static_cast<size_t>(length));
    // toupper accepts unsigned char values, so a plain char is converted first.
    nick.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(GetChar(vowel)))));
    for (int i = 1; i < length; ++i) {
        vowel = !vowel;
        nick.push_back(GetChar(vowel));
    }
    return nick;
}

}  // namespace Tovarin
