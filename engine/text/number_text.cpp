/*
 * Converts numbers and flags to and from text with fixed, locale-independent rules. Parsing trims
 * the text, splits off a sign, checks grammar and range, and writes the result only on success.
 * Formatting first turns the value into a Decimal, a string of digits with a scale, then rounds
 * those digits and lays them out by a standard letter or a custom pattern. Rounding has to come
 * before layout, because the layout functions cut or pad digits but never round. The public
 * functions at the end are thin wrappers around these steps.
 */
#include "engine/text/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <vector>

#include "engine/text/format_exception.h"

namespace engine {

namespace {

// A fixed ASCII set: unlike std::isspace it does not depend on the locale and takes negative char
// values.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Also strips NUL characters at both ends. The result is a view into the caller's text, and is
// empty when nothing else is there.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (IsSpace(s.front()) || s.front() == '\0')) s.remove_prefix(1);
    while (!s.empty() && (IsSpace(s.back()) || s.back() == '\0')) s.remove_suffix(1);
    return s;
}

// Folds ASCII letters only; other bytes must match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Splits an optional leading sign off the (already trimmed) text.
std::string_view SplitSign(std::string_view s, bool& negative) {
    negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        // Only one sign is taken: "--5" leaves "-5", which the digit checks then refuse.
        s.remove_prefix(1);
    }
    return s;
}

// Accepts digits only, with no sign, blanks or separators. On failure `magnitude` may hold a
// partial value, so callers must test the result first.
bool ParseMagnitude(std::string_view digits, std::uint64_t& magnitude) {
    if (digits.empty()) return false;
    magnitude = 0;
    for (char c : digits) {
        if (!IsDigit(c)) return false;
        auto d = static_cast<std::uint64_t>(c - '0');
        // Tests for overflow before multiplying, as unsigned arithmetic would wrap silently. After
        // 1844674407370955161 a next digit 5 still fits 64 bits, while 6 is refused.
        if (magnitude > (std::numeric_limits<std::uint64_t>::max() - d) / 10) return false;
        magnitude = magnitude * 10 + d;
    }
    return true;
}

// Reads a float or double, leaving `value` untouched on failure. Numbers too large for F fail,
// while numbers too small become a signed zero.
template <class F>
bool TryParseFloating(std::string_view text, F& value) {
    bool negative = false;
    std::string_view body = SplitSign(Trim(text), negative);
    if (EqualsIgnoreCase(body, "Infinity")) {
        value = negative ? -std::numeric_limits<F>::infinity() : std::numeric_limits<F>::infinity();
        return true;
    }
    // The sign is accepted but has no effect here: "-NaN" gives the same value as "NaN".
    if (EqualsIgnoreCase(body, "NaN")) {
        value = std::numeric_limits<F>::quiet_NaN();
        return true;
    }
    // Check the whole grammar here: from_chars alone would accept "inf" or stop early.
    size_t i = 0;
    int intDigits = 0, fracDigits = 0;
    int firstSignificant = 0;  // decimal magnitude of the first non-zero digit, for range errors
    bool sawSignificant = false;
    while (i < body.size() && IsDigit(body[i])) {
        if (!sawSignificant && body[i] != '0') sawSignificant = true;
        // Counts integer digits from the first non-zero one: "00120" gives 3.
        if (sawSignificant) ++firstSignificant;
        ++intDigits;
        ++i;
    }
    if (i < body.size() && body[i] == '.') {
        ++i;
        while (i < body.size() && IsDigit(body[i])) {
            // Zeros between the point and the first non-zero digit count downwards: "0.0012" gives
            // -2. Once a significant digit was seen, further fraction digits do not change the
            // magnitude.
            if (!sawSignificant) {
                if (body[i] != '0')
                    sawSignificant = true;
                else
                    --firstSignificant;
            }
            ++fracDigits;
            ++i;
        }
    }
    // One digit on either side of the point is enough: "5." and ".5" pass, "." and empty text do
    // not.
    if (intDigits + fracDigits == 0) return false;
    long exponent = 0;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < body.size() && (body[i] == '+' || body[i] == '-')) expNegative = body[i++] == '-';
        size_t start = i;
        while (i < body.size() && IsDigit(body[i])) {
            // Stops growing at six digits so that a very long exponent cannot overflow; the
            // remaining digits are still consumed. The capped number serves only the range
            // decision below, as from_chars reads the original digits.
            if (exponent < 100000) exponent = exponent * 10 + (body[i] - '0');
            ++i;
        }
        // An exponent letter needs at least one digit, so "1e" and "1e+" are refused.
        if (i == start) return false;
        if (expNegative) exponent = -exponent;
    }
    if (i != body.size()) return false;

    // Rebuilds the text without a leading '+', which from_chars does not accept.
    std::string buffer;
    if (negative) buffer.push_back('-');
    buffer.append(body);
    F parsed{};
    auto result = std::from_chars(buffer.data(), buffer.data() + buffer.size(), parsed);
    // from_chars reports both directions with this one error. "1e999" gives 1 + 999, above zero,
    // so it is too large; "1e-999" gives 1 - 999 and reads as zero.
    if (result.ec == std::errc::result_out_of_range) {
        if (firstSignificant + exponent > 0) return false;  // too large for the type
        parsed = negative ? -F(0) : F(0);                   // too small: reads as zero
    } else if (result.ec != std::errc() || result.ptr != buffer.data() + buffer.size()) {
        return false;
    }
    value = parsed;
    return true;
}

