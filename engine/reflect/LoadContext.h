#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/SceneLoadError.h"

namespace Engine {

// Where a loader is (file, object path, field), and the work it leaves until the whole file is
// built (object references). A file's own loader adds what its fields can point at.
class LoadContext {
public:
    virtual ~LoadContext() = default;

    std::string file;
    std::string objectPath;
    std::string field;

    // Throws SceneLoadError naming file, object path and field.
    [[noreturn]] void Fail(std::string_view reason) const;
    [[nodiscard]] std::string Where() const;

    // Runs `fixup` after every object of the file exists, with this location restored for messages.
    void Defer(std::function<void(LoadContext&)> fixup);
    void RunDeferred();

private:
    struct Pending {
        std::string objectPath;
        std::string field;
        std::function<void(LoadContext&)> fixup;
    };
    std::vector<Pending> pending_;
};

}  // namespace Engine
