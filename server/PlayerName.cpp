/*
 * Checks a display name by its length, then its characters, then its outer spaces, and returns the
 * first rule it breaks.
 */
#include "server/PlayerName.h"

#include <algorithm>

namespace Server {

namespace {

bool Allowed(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
           c == '_' || c == '-' || c == '.';
}

}  // namespace

std::string PlayerName::Problem(std::string_view name) {
    if (name.empty() || name.size() > maxLength) return "a name has 1 to 16 characters";
    if (!std::all_of(name.begin(), name.end(), Allowed))
        return "a name has only letters, digits, spaces, '_', '-' and '.'";
    // The first check has ruled out an empty name, for which front() and back() are undefined.
    if (name.front() == ' ' || name.back() == ' ') return "a name neither starts nor ends with a space";
    return {};
}

}  // namespace Server