// A decimal number as digits: value = 0.d1d2d3... * 10^scale. No leading or trailing zeros; zero has no
// digits.
struct Decimal {
    // 12.5 is "125" with scale 2, and 0.0012 is "12" with scale -2.
    std::string digits;
    int scale = 0;
    // May stay set when rounding leaves no digits; ShowsMinus decides whether it is printed.
    bool negative = false;
};

// Restores the Decimal rules after digits were set or changed. `pointPosition` counts the digits
// before the point, leading zeros included: "00120" with 4 becomes "12" with scale 2. Trailing
// zeros go without touching the scale.
void Normalize(Decimal& d, int pointPosition) {
    size_t lead = 0;
    while (lead < d.digits.size() && d.digits[lead] == '0') ++lead;
    d.digits.erase(0, lead);
    pointPosition -= static_cast<int>(lead);
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    d.scale = d.digits.empty() ? 0 : pointPosition;
}

// Reads what std::to_chars wrote: "-1.25e+03", "0.0012", "12300".
Decimal FromCharsText(std::string_view s) {
    Decimal d;
    size_t i = 0;
    if (i < s.size() && s[i] == '-') {
        d.negative = true;
        ++i;
    }
    // The point is kept as a count of digits before it. "-1.25e+03" gives digits "125", point 1
    // and exponent 3, so scale 4, which is 0.125 * 10^4.
    int point = -1;
    int exponent = 0;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (IsDigit(c)) {
            d.digits.push_back(c);
        } else if (c == '.') {
            point = static_cast<int>(d.digits.size());
        } else if (c == 'e' || c == 'E') {
            size_t j = i + 1;
            // from_chars takes '-' but not '+', so the plus has to be skipped or the exponent
            // would stay 0.
            if (j < s.size() && s[j] == '+') ++j;
            std::from_chars(s.data() + j, s.data() + s.size(), exponent);
            break;
        }
    }
    // Without a point, all the digits read stand before it, as in "12300".
    if (point < 0) point = static_cast<int>(d.digits.size());
    Normalize(d, point + exponent);
    return d;
}

