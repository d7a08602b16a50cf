/*
 * Decides whether text from outside may be used as a URL or file name, and rewrites text for
 * logging. The URL check goes from the whole to the parts: length and characters, scheme, then the
 * authority, split into host and port. Path, query and fragment get only the character check. The
 * functions keep no state, and the checks accept or refuse without altering the text.
 */
#include "engine/system/InputGates.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace Engine {

namespace {

// Plain ASCII ranges, so the locale has no effect and bytes above 0x7f never count as letters.
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsHexDigit(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// RFC 3986: unreserved, reserved and the percent sign. Everything else (space, quotes, angle brackets,
// backslash, control and non-ASCII bytes) must arrive percent-encoded.
bool IsUriCharacter(char c) {
    constexpr std::string_view punctuation = "-._~:/?#[]@!$&'()*+,;=%";
    return IsLetter(c) || IsDigit(c) || punctuation.find(c) != std::string_view::npos;
}

bool HasOnlyUriCharacters(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!IsUriCharacter(text[i])) return false;
        if (text[i] == '%') {
            // Both digits must lie inside the text: "%2F" passes, while "%2" at the end and "%zz"
            // are refused.
            if (i + 2 >= text.size() || !IsHexDigit(text[i + 1]) || !IsHexDigit(text[i + 2])) return false;
        }
    }
    return true;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    // Given both ends, std::equal also compares lengths, so "http" does not match "https".
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [&lower](char x, char y) { return lower(x) == lower(y); });
}

bool IsHostLabel(std::string_view label) {
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    return std::all_of(label.begin(), label.end(),
                       [](char c) { return IsLetter(c) || IsDigit(c) || c == '-'; });
}

// Checks one dot-separated label per round. An empty label fails, which refuses "a..b" and also a
// trailing dot.
bool IsHostName(std::string_view host) {
    if (host.empty() || host.size() > 253) return false;
    while (true) {
        const std::size_t dot = host.find('.');
        if (!IsHostLabel(host.substr(0, dot))) return false;
        if (dot == std::string_view::npos) return true;
        host.remove_prefix(dot + 1);
    }
}

// Checks the shape only: brackets, at least two colons, and hex digits, colons or dots between.
// The shortest accepted is "[::]", hence the minimum of four.
bool IsIpv6Literal(std::string_view host) {
    if (host.size() < 4 || host.front() != '[' || host.back() != ']') return false;
    const std::string_view inner = host.substr(1, host.size() - 2);
    return std::count(inner.begin(), inner.end(), ':') >= 2 &&
           std::all_of(inner.begin(), inner.end(),
                       [](char c) { return IsHexDigit(c) || c == ':' || c == '.'; });
}

bool IsPort(std::string_view port) {
    // Five digits at most keep the sum below within 99999, so it cannot overflow an int.
    if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), IsDigit)) return false;
    int value = 0;
    for (char c : port) value = value * 10 + (c - '0');
    return value >= 1 && value <= 65535;
}

// host[:port] without user info.
bool IsAuthority(std::string_view authority) {
    if (authority.find('@') != std::string_view::npos) return false;
    std::size_t hostEnd = std::min(authority.find(':'), authority.size());
    // An IPv6 host contains colons itself, so it ends at its bracket: "[::1]:80" splits into
    // "[::1]" and ":80".
    if (authority.starts_with('[')) {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return false;
        hostEnd = close + 1;
    }
    const std::string_view host = authority.substr(0, hostEnd);
    const std::string_view afterHost = authority.substr(hostEnd);
    // Whatever follows the host must be a complete port, so "host:" and "[::1]x" are refused.
    if (!afterHost.empty() && !(afterHost.front() == ':' && IsPort(afterHost.substr(1)))) return false;
    return host.starts_with('[') ? IsIpv6Literal(host) : IsHostName(host);
}

}  // namespace

bool InputGates::IsOpenableUrl(std::string_view url) {
    if (url.empty() || url.size() > maxUrlLength || !HasOnlyUriCharacters(url)) return false;
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos) return false;
    const std::string_view scheme = url.substr(0, colon);
    if (!EqualsIgnoringCase(scheme, "http") && !EqualsIgnoringCase(scheme, "https")) return false;
    std::string_view rest = url.substr(colon + 1);
    if (!rest.starts_with("//")) return false;
    rest.remove_prefix(2);
    return IsAuthority(rest.substr(0, rest.find_first_of("/?#")));
}

bool InputGates::IsSafeFileName(std::string_view name) {
    if (name.empty() || name.size() > maxFileNameLength || name == ".") return false;
    // Refuses two dots in a row anywhere, so "a..b" fails too, while "a.b.c" passes.
    if (name.find("..") != std::string_view::npos) return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return IsLetter(c) || IsDigit(c) || c == '_' || c == '-' || c == '.'; });
}

std::string InputGates::PrintableForLog(std::string_view text, std::size_t maxLength) {
    std::string printable;
    // The cut counts input bytes, and an escaped byte prints as four characters, so the result can
    // be longer than maxLength.
    for (char c : text.substr(0, maxLength)) {
        // Where char is signed, a byte such as 0xe9 would be negative and print as ffffffe9.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f) {
            printable += c;
        } else {
            // Backslash, x, two hex digits and the terminating null.
            std::array<char, 5> escaped{};
            std::snprintf(escaped.data(), escaped.size(), "\\x%02x", byte);
            printable += escaped.data();
        }
    }
    if (text.size() > maxLength) printable += "...";
    return printable;
}

std::string InputGates::UrlForLog(std::string_view url) {
    const std::size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) return PrintableForLog(url);
    const std::size_t hostStart = schemeEnd + 3;
    const std::size_t authorityEnd = std::min(url.find_first_of("/?#", hostStart), url.size());
    const std::size_t at = url.substr(0, authorityEnd).rfind('@');
    if (at == std::string_view::npos || at < hostStart) return PrintableForLog(url);
    return PrintableForLog(std::string(url.substr(0, hostStart)) + "***" + std::string(url.substr(at)));
}

}  // namespace Engine
