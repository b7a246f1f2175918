#pragma once
// Custom properties of Tiled layers and objects turned into authored values in the object
// format of ObjectLoader:
//   - a property of a class type named after a component ("Coin" = {"value": 2}) sets the fields
//     of that component (the Tiled project file declares every component class);
//   - "Component.field" sets one field;
//   - "layer" (physics layer name) and "active" (bool) set the object's own values.
// Object properties ({"type": "object"}) become references to the object with that Tiled id.
#include "platform/core/core.h"

namespace elf {

// Adds the values of `properties` to `object` (its "components" list and own keys). Properties
// that mean nothing here are errors; `reserved` names are left for the caller.
void applyTiledProperties(const Json& properties, Json& object, LoadContext& ctx,
                          std::initializer_list<std::string_view> reserved = {});

// A Tiled colour "#AARRGGBB" or "#RRGGBB" in our "#RRGGBBAA" form.
std::string tiledColor(const std::string& c);

}  // namespace elf
