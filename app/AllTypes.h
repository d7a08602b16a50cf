#pragma once

namespace App {

// Every library's types and asset kinds, from the bottom of the stack up: once, before anything loads.
void RegisterAllTypes();

}  // namespace App
