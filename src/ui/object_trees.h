#pragma once
// Object trees kept in the engine's template store to be cloned: resources such as
// "UI/LevelTransition" (content/UI/LevelTransition.json) and templates such as "UI/PlayerUI"
// (content/templates/UI/PlayerUI.json). Each is read once per engine; errors are logged with
// the file, the object and the field, and give none.
#include <string>

#include "platform/core/core.h"

namespace elf {

const SceneObject* LoadResourceTree(Engine& engine, const std::string& resourcePath);
const SceneObject* LoadTemplateTree(Engine& engine, const std::string& templatePath);

}  // namespace elf