Decimal FromUnsigned(std::uint64_t magnitude, bool negative) {
    // The largest 64-bit value has 20 digits, so the conversion cannot run out of room.
    std::array<char, 24> buffer{};
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude);
    Decimal d;
    d.digits.assign(buffer.data(), result.ptr);
    d.negative = negative;
    Normalize(d, static_cast<int>(d.digits.size()));
    return d;
}

// Subtracts as unsigned, because negating the smallest std::int64_t would overflow; this way it
// gives 9223372036854775808.
std::uint64_t Magnitude(std::int64_t v) {
    return v < 0 ? static_cast<std::uint64_t>(0) - static_cast<std::uint64_t>(v)
                 : static_cast<std::uint64_t>(v);
}

// Yields the fewest digits that read back to the same F. The type matters: 0.1f gives the single
// digit 1, but widened to double it would need many more.
template <class F>
Decimal ShortestDigits(F value) {
    std::array<char, 64> buffer{};
    auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific);
    return FromCharsText(std::string_view(buffer.data(), static_cast<size_t>(result.ptr - buffer.data())));
}

// Rounds to `count` digits and so hides binary noise: 0.1 + 0.2 at 15 digits is just "3" with
// scale 0. The precision passed on is one less because scientific notation does not count the
// digit before the point.
Decimal SignificantDigits(double value, int count) {
    std::array<char, 64> buffer{};
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                std::chars_format::scientific, count - 1);
    return FromCharsText(std::string_view(buffer.data(), static_cast<size_t>(result.ptr - buffer.data())));
}

// Rounds to `decimals` digits after the point, halves away from zero.
void RoundAt(Decimal& d, int decimals) {
    // `keep` is how many stored digits survive. 1.25 to one decimal is "125" with scale 1, so 2
    // stay, and the 5 after them turns "12" into "13".
    int keep = d.scale + decimals;
    if (d.digits.empty() || keep >= static_cast<int>(d.digits.size())) return;
    // The first digit lies below the one that decides rounding, so the result is zero: 0.004 to
    // one decimal has keep -1. With keep 0 the first digit still decides, and 0.06 becomes 0.1.
    if (keep < 0) {
        d.digits.clear();
        d.scale = 0;
        return;
    }
    bool up = d.digits[static_cast<size_t>(keep)] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') d.digits[static_cast<size_t>(i--)] = '0';
        // The kept digits were all nines, or none were kept, so the carry makes a new leading
        // digit: 9.99 to one decimal becomes "100" with scale 2, which is 10.
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.scale;
        } else {
            ++d.digits[static_cast<size_t>(i)];
        }
    }
    Normalize(d, d.scale);
}

// The scale cancels out inside RoundAt, leaving `count` digits wherever the point is. The decimals
// passed may be negative: 123456 to three digits uses -3 and becomes 123000.
void RoundSignificant(Decimal& d, int count) {
    RoundAt(d, count - d.scale);
}

// Zero never gets a minus, so -0.001 with two decimals prints "0.00". Ask only after rounding.
bool ShowsMinus(const Decimal& d) {
    return d.negative && !d.digits.empty();
}

// Positions outside the stored digits read as '0', which supplies the zeros that Decimal leaves
// out on either side.
char DigitAt(const Decimal& d, int index) {
    return index >= 0 && index < static_cast<int>(d.digits.size()) ? d.digits[static_cast<size_t>(index)]
                                                                   : '0';
}

// Restores trailing zeros: "123" with scale 5 gives "12300". Numbers below 1 give an empty string,
// and each caller chooses whether that shows as "0".
std::string IntegerDigits(const Decimal& d) {
    std::string out;
    for (int i = 0; i < d.scale; ++i) out.push_back(DigitAt(d, i));
    return out;
}

void AppendGrouped(std::string& out, const std::string& digits) {
    for (size_t i = 0; i < digits.size(); ++i) {
        out.push_back(digits[i]);
        size_t left = digits.size() - 1 - i;
        // A comma follows a digit when a multiple of three digits remains: "1234567" becomes
        // "1,234,567".
        if (left > 0 && left % 3 == 0) out.push_back(',');
    }
}

