/*
 * Registers the three fixture types so that content can name them.
 */
#include "support/content_fixture.h"

namespace elf::test {
ELF_REGISTER(FixtureEffect)
ELF_REGISTER(FixturePortal)
ELF_REGISTER(FixtureTrap)
}  // namespace elf::test
