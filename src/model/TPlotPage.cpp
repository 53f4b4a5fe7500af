/*
 * Copies a whole page but keeps the target's own Rotate switch.
 */
#include "model/TPlotPage.h"

namespace corvix {

void TPlotPage::assignFrom(const TPlotPage& src) {
    const bool keepRotate = Rotate;
    *this = src;
    Rotate = keepRotate;
}

} // namespace corvix