// Expects a Decimal already rounded to `decimals`, since further digits are simply cut off.
std::string FixedText(const Decimal& d, int decimals, bool grouped) {
    std::string out = ShowsMinus(d) ? "-" : "";
    std::string whole = IntegerDigits(d);
    if (whole.empty()) whole = "0";
    if (grouped)
        AppendGrouped(out, whole);
    else
        out += whole;
    if (decimals > 0) {
        out.push_back('.');
        // The index may be negative for small numbers: 0.05 is "5" with scale -1, so index -1
        // gives '0' and index 0 gives '5'.
        for (int k = 0; k < decimals; ++k) out.push_back(DigitAt(d, d.scale + k));
    }
    return out;
}

void AppendExponent(std::string& out, int exponent, char letter, int minDigits) {
    out.push_back(letter);
    out.push_back(exponent < 0 ? '-' : '+');
    std::string e = std::to_string(exponent < 0 ? -exponent : exponent);
    // Pads the exponent's digits without its sign: 5 with a minimum of 3 becomes "+005".
    out.append(static_cast<size_t>(std::max(0, minDigits - static_cast<int>(e.size()))), '0');
    out += e;
}

// mantissaDecimals < 0: as many as there are digits.
std::string ScientificText(const Decimal& d, int mantissaDecimals, char letter, int minExponentDigits) {
    std::string out = ShowsMinus(d) ? "-" : "";
    out.push_back(DigitAt(d, 0));
    int decimals = mantissaDecimals >= 0 ? mantissaDecimals : static_cast<int>(d.digits.size()) - 1;
    if (decimals > 0) {
        out.push_back('.');
        for (int k = 1; k <= decimals; ++k) out.push_back(DigitAt(d, k));
    }
    // Decimal puts the point before the first digit and this notation after it, hence one less:
    // "125" with scale 4 is 1.25E+003. Zero has no digits and takes exponent 0.
    AppendExponent(out, d.digits.empty() ? 0 : d.scale - 1, letter, minExponentDigits);
    return out;
}

// Fixed notation unless the number is too long or too small for it.
std::string GeneralText(const Decimal& d, int maxDigits, char letter) {
    // 0.0001 has scale -3 and stays fixed, while 0.00001 has scale -4 and becomes "1E-05".
    if (!d.digits.empty() && (d.scale > maxDigits || d.scale < -3)) return ScientificText(d, -1, letter, 2);
    return FixedText(d, std::max(0, static_cast<int>(d.digits.size()) - d.scale), false);
}

struct StandardFormat {
    char letter = 0;  // 0: the format is empty
    // -1 means that no precision was given, which differs from an explicit 0 as in "F0"; each
    // letter then applies its own default.
    int precision = -1;
};

