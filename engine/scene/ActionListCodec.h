#pragma once

#include "engine/reflect/FieldCodec.h"

namespace Engine {

class ActionList;

// An action list in a file: [{"target": "Path/To:Type", "method": "Name", "argument": ...}, ...].
template <>
struct FieldCodec<ActionList> {
    static constexpr const char* kind = "actions";
    static void Load(const Json& value, ActionList& out, LoadContext& context);
    static void Copy(const ActionList& source, ActionList& destination, CopyContext& context);
    static Json Dump(const ActionList& actions);
};

}  // namespace Engine
