// The two fonts of the user interface, normal and bold: the dialogs letter their controls with
// them and the band's icon rows their captions. Both are made on first use and kept for the life
// of the module.
#pragma once

#include "platform/graphics.h"

namespace ts {

const platform::graphics::Font& GetUiFont(bool bold);

}  // namespace ts