// One letter and up to two digits is a standard format; anything else is custom.
bool ParseStandard(std::string_view format, StandardFormat& out) {
    out = {};
    if (format.empty()) return true;
    char c = format[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    if (format.size() > 3) return false;
    int precision = -1;
    for (size_t i = 1; i < format.size(); ++i) {
        // Any other character after the letter makes the text a custom pattern instead of an
        // error.
        if (!IsDigit(format[i])) return false;
        precision = (precision < 0 ? 0 : precision * 10) + (format[i] - '0');
    }
    out.letter = c;
    out.precision = precision;
    return true;
}

// Never returns, which lets the format switches end in this call without a return value.
[[noreturn]] void ThrowBadFormat(std::string_view format) {
    throw FormatException("Format '" + std::string(format) + "' is not a valid number format");
}

// ---- custom formats ("00", "0.00", "#,##0.#") ----

enum class TokenKind { Zero, Hash, Point, Comma, Percent, Literal };

struct Token {
    TokenKind kind;
    std::string text;  // for literals
};

// Splits a pattern into tokens and joins neighbouring literals. Commas and points stay separate
// tokens, because their meaning depends on the placeholders around them, which CustomText works
// out.
std::vector<Token> TokenizeCustom(std::string_view format) {
    std::vector<Token> tokens;
    auto literal = [&](std::string_view s) {
        if (!tokens.empty() && tokens.back().kind == TokenKind::Literal)
            tokens.back().text += s;
        else
            tokens.push_back({TokenKind::Literal, std::string(s)});
    };
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        switch (c) {
            case '0':
                tokens.push_back({TokenKind::Zero, {}});
                break;
            case '#':
                tokens.push_back({TokenKind::Hash, {}});
                break;
            case '.':
                tokens.push_back({TokenKind::Point, {}});
                break;
            case ',':
                tokens.push_back({TokenKind::Comma, {}});
                break;
            case '%':
                tokens.push_back({TokenKind::Percent, {}});
                break;
            case '\\':
                // Takes the escaped character as a literal and steps over it; a backslash at the
                // very end adds nothing.
                if (i + 1 < format.size()) literal(format.substr(++i, 1));
                break;
            case '\'':
            case '"': {
                size_t end = format.find(c, i + 1);
                // An unclosed quote makes the rest of the pattern literal.
                if (end == std::string_view::npos) end = format.size();
                literal(format.substr(i + 1, end - i - 1));
                i = end;
                break;
            }
            default:
                literal(format.substr(i, 1));
                break;
        }
    }
    return tokens;
}

