// Feeds arbitrary text to the formula evaluator and the formula command, and checks what
// callers rely on: an error position of at least 1 whenever the formula is refused, faults
// only with the error flag, the same result on a second evaluation, and a command that
// writes every row (or stops at a fault) without changing the column's length.
#include "data/Formula.h"
#include <cmath>
#include <cstdint>
#include <cstdlib>

using namespace corvix;

namespace {

void check(bool ok) {
    if (!ok)
        std::abort();
}

bool same(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096)
        return 0;
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const Formula f(text);
    for (double x : {0.0, 1.0, -2.5, 1e300, -1e-300, std::nan("")}) {
        const FormulaResult r = f.evaluate(x);
        check(!r.error || r.errorPosition >= 1);
        check(r.fault == FormulaFault::None || r.error);
        const FormulaResult again = f.evaluate(x);
        check(again.error == r.error && again.fault == r.fault &&
              again.errorPosition == r.errorPosition);
        check(r.error || same(again.value, r.value));
        int position = 0;
        bool error = false;
        FormulaFault fault = FormulaFault::None;
        const double v = EvaluateFormula(text, position, error, x, &fault);
        check(error == r.error && fault == r.fault && position == r.errorPosition);
        check(error || same(v, r.value));
    }

    TPlotData d;
    d.Columns.resize(2);
    d.Columns[0].setCells({"X", "0", "1", "-3", "text", "1E5"});
    d.Columns[1].setCells({"Y", "a"});
    const auto outcome = ApplyFormulaToColumn(d, 1, text);
    check(d.Columns[1].cellCount() == 6);
    check(d.Columns[1].cell(0) == QStringLiteral("Y"));
    check(d.Columns[1].cell(4) == QString());
    if (outcome.ok())
        check(outcome.value().rowsEvaluated == 4);
    else
        check(!outcome.error().text.isEmpty());
    return 0;
}
