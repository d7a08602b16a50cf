/*
 * Adjusts how CLI11 prints an option's names and argument, leaving the rest of the help's layout
 * to the base formatter.
 */
#include "app/HelpFormatter.h"

#include <CLI/App.hpp>
#include <CLI/Option.hpp>

namespace App {

std::string HelpFormatter::make_option_name(const CLI::Option* option, bool isPositional) const {
    std::string names;
    for (const char c : CLI::Formatter::make_option_name(option, isPositional)) {
        names += c;
        if (c == ',') names += ' ';
    }
    return names;
}

std::string HelpFormatter::make_option_opts(const CLI::Option* option) const {
    if (!option->get_option_text().empty()) return " " + option->get_option_text();
    // A flag takes no value, so nothing follows its name.
    if (option->get_type_size() == 0) return {};
    const std::string type = option->get_type_name();
    // Without a colon, find returns npos and substr keeps the whole name.
    return " " + type.substr(0, type.find(':'));
}

}  // namespace App
