#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/math/random.h"

namespace Tovarin {

// Pronounceable made-up nicknames: a capital letter, then vowels and consonants taking turns.
class NickGenerator {
  public:
    static constexpr std::array<char, 6> kVowels = {'a', 'e', 'i', 'o', 'u', 'y'};
    static constexpr std::array<char, 20> kConsonants = {'b', 'c', 'd', 'f', 'g', 'h', 'j', 'k', 'l', 'm',
                                                         'n', 'p', 'q', 'r', 's', 't', 'v', 'w', 'x', 'z'};

    explicit NickGenerator(std::uint64_t seed) : random(seed) {}

    // `length` letters; empty for a length of 0 or below.
    std::string Generate(int length);
    char GetChar(bool vowel);

    engine::Random random;
};

}  // namespace Tovarin
