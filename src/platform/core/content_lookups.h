#pragma once
// What loading asks the content layer of one engine for: templates by content name,
// physics layers by name and assets by type and path. The content layer and the audio assets
// fill it in when they are installed; a LoadContext asks the one of the engine it loads for.
#include <any>
#include <functional>
#include <map>
#include <string>
#include <typeindex>

namespace elf {

class Engine;
class LoadContext;
class SceneObject;

class ContentLookups {
 public:
  explicit ContentLookups(Engine&) {}

  using LayerLookup = std::function<int(const std::string&)>;
  using TemplateLookup = std::function<const SceneObject*(const std::string&, LoadContext&)>;
  using AssetResolver = std::function<std::any(const std::string& path, LoadContext&)>;

  void setLayerLookup(LayerLookup lookup) { layers_ = std::move(lookup); }
  int layerByName(const std::string& name) const { return layers_ ? layers_(name) : -1; }
  void setTemplateLookup(TemplateLookup lookup) { templates_ = std::move(lookup); }
  const SceneObject* templateByName(const std::string& path, LoadContext& ctx) const {
    return templates_ ? templates_(path, ctx) : nullptr;
  }
  void setAssetResolver(std::type_index type, AssetResolver resolver) { resolvers_[type] = std::move(resolver); }
  // The resolver in place for a type (empty when none), so another can be put in front of it.
  AssetResolver assetResolver(std::type_index type) const {
    auto it = resolvers_.find(type);
    return it == resolvers_.end() ? AssetResolver{} : it->second;
  }

 private:
  LayerLookup layers_;
  TemplateLookup templates_;
  std::map<std::type_index, AssetResolver> resolvers_;
};

ContentLookups& contentLookups(Engine& engine);

}  // namespace elf