// Works in three passes: count the placeholders, scale and round the number, then walk the tokens
// to write it. `d` is a copy because scaling and rounding change it.
std::string CustomText(Decimal d, std::string_view format) {
    std::vector<Token> tokens = TokenizeCustom(format);
    // Without a point this stays past the end, so every placeholder counts as an integer one.
    size_t point = tokens.size();
    for (size_t i = 0; i < tokens.size(); ++i)
        if (tokens[i].kind == TokenKind::Point) {
            point = i;
            break;
        }
    auto isDigit = [](const Token& t) { return t.kind == TokenKind::Zero || t.kind == TokenKind::Hash; };

    int intPlaceholders = 0, minInt = 0, decPlaceholders = 0, minDec = 0;
    bool seenZero = false;
    for (size_t i = 0; i < point; ++i) {
        if (!isDigit(tokens[i])) continue;
        ++intPlaceholders;
        // From the first '0' on, each placeholder must show a digit, even a '#': "#,##0" needs
        // one, "0##" needs three.
        if (tokens[i].kind == TokenKind::Zero) seenZero = true;
        if (seenZero) ++minInt;
    }
    for (size_t i = point; i < tokens.size(); ++i) {
        if (!isDigit(tokens[i])) continue;
        ++decPlaceholders;
        // The last '0' sets the minimum, covering any '#' before it: "0.0#0#" shows at least three
        // decimals.
        if (tokens[i].kind == TokenKind::Zero) minDec = decPlaceholders;
    }
    // A comma between integer placeholders groups thousands; commas right after the last one scale.
    size_t lastIntDigit = point;
    for (size_t i = 0; i < point; ++i)
        if (isDigit(tokens[i])) lastIntDigit = i;
    bool grouped = false;
    int scaleShift = 0;
    if (lastIntDigit != point) {
        bool seenDigit = false;
        for (size_t i = 0; i < lastIntDigit; ++i) {
            if (isDigit(tokens[i])) seenDigit = true;
            if (tokens[i].kind == TokenKind::Comma && seenDigit) grouped = true;
        }
        // Each comma here divides by a thousand: 1234567 with "0,," prints "1".
        for (size_t i = lastIntDigit + 1; i < point && tokens[i].kind == TokenKind::Comma; ++i)
            scaleShift -= 3;
    }
    for (const Token& t : tokens)
        if (t.kind == TokenKind::Percent) scaleShift += 2;
    // Must precede rounding, so that the shown digits are the ones rounded: 0.256 with "0%"
    // becomes 25.6 and then "26%". Zero keeps scale 0.
    if (!d.digits.empty()) d.scale += scaleShift;

    RoundAt(d, decPlaceholders);
    std::string whole = IntegerDigits(d);
    if (static_cast<int>(whole.size()) < minInt)
        whole.insert(0, static_cast<size_t>(minInt) - whole.size(), '0');
    std::string fraction;
    // Builds a digit for each placeholder first; the optional zeros are then cut from the end, so
    // 1.5 with "0.0##" keeps only "5".
    for (int k = 0; k < decPlaceholders; ++k) fraction.push_back(DigitAt(d, d.scale + k));
    while (static_cast<int>(fraction.size()) > minDec && fraction.back() == '0') fraction.pop_back();

    // The minus goes before everything, literals included: -5 with "$0" gives "-$5".
    std::string out = ShowsMinus(d) ? "-" : "";
    const int length = static_cast<int>(whole.size());
    // Digits in excess of the placeholders; negative when there are more placeholders than digits.
    const int offset = length - intPlaceholders;
    // Writes digits `from` up to but not including `to`. Commas depend on the digits still to
    // come, so literals between placeholders do not disturb the grouping.
    auto emitWhole = [&](int from, int to) {
        for (int j = std::max(0, from); j < to; ++j) {
            out.push_back(whole[static_cast<size_t>(j)]);
            int left = length - 1 - j;
            if (grouped && left > 0 && left % 3 == 0) out.push_back(',');
        }
    };
    int intIndex = 0, decIndex = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (isDigit(t)) {
            if (i < point) {
                // The first placeholder also takes the excess digits, so none are lost: 12345 with
                // "00" writes "1234" and then "5". With fewer digits the range is empty until a
                // placeholder has one: 5 with "##0" writes only at the last.
                emitWhole(intIndex == 0 ? 0 : offset + intIndex, offset + intIndex + 1);
                ++intIndex;
            } else {
                if (decIndex < static_cast<int>(fraction.size()))
                    out.push_back(fraction[static_cast<size_t>(decIndex)]);
                ++decIndex;
            }
        } else if (t.kind == TokenKind::Point) {
            if (i != point) continue;  // only the first point counts
            // A pattern such as ".00" has no place for the integer part, so it is written before
            // the point: 12.5 gives "12.50".
            if (intPlaceholders == 0) emitWhole(0, length);
            // No point is left behind when the decimals vanish: 3 with "0.##" gives "3".
            if (!fraction.empty()) out.push_back('.');
        } else if (t.kind == TokenKind::Percent) {
            out.push_back('%');
        } else if (t.kind == TokenKind::Literal) {
            out += t.text;
        }
    }
    return out;
}

std::string HexText(std::uint64_t bits, bool upper, int precision) {
    const char* alphabet = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    // Runs at least once so that zero prints "0". The lowest four bits come first, so each digit
    // goes in at the front.
    do {
        out.insert(out.begin(), alphabet[bits & 0xF]);
        bits >>= 4;
    } while (bits != 0);
    if (static_cast<int>(out.size()) < precision)
        out.insert(0, static_cast<size_t>(precision) - out.size(), '0');
    return out;
}

