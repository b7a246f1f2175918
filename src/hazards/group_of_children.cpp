/*
 * Destroys its own object on the first frame that finds no children, even if it never had one.
 */
#include "hazards/group_of_children.h"

namespace elf {

void GroupOfChildren::onFrame() {
  if (transform().children().empty()) engine().destroy(object());
}

ELF_REGISTER(GroupOfChildren)

}  // namespace elf
