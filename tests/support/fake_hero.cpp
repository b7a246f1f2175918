#include "support/fake_hero.h"

namespace elf::test {

ELF_REGISTER(FakeHero)

}  // namespace elf::test
