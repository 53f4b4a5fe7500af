#pragma once
// The formula language of the "Formula Y=" command: an expression of X evaluated by a
// recursive-descent parser that computes while it parses.
#include "base/Outcome.h"
#include "data/TPlotData.h"
#include <QString>

namespace corvix {

// Floating-point faults are detected, never trapped: each ends the formula command.
enum class FormulaFault {
    None,
    SqrtNegative,  // SQRT of a negative number
    LnNegative,    // LN of a negative number
    LnZero,        // LN 0
    NegativeBase,  // a negative base of "^"
    ExpOverflow,   // EXP beyond the double range
    FactOverflow,  // FACT beyond 170
    PowerOverflow, // "^" beyond the double range
    TooDeep,       // nesting beyond the evaluator's depth limit
};

QString faultText(FormulaFault fault);

struct FormulaResult {
    double value = 0.0;
    bool error = false;    // the formula is not valid in full (the value is meaningless)
    int errorPosition = 0; // 1-based, when error
    FormulaFault fault = FormulaFault::None; // with a fault, error is set too
};

// A formula prepared once (upper case, a leading "." or "+", PI) and evaluated per row.
class Formula {
  public:
    static constexpr int kDepthLimit = 200;

    explicit Formula(const QString& text);
    FormulaResult evaluate(double x) const;
    const QString& prepared() const { return text_; }

  private:
    QString text_;
};

// Returns the value of `formula` for X = x; `error` is set when the formula is not valid in
// full, and `errorPosition` is then the position reached minus one, at least 1.
double EvaluateFormula(const QString& formula, int& errorPosition, bool& error, double x,
                       FormulaFault* fault = nullptr);

struct FormulaColumnSummary {
    qsizetype rowsEvaluated = 0; // rows whose X cell is a number
    qsizetype errorRows = 0;     // of those, rows that got "error"
};

// Fills `column` of `data` with the formula's value for the X of each row, in general
// format with 8 significant digits; "error" where the formula does not evaluate; rows whose
// X cell is not a number keep their cell. A floating-point fault ends the command with its
// message; rows already written keep their new values.
Outcome<FormulaColumnSummary> ApplyFormulaToColumn(TPlotData& data, int column,
                                                   const QString& formula);

} // namespace corvix
