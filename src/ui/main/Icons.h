#pragma once
#include "app/Commands.h"
#include <QIcon>

namespace corvix {

// The tool-bar picture of a command (drawn, so the program needs no image files).
QIcon commandIcon(Cmd id);

} // namespace corvix
