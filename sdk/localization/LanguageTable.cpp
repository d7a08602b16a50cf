/*
 * Turns JSON text into a table of terms, checking the shape as it goes and giving up at the first
 * fault. Read loads the file and leaves the rest to Parse. Error texts are the tail of a sentence,
 * so the caller puts the file's name in front.
 */
#include "sdk/localization/LanguageTable.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace Platform {

std::optional<LanguageTable> LanguageTable::Read(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file passes through as empty text and is refused by Parse as not being a JSON
    // object.
    text << in.rdbuf();
    return Parse(text.str(), error);
}

std::optional<LanguageTable> LanguageTable::Parse(std::string_view text, std::string& error) {
    // The false turns exceptions off: malformed text comes back as a discarded value, tested next.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = "is not a JSON object";
        return std::nullopt;
    }
    LanguageTable table;
    const auto code = root.find("code");
    if (code == root.end() || !code->is_string() || code->get<std::string>().empty()) {
        error = "has no \"code\" text";
        return std::nullopt;
    }
    table.code_ = code->get<std::string>();
    table.name_ = root.value("name", table.code_);
    // May be absent, which means left-to-right; a value of another type, such as "yes", refuses
    // the table.
    if (const auto rtl = root.find("rightToLeft"); rtl != root.end()) {
        if (!rtl->is_boolean()) {
            error = "has a \"rightToLeft\" that is not true or false";
            return std::nullopt;
        }
        table.rightToLeft_ = rtl->get<bool>();
    }
    const auto terms = root.find("terms");
    if (terms == root.end() || !terms->is_object()) {
        error = "has no \"terms\" object";
        return std::nullopt;
    }
    for (const auto& [term, translation] : terms->items()) {
        // One translation that is not text refuses the whole table, not just that term.
        if (!translation.is_string()) {
            error = "has a term \"" + term + "\" whose translation is not text";
            return std::nullopt;
        }
        table.terms_.emplace(term, translation.get<std::string>());
    }
    return table;
}

const std::string* LanguageTable::Find(std::string_view term) const {
    const auto found = terms_.find(term);
    // Points into the table, so it must not be kept beyond the table's life.
    return found == terms_.end() ? nullptr : &found->second;
}

}  // namespace Platform
