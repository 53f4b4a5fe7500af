#pragma once
// The printer of a machine that has none, and of every test and command-line run.
#include "ports/Ports.h"

namespace corvix {

// A4 at 600 dots per inch with 100-dot margins: the printer of a machine that has none, and
// of every test and command-line run, so that every figure is the same everywhere.
class VirtualPrinter : public PrinterPort {
  public:
    explicit VirtualPrinter(int dpi = 600);
    QString name() const override;
    bool isVirtual() const override { return true; }
    PrinterGeometry geometry(Orientation o) const override;

  private:
    int dpi_;
};

} // namespace corvix
