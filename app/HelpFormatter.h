#pragma once

#include <CLI/Formatter.hpp>
#include <string>

namespace App {

// --help as a reader and help2man want it: "-h, --help", an option's argument as its own short text
// (or its type's name without the validator's description), and no "Excludes:" lists, which the
// descriptions say in words. The man page is made from this help.
class HelpFormatter : public CLI::Formatter {
public:
    std::string make_option_name(const CLI::Option* option, bool isPositional) const override;
    std::string make_option_opts(const CLI::Option* option) const override;
};

}  // namespace App
