#include "ui/object_trees.h"

#include "platform/content/content_library.h"
#include "progress/data_assets.h"

namespace elf {
namespace {
ContentLibrary& library(Engine& engine) {
  ContentLibrary& lib = content(engine);
  // An engine set up without the whole content folder (a test) reads the shipped one.
  if (lib.root().empty()) lib.setRoot(dataAssetRoot());
  return lib;
}
}  // namespace

const SceneObject* LoadResourceTree(Engine& engine, const std::string& resourcePath) {
  return library(engine).resourceTree(resourcePath);
}

const SceneObject* LoadTemplateTree(Engine& engine, const std::string& templatePath) {
  LoadContext ctx(engine, templatePath);
  const SceneObject* tmpl = library(engine).templateTree(templatePath, ctx);
  if (!tmpl && ctx.ok()) ctx.error("no template '" + templatePath + "'");
  ContentLibrary::report(ctx);
  return tmpl;
}

}  // namespace elf
