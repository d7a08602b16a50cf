#pragma once

#include <memory>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/reflect/FieldCodec.h"

namespace Engine {

template <typename T>
class Ref;

namespace codec_detail {
// Resolves `value` (a path string or null) into `out` once the file is built.
void LoadReference(const Json& value, std::shared_ptr<ObjectLiveness>& out, const TypeInfo* componentType,
                   bool wantGameObject, LoadContext& context);
std::shared_ptr<ObjectLiveness> MapReference(const std::shared_ptr<ObjectLiveness>& ref,
                                             CopyContext& context);
Json DumpReference(const std::shared_ptr<ObjectLiveness>& ref);
}  // namespace codec_detail

template <typename T>
struct FieldCodec<Ref<T>> {
    static constexpr const char* kind = "reference";
    static void Load(const Json& v, Ref<T>& out, LoadContext& c) {
        // A Ref is a liveness handle; the loader fills it in place once the file is built.
        auto& raw = const_cast<std::shared_ptr<ObjectLiveness>&>(out.Raw());
        if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Object>) {
            codec_detail::LoadReference(v, raw, nullptr, std::is_same_v<T, GameObject>, c);
        } else {
            codec_detail::LoadReference(v, raw, &TypeOf<T>(), false, c);
        }
    }
    static void Copy(const Ref<T>& source, Ref<T>& destination, CopyContext& c) {
        destination = Ref<T>::FromRaw(codec_detail::MapReference(source.Raw(), c));
    }
    static Json Dump(const Ref<T>& v) { return codec_detail::DumpReference(v.Raw()); }
};

}  // namespace Engine
