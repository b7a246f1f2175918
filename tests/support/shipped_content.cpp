// Game code reads its data assets (the level catalogue, help pages, settings) from the shipped
// content folder in every test, also in those that build their scenes without installing it.
#include "progress/data_assets.h"

namespace {
const bool kShippedDataAssets = (elf::setDataAssetRoot(ELF_TEST_CONTENT_DIR), true);
}  // namespace
