// The obscured store's read path: any text may sit under an entry key (an old build, a hand-edited or
// damaged store). Reading must never fail, and what the store writes must read back unchanged.
// Input: the setting's key, a newline, then the stored entry text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/system/Prefs.h"
#include "game/settings/TolPlayerPrefs.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

// Eight bytes of the input as a number to write, so round trips see both small and extreme values.
std::int64_t NumberFrom(std::string_view text) {
    std::uint64_t bits = 0;
    if (text.empty()) return 0;
    std::memcpy(&bits, text.data(), std::min(text.size(), sizeof bits));
    return static_cast<std::int64_t>(bits);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    const std::string_view key = input.substr(0, newline);
    const std::string_view stored =
        newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);

    const std::string entryKey = Tol::TolPlayerPrefs::GetKey(key);
    Require(entryKey.ends_with(key) && entryKey == Tol::TolPlayerPrefs::GetKey(key));

    Engine::Prefs::DeleteAll();
    Engine::Prefs::SetString(entryKey, stored);
    static_cast<void>(Tol::TolPlayerPrefs::GetInt(key));
    static_cast<void>(Tol::TolPlayerPrefs::GetLong(key));
    Require(Engine::Prefs::GetString(entryKey) == stored);  // a read never rewrites the entry

    const std::int64_t number = NumberFrom(stored);
    Tol::TolPlayerPrefs::SetLong(key, number);
    Require(Tol::TolPlayerPrefs::GetLong(key) == number);
    Tol::TolPlayerPrefs::SetInt(key, static_cast<std::int32_t>(number));
    Require(Tol::TolPlayerPrefs::GetInt(key) == static_cast<std::int32_t>(number));
    Tol::TolPlayerPrefs::SetString(key, stored);
    Require(Tol::TolPlayerPrefs::GetString(key) == stored);
    return 0;
}
