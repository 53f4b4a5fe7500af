#pragma once
// The page object kinds. Each is a plain copyable value; the page holds them in order.
#include "model/TGShape.h"
#include "model/TPlotBox.h"
#include "model/TPlotImage.h"
#include "model/TTextBox.h"
