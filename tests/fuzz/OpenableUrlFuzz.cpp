// The URL gate: whatever it lets through must be an absolute http(s) URL with nothing a browser or
// shell could read another way; the text of a refused URL must log as plain printable ASCII.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/system/InputGates.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

std::string Lowered(std::string_view text) {
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return lowered;
}

bool IsVisibleAscii(char c) {
    return c > ' ' && c < '\x7f';
}

void CheckAccepted(std::string_view url) {
    Require(url.size() <= Engine::InputGates::maxUrlLength);
    Require(std::all_of(url.begin(), url.end(), IsVisibleAscii));
    for (char forbidden : {'"', '<', '>', '\\', '`', '{', '}', '|', '^'}) {
        Require(url.find(forbidden) == std::string_view::npos);
    }
    const std::string lowered = Lowered(url);
    const bool http = lowered.starts_with("http://");
    Require(http || lowered.starts_with("https://"));
    const std::string_view rest = url.substr(http ? 7 : 8);
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    Require(!authority.empty() && authority.find('@') == std::string_view::npos);
    // Upper-case letters in the scheme do not change the verdict.
    Require(Engine::InputGates::IsOpenableUrl(lowered.substr(0, http ? 4 : 5) +
                                              std::string(url.substr(http ? 4 : 5))));
}

void CheckPrintable(std::string_view text) {
    const std::string printable = Engine::InputGates::PrintableForLog(text);
    Require(std::all_of(printable.begin(), printable.end(), [](char c) { return c >= ' ' && c < '\x7f'; }));
    Require(printable.size() <= 160 * 4 + 3);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view url(reinterpret_cast<const char*>(data), size);
    if (Engine::InputGates::IsOpenableUrl(url)) {
        CheckAccepted(url);
    } else {
        CheckPrintable(url);
    }
    return 0;
}