// Takes the value twice: `exact` for the decimal layouts, and `bits`, the two's complement
// pattern, for hexadecimal.
std::string FormatIntegerDecimal(const Decimal& exact, std::uint64_t bits, std::string_view format,
                                 int byteSize) {
    StandardFormat sf;
    if (!ParseStandard(format, sf)) return CustomText(exact, format);
    Decimal d = exact;
    switch (sf.letter) {
        case 0:
        case 'G':
        case 'g':
            // A precision of 0 counts as none. "G3" turns 12345 into "1.23E+04", since five
            // integer digits exceed three.
            if (sf.precision > 0) {
                RoundSignificant(d, sf.precision);
                return GeneralText(d, sf.precision, sf.letter == 'g' ? 'e' : 'E');
            }
            return FixedText(d, 0, false);
        case 'D':
        case 'd': {
            std::string whole = IntegerDigits(d);
            if (whole.empty()) whole = "0";
            int width = std::max(sf.precision, 0);
            // The width counts digits without the sign: -42 with "D5" gives "-00042".
            if (static_cast<int>(whole.size()) < width)
                whole.insert(0, static_cast<size_t>(width) - whole.size(), '0');
            return (ShowsMinus(d) ? "-" : "") + whole;
        }
        case 'N':
        case 'n':
            return FixedText(d, sf.precision < 0 ? 2 : sf.precision, true);
        case 'F':
        case 'f':
            return FixedText(d, sf.precision < 0 ? 2 : sf.precision, false);
        case 'E':
        case 'e': {
            int decimals = sf.precision < 0 ? 6 : sf.precision;
            RoundSignificant(d, decimals + 1);
            return ScientificText(d, decimals, sf.letter, 3);
        }
        case 'X':
        case 'x': {
            // Cuts the sign-extended bits to the type's own width, so -1 in two bytes prints FFFF.
            // Eight bytes skip this, as shifting by 64 is undefined.
            if (byteSize < 8) bits &= (std::uint64_t{1} << (byteSize * 8)) - 1;
            return HexText(bits, sf.letter == 'X', sf.precision);
        }
        default:
            ThrowBadFormat(format);
    }
}

template <class F>
std::string FormatFloating(F value, std::string_view format) {
    constexpr bool isFloat = std::is_same_v<F, float>;
    constexpr int kPrecision = isFloat ? 7 : 15;
    // Handled before the format is looked at, so NaN and infinities ignore it, even an unknown
    // letter.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    StandardFormat sf;
    if (!ParseStandard(format, sf)) return CustomText(SignificantDigits(value, kPrecision), format);
    switch (sf.letter) {
        case 0:
        case 'R':
        case 'r':
        case 'G':
        case 'g': {
            char letter = sf.letter == 'g' || sf.letter == 'r' ? 'e' : 'E';
            if (sf.precision > 0 && sf.letter != 'R' && sf.letter != 'r') {
                Decimal d = SignificantDigits(value, kPrecision);
                RoundSignificant(d, sf.precision);
                return GeneralText(d, sf.precision, letter);
            }
            Decimal d = ShortestDigits(value);
            // The limit grows with the digits, so that a number is not given an exponent while all
            // its digits are integer ones: 1234567890123456 stays fixed, while 1e20 becomes
            // "1E+20".
            return GeneralText(d, std::max(static_cast<int>(d.digits.size()), kPrecision), letter);
        }
        case 'N':
        case 'n':
        case 'F':
        case 'f': {
            Decimal d = SignificantDigits(value, kPrecision);
            int decimals = sf.precision < 0 ? 2 : sf.precision;
            // Rounds decimal digits and not the binary value: 2.675 is stored slightly below that,
            // yet "F2" gives "2.68".
            RoundAt(d, decimals);
            return FixedText(d, decimals, sf.letter == 'N' || sf.letter == 'n');
        }
        case 'E':
        case 'e': {
            Decimal d = SignificantDigits(value, kPrecision);
            int decimals = sf.precision < 0 ? 6 : sf.precision;
            RoundSignificant(d, decimals + 1);
            return ScientificText(d, decimals, sf.letter, 3);
        }
        default:
            ThrowBadFormat(format);
    }
}

}  // namespace

