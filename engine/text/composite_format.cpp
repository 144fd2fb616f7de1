/*
 * Expands a composite format text in a single pass from left to right. Plain characters and
 * doubled braces are copied; an item is parsed into index, alignment and item format, then its
 * argument is turned into text by FormatArg::ToString and padded. A fault in the text throws at
 * the point where the scan meets it, so no partial result is returned.
 */
#include "engine/text/composite_format.h"

#include "engine/text/format_exception.h"
#include "engine/text/number_text.h"

namespace engine {

namespace {

[[noreturn]] void BadComposite(std::string_view format) {
    throw FormatException("Format text '" + std::string(format) + "' is not valid");
}

// Alignment counts characters, not UTF-8 bytes.
size_t CodePoints(std::string_view text) {
    size_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte letter counts
    // once.
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

std::string FormatArg::ToString(std::string_view format) const {
    switch (kind_) {
        case Kind::Signed:
            // The value was widened to 64 bits, so the size of its original type is passed along.
            return text_detail::FormatSigned(signed_, format, byteSize_);
        case Kind::Unsigned:
            return text_detail::FormatUnsigned(unsigned_, format, byteSize_);
        case Kind::Float:
            // Widening a float to double loses nothing, so the cast gives back the exact original
            // and it is formatted with a float's precision.
            return FormatFloat(static_cast<float>(double_), format);
        case Kind::Double:
            return FormatDouble(double_, format);
        // A flag is kept in signed_ as 0 or 1. Flags and texts ignore the item's format.
        case Kind::Bool:
            return BoolToString(signed_ != 0);
        case Kind::Text:
            return text_;
        case Kind::DateTime:
            return dateTime_.ToString(format);
        case Kind::TimeSpan:
            return timeSpan_.ToString(format);
    }
    return {};
}

std::string FormatArgs(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(format.size() + 16);
    size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out.push_back('}');
                i += 2;
                continue;
            }
            BadComposite(format);
        }
        if (c != '{') {
            out.push_back(c);
            ++i;
            continue;
        }
        // Doubled braces are consumed in pairs, so "{{0}}" gives the plain text "{0}" and uses no
        // argument.
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }
        // {index[,alignment][:format]}
        ++i;
        size_t index = 0;
        size_t digits = 0;
        while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
            index = index * 10 + static_cast<size_t>(format[i] - '0');
            // Tested after each digit, so the value before the next multiplication is at most
            // 1000000 and cannot overflow. The alignment below is limited in the same way.
            if (index > 1'000'000) BadComposite(format);
            ++i;
            ++digits;
        }
        if (digits == 0) BadComposite(format);
        while (i < format.size() && format[i] == ' ') ++i;
        int alignment = 0;
        if (i < format.size() && format[i] == ',') {
            ++i;
            while (i < format.size() && format[i] == ' ') ++i;
            bool left = false;
            if (i < format.size() && format[i] == '-') {
                left = true;
                ++i;
            }
            size_t alignDigits = 0;
            while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
                alignment = alignment * 10 + (format[i] - '0');
                if (alignment > 1'000'000) BadComposite(format);
                ++i;
                ++alignDigits;
            }
            if (alignDigits == 0) BadComposite(format);
            if (left) alignment = -alignment;
            while (i < format.size() && format[i] == ' ') ++i;
        }
        std::string_view itemFormat;
        if (i < format.size() && format[i] == ':') {
            size_t start = ++i;
            // The first closing brace ends the item, so a doubled one is no escape here: in
            // "{0:00}}}" the format is "00" and the remaining pair prints one brace.
            while (i < format.size() && format[i] != '}') {
                if (format[i] == '{') BadComposite(format);
                ++i;
            }
            itemFormat = format.substr(start, i - start);
        }
        if (i >= format.size() || format[i] != '}') BadComposite(format);
        ++i;
        // Checked once the whole item has been parsed, so a malformed item is reported as such
        // even when its index is too high as well.
        if (index >= args.size())
            throw FormatException("Format text '" + std::string(format) + "' names argument " +
                                  std::to_string(index) + " of " + std::to_string(args.size()));
        std::string text = args[index].ToString(itemFormat);
        // The width is a minimum; longer text is never cut. With "abc", "{0,5}" puts two blanks
        // before it and "{0,-5}" two after it.
        const size_t width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
        const size_t length = CodePoints(text);
        if (length < width && alignment > 0) out.append(width - length, ' ');
        out += text;
        if (length < width && alignment < 0) out.append(width - length, ' ');
    }
    return out;
}

}  // namespace engine
