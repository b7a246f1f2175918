/*
 * Each type binds field names to its members in a static describe, through which content can fill
 * them.
 */
#pragma once
// Component and record types the content fixtures in tests/fixtures/content name.
#include <memory>

#include "platform/content/content_library.h"
#include "platform/core/core.h"

namespace elf::test {

// A plain record, not a component: it lives inside a trap's field rather than on an object.
struct FixtureEffect {
  float duration = 1, ratio = 1;
  static void describe(TypeBuilder<FixtureEffect>& t) {
    t.field("duration", &FixtureEffect::duration).field("ratio", &FixtureEffect::ratio);
  }
};

class FixturePortal : public Component {
 public:
  float delay = 0;
  // A handle refers to the other portal's object without owning it.
  Handle<SceneObject> partner;
  static void describe(TypeBuilder<FixturePortal>& t) {
    t.field("delay", &FixturePortal::delay).field("partner", &FixturePortal::partner);
  }
};

class FixtureTrap : public Component {
 public:
  // Null until something sets it.
  std::shared_ptr<FixtureEffect> effect;
  static void describe(TypeBuilder<FixtureTrap>& t) { t.field("effect", &FixtureTrap::effect); }
};

inline std::filesystem::path fixtureContent() { return std::filesystem::path(ELF_FIXTURES_DIR) / "content"; }

}  // namespace elf::test
