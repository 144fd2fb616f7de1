/*
 * Cuts the bare method name out of the compiler's signature text, or gives "callback" when it
 * finds none.
 */
#include "shell/clock/tick_listener.h"

namespace Tovarin::clock_detail {

std::string MethodNameFromSignature(std::string_view signature) {
    // GCC writes "... [with auto Method = &Tovarin::ChestView::OnTick; ...]".
    constexpr std::string_view marker = "Method = ";
    size_t start = signature.find(marker);
    if (start == std::string_view::npos) return "callback";
    start += marker.size();
    size_t end = signature.find_first_of(";]", start);
    std::string_view pointer = signature.substr(start, end == std::string_view::npos ? end : end - start);
    size_t scope = pointer.rfind("::");
    // "&Tovarin::ChestView::OnTick" becomes "OnTick" here; a name without a scope keeps its '&'
    // for the loop below to strip.
    if (scope != std::string_view::npos) pointer.remove_prefix(scope + 2);
    while (!pointer.empty() && pointer.front() == '&') pointer.remove_prefix(1);
    return pointer.empty() ? std::string("callback") : std::string(pointer);
}

}  // namespace Tovarin::clock_detail
