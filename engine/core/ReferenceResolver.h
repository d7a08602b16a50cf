#pragma once

#include <string_view>

namespace Engine {

class LoadContext;
class Object;
class TypeInfo;

// What a load context offers when its file holds objects to point at (a scene or prefab file).
class ReferenceResolver {
public:
    virtual ~ReferenceResolver() = default;

    // The object at a path of names ("Canvas/MainMenu"; "Canvas/MainMenu:Type" picks a component).
    // With `componentType`, the first component of that type on it. Fails when nothing is there.
    virtual Object* Resolve(std::string_view path, const TypeInfo* componentType) = 0;

    // The resolver of `context`; fails the load when it has none.
    static ReferenceResolver& Of(LoadContext& context);
};

}  // namespace Engine
