// The file-name gate: a name it lets through, joined to a folder, must name an entry directly inside
// that folder and nothing else.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "engine/system/InputGates.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view name(reinterpret_cast<const char*>(data), size);
    if (!Engine::InputGates::IsSafeFileName(name)) return 0;
    Require(!name.empty() && name.size() <= Engine::InputGates::maxFileNameLength);
    Require(std::all_of(name.begin(), name.end(), IsNameCharacter));
    const std::filesystem::path folder = "/data/store";
    const std::filesystem::path joined = (folder / name).lexically_normal();
    Require(joined.parent_path() == folder && joined.filename() == std::filesystem::path(name));
    return 0;
}
