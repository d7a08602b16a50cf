#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/SceneLoadError.h"

namespace Engine {

class Asset;
class Object;
class TypeInfo;

// Where a loader is (file, object path, field) and the services fields need while loading:
// asset lookups, and object references resolved once the whole file is built.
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
    // The object at a path of names ("Canvas/MainMenu"; "Canvas/MainMenu:Type" picks a component).
    // With `componentType`, the first component of that type on it. Fails when nothing is there.
    virtual Object* Resolve(std::string_view path, const TypeInfo* componentType) = 0;
    virtual std::shared_ptr<Asset> LoadAsset(std::string_view path) = 0;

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
