#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// One language's terms, read from a JSON file:
//   {"code": "de", "name": "Deutsch", "rightToLeft": false, "terms": {"Menu/Play": "SPIELEN", ...}}
class LanguageTable {
public:
    // Null with `error` set when the file is missing, not JSON, or not shaped as above.
    [[nodiscard]] static std::optional<LanguageTable> Read(const std::filesystem::path& file,
                                                           std::string& error);
    [[nodiscard]] static std::optional<LanguageTable> Parse(std::string_view text, std::string& error);

    [[nodiscard]] const std::string& code() const { return code_; }
    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] bool rightToLeft() const { return rightToLeft_; }
    [[nodiscard]] const std::map<std::string, std::string, std::less<>>& terms() const { return terms_; }
    // The translation of `term`, or null when this table lacks it.
    [[nodiscard]] const std::string* Find(std::string_view term) const;

private:
    std::string code_;
    std::string name_;
    bool rightToLeft_ = false;
    std::map<std::string, std::string, std::less<>> terms_;
};

}  // namespace Platform