namespace text_detail {

bool TryParseSigned(std::string_view text, std::int64_t min, std::int64_t max, std::int64_t& value) {
    bool negative = false;
    std::string_view digits = SplitSign(Trim(text), negative);
    std::uint64_t magnitude = 0;
    if (!ParseMagnitude(digits, magnitude)) return false;
    if (negative) {
        // Compares with the magnitude of `min`, which for the usual signed ranges is one more than
        // `max`.
        if (magnitude > Magnitude(min)) return false;
        // The magnitude of the smallest std::int64_t does not fit the signed type, so `min` is
        // returned directly instead of being negated.
        value = magnitude == Magnitude(min) ? min : -static_cast<std::int64_t>(magnitude);
    } else {
        if (magnitude > static_cast<std::uint64_t>(max)) return false;
        value = static_cast<std::int64_t>(magnitude);
    }
    return true;
}

bool TryParseUnsigned(std::string_view text, std::uint64_t max, std::uint64_t& value) {
    bool negative = false;
    std::string_view digits = SplitSign(Trim(text), negative);
    std::uint64_t magnitude = 0;
    if (!ParseMagnitude(digits, magnitude)) return false;
    // A minus is accepted only on zero: "-0" gives 0, "-1" fails.
    if (magnitude > max || (negative && magnitude != 0)) return false;
    value = magnitude;
    return true;
}

std::string FormatSigned(std::int64_t value, std::string_view format, int byteSize) {
    return FormatIntegerDecimal(FromUnsigned(Magnitude(value), value < 0), static_cast<std::uint64_t>(value),
                                format, byteSize);
}

std::string FormatUnsigned(std::uint64_t value, std::string_view format, int byteSize) {
    return FormatIntegerDecimal(FromUnsigned(value, false), value, format, byteSize);
}

void ThrowNotA(std::string_view text, std::string_view what) {
    throw FormatException("'" + std::string(text) + "' is not a valid " + std::string(what));
}

}  // namespace text_detail

bool TryParseInt(std::string_view text, int& value) {
    return TryParseInteger(text, value);
}
bool TryParseInt64(std::string_view text, std::int64_t& value) {
    return TryParseInteger(text, value);
}
bool TryParseFloat(std::string_view text, float& value) {
    return TryParseFloating(text, value);
}
bool TryParseDouble(std::string_view text, double& value) {
    return TryParseFloating(text, value);
}

// Accepts the two words in any letter case with blanks around them; "1" and "0" fail and leave
// `value` unchanged.
bool TryParseBool(std::string_view text, bool& value) {
    std::string_view s = Trim(text);
    if (EqualsIgnoreCase(s, "True")) {
        value = true;
        return true;
    }
    if (EqualsIgnoreCase(s, "False")) {
        value = false;
        return true;
    }
    return false;
}

int ParseInt(std::string_view text) {
    return ParseInteger<int>(text);
}
std::int64_t ParseInt64(std::string_view text) {
    return ParseInteger<std::int64_t>(text);
}

// "Infinity" and "NaN" count as valid here, so callers that need a finite number must check for
// it.
float ParseFloat(std::string_view text) {
    float value = 0;
    if (!TryParseFloat(text, value)) text_detail::ThrowNotA(text, "float");
    return value;
}

double ParseDouble(std::string_view text) {
    double value = 0;
    if (!TryParseDouble(text, value)) text_detail::ThrowNotA(text, "double");
    return value;
}

bool ParseBool(std::string_view text) {
    bool value = false;
    if (!TryParseBool(text, value)) text_detail::ThrowNotA(text, "flag (True or False)");
    return value;
}

// An empty format selects the shortest digits, so 0.1f prints "0.1".
std::string FloatToString(float value) {
    return FormatFloating(value, {});
}
std::string DoubleToString(double value) {
    return FormatFloating(value, {});
}
std::string BoolToString(bool value) {
    return value ? "True" : "False";
}

std::string FormatFloat(float value, std::string_view format) {
    return FormatFloating(value, format);
}
std::string FormatDouble(double value, std::string_view format) {
    return FormatFloating(value, format);
}

}  // namespace engine
