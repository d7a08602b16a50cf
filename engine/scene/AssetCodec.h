/*
 * Lets a shared pointer to an Asset, or to a class derived from it, be a field written in JSON as
 * an asset path, with null for no asset. Load fetches the asset and narrows it to the field's
 * type, and Dump writes back the path stored in the asset.
 */
#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/reflect/FieldCodec.h"

namespace Engine {

class Asset;

template <typename T>
struct IsAssetPointer : std::false_type {};
template <typename A>
requires std::derived_from<A, Asset>
struct IsAssetPointer<std::shared_ptr<A>> : std::true_type {
    using AssetType = A;
};

namespace codec_detail {
// The asset at `path` from the asset database; a failure fails the load where it is.
std::shared_ptr<Asset> LoadAsset(const std::string& path, LoadContext& context);
}  // namespace codec_detail

template <typename A>
requires IsAssetPointer<A>::value struct FieldCodec<A> : PlainCopy<A> {
    using AssetType = typename IsAssetPointer<A>::AssetType;
    static constexpr const char* kind = "asset";
    static void Load(const Json& v, A& out, LoadContext& c) {
        if (v.is_null()) {
            out.reset();
            return;
        }
        if (!v.is_string()) c.Fail("expected an asset path");
        // The cast gives null for an asset of another class, which the next line reports.
        out = std::dynamic_pointer_cast<AssetType>(codec_detail::LoadAsset(v.get<std::string>(), c));
        if (!out) c.Fail("asset '" + v.get<std::string>() + "' is of the wrong kind");
    }
    static Json Dump(const A& v) { return v ? Json(v->path) : Json(nullptr); }
};

}  // namespace Engine
