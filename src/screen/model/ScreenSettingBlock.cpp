/*
 * Switches on bytes 3 to 13 of a new setting block.
 */
#include "screen/model/ScreenSettingBlock.h"

ScreenSettingBlock::ScreenSettingBlock()
{
    for (std::size_t i = ErrPathWithoutExplosion; i < kSize; ++i)
        bytes[i] = 1;
}
