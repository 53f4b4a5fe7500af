/*
 * Evaluates a formula in one variable X by recursive descent, and applies such a formula to a data
 * set column row by row. prepare normalises the text once: it upper-cases ASCII letters, replaces
 * carriage returns, fixes a leading dot or plus and spells out PI. Formula keeps the prepared
 * text, and each evaluate builds a fresh Evaluator over it. The Evaluator descends through
 * expression, term, power, signedFactor and factor, and the stopped flag ends every level.
 * evaluate turns the Evaluator's final state into a value, an error flag with a position, and a
 * fault; ApplyFormulaToColumn stops at the first fault.
 */
#include "data/Formula.h"

#include "base/NumberText.h"
#include "data/ColumnBuilder.h"
#include "data/Texts.h"
#include <cmath>
#include <numbers>
#include <string>

namespace corvix {

// FormulaFault::None maps to an empty string.
QString faultText(FormulaFault fault) {
    switch (fault) {
    case FormulaFault::SqrtNegative:
        return texts::faultSqrtNegative();
    case FormulaFault::LnNegative:
        return texts::faultLnNegative();
    case FormulaFault::LnZero:
        return texts::faultLnZero();
    case FormulaFault::NegativeBase:
        return texts::faultNegativeBase();
    case FormulaFault::ExpOverflow:
        return texts::faultExpOverflow();
    case FormulaFault::FactOverflow:
        return texts::faultFactOverflow();
    case FormulaFault::PowerOverflow:
        return texts::faultPowerOverflow();
    case FormulaFault::TooDeep:
        return texts::formulaTooDeep(Formula::kDepthLimit);
    case FormulaFault::None:
        break;
    }
    return QString();
}

namespace {

// The end of the text reads as a carriage return; a carriage return inside the text is
// replaced when the formula is prepared, so only the end matches it.
constexpr char16_t kEnd = 13;
// U+FFFD matches no digit, operator or function letter, so a carriage return in the formula stops
// the parse where it stands.
constexpr char16_t kNoMatch = 0xFFFD;

// pos and ch hold the current character; at() returns kEnd for any position outside 1..len, so
// reading past the end is harmless.
struct Evaluator {
    const char16_t* s;
    int len;
    int pos = 0; // 1-based; 0 before the first read
    char16_t ch = 0;
    double x;
    int depth = 0;
    bool stopped = false; // division by zero, a missing operand, a fault
    bool dividedByZero = false;
    FormulaFault fault = FormulaFault::None;

    char16_t at(int p) const { return p >= 1 && p <= len ? s[p - 1] : kEnd; }

    // Blanks are skipped everywhere, so the parse functions never see a space; past the end, ch
    // stays kEnd.
    void next() {
        do {
            ++pos;
            ch = at(pos);
        } while (ch == u' ');
    }

    // Only the first fault is kept; any later call just leaves the parse stopped.
    void setFault(FormulaFault f) {
        if (!stopped)
            fault = f;
        stopped = true;
    }

    static bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

    // + and - have the lowest precedence and group from the left: "1-2-3" gives -4.
    double expression() {
        double v = term();
        while (!stopped && (ch == u'+' || ch == u'-')) {
            const char16_t op = ch;
            next();
            const double t = term();
            // On a stop the partial value is returned as it stands; evaluate reports the error
            // from stopped.
            if (stopped)
                return v;
            v = op == u'+' ? v + t : v - t;
        }
        return v;
    }

    double term() {
        double v = power();
        while (!stopped && (ch == u'*' || ch == u'/')) {
            const char16_t op = ch;
            next();
            const double d = power();
            if (stopped)
                return v;
            if (op == u'*') {
                v *= d;
            } else if (d == 0.0) {
                // The row is marked "error" at position 1; the dividend stays the value.
                stopped = true;
                // This flag makes evaluate report position 1, whatever the current position is.
                dividedByZero = true;
                return v;
            } else {
                v /= d;
            }
        }
        return v;
    }

    // The power is computed as exp(b*ln a). A zero base gives 0 for any exponent, including 0^0
    // and 0^-1. Any negative base is a fault, even with an integer exponent such as (-2)^2. An
    // infinite result counts as overflow only when both inputs were finite.
    double raise(double a, double b) {
        if (a == 0.0)
            return 0.0;
        if (a < 0.0) {
            setFault(FormulaFault::NegativeBase);
            return 0.0;
        }
        const double r = std::exp(b * std::log(a));
        if (std::isinf(r) && std::isfinite(a) && std::isfinite(b)) {
            setFault(FormulaFault::PowerOverflow);
            return 0.0;
        }
        return r;
    }

    // ^ groups from the left: 2^3^2 is (2^3)^2 = 64.
    double power() {
        double v = signedFactor();
        while (!stopped && ch == u'^') {
            next();
            const double e = signedFactor();
            if (stopped)
                return v;
            v = raise(v, e);
        }
        return v;
    }

    // One leading minus binds to the factor before ^ is read, so -2^2 is raise(-2, 2), a
    // NegativeBase fault, while 2^-1 gives 0.5. A second minus reaches name() and stops the parse.
    double signedFactor() {
        if (ch == u'-') {
            next();
            return -factor();
        }
        return factor();
    }

    // Takes digits and dots, then after an E the next character whatever it is, then more digits
    // and dots. pos ends one past the number, so its text runs from start to pos-1, clamped to the
    // length.
    double number() {
        const int start = pos;
        while (isDigit(ch) || ch == u'.')
            next();
        if (ch == u'E') {
            next();
            next(); // the exponent's sign or first digit, whatever it is
            while (isDigit(ch) || ch == u'.')
                next();
        }
        // The text from the start up to the current position, blanks at either end dropped.
        int b = start;
        int e = std::min(pos - 1, len);
        while (b <= e && at(b) == u' ')
            ++b;
        while (e >= b && at(e) == u' ')
            --e;
        std::string text;
        text.reserve(static_cast<size_t>(e - b + 1 > 0 ? e - b + 1 : 0));
        for (int p = b; p <= e; ++p) {
            const char16_t c = at(p);
            // Only the character taken after E can be non-ASCII here, and it makes the number 0.
            if (c >= 0x80)
                return 0.0;
            text += static_cast<char>(c);
        }
        // A text that does not convert (such as "1 2") reads as 0.
        const double v = cellValue(text);
        return std::isnan(v) ? 0.0 : v;
    }

    // Compares a name with the text at the current position, blanks skipped as everywhere;
    // on a match the position moves to the name's last letter.
    bool matchName(const char16_t* name) {
        // The upper-cased text is compared, and blanks may stand between the letters, so "S I N"
        // matches SIN.
        if (ch != name[0])
            return false;
        int q = pos;
        for (int i = 1; name[i]; ++i) {
            do {
                ++q;
            } while (at(q) == u' ');
            if (at(q) != name[i])
                return false;
        }
        pos = q;
        ch = at(q);
        return true;
    }

    // depth counts nested factors through parentheses and function arguments; stopping at
    // kDepthLimit keeps the recursion bounded.
    double factor() {
        if (stopped)
            return 0.0;
        if (++depth > Formula::kDepthLimit) {
            setFault(FormulaFault::TooDeep);
            return 0.0;
        }
        double v = 0.0;
        if (isDigit(ch) || ch == u'.') {
            v = number();
        } else if (ch == u'(') {
            next();
            v = expression();
            // A missing closing parenthesis is accepted at the end: "(1+2" gives 3 without an
            // error, because ch is then kEnd.
            if (!stopped && ch == u')')
                next();
        } else {
            v = name();
        }
        --depth;
        return v;
    }

    // A function's argument is a single factor: "SIN 2*3" is sin(2)*3, and a negative argument
    // needs parentheses, because a bare minus reaches name() and stops.
    double argument() {
        next();
        return factor();
    }

    double name() {
        if (matchName(u"ABS"))
            return std::fabs(argument());
        // SQRT is tried before SQR, because SQR would also match the start of SQRT.
        if (matchName(u"SQRT")) {
            const double a = argument();
            if (a < 0.0) {
                setFault(FormulaFault::SqrtNegative);
                return 0.0;
            }
            return std::sqrt(a);
        }
        if (matchName(u"SQR")) {
            const double a = argument();
            return a * a;
        }
        if (matchName(u"FRAC")) {
            const double a = argument();
            return a - std::trunc(a);
        }
        if (matchName(u"TRUNC"))
            return std::trunc(argument());
        if (matchName(u"ROUND"))
            return std::rint(argument()); // default rounding mode: halves to even, any size
        if (matchName(u"LOGTEN")) {
            const double a = argument();
            // Zero and negative arguments give 0 without a fault; NaN passes through.
            return a > 0.0 ? std::log10(a) : (std::isnan(a) ? a : 0.0);
        }
        if (matchName(u"INT"))
            return std::trunc(argument());
        if (matchName(u"TAN")) {
            const double a = argument();
            return std::sin(a) / std::cos(a);
        }
        if (matchName(u"ASIN"))
            return arcsine(argument());
        // Through arcsine, an argument outside [-1, 1] gives pi/2.
        if (matchName(u"ACOS"))
            return std::numbers::pi / 2 - arcsine(argument());
        if (matchName(u"SIN"))
            return std::sin(argument());
        if (matchName(u"COS"))
            return std::cos(argument());
        if (matchName(u"ARCTAN"))
            return std::atan(argument());
        if (matchName(u"LN")) {
            const double a = argument();
            if (a < 0.0) {
                setFault(FormulaFault::LnNegative);
                return 0.0;
            }
            if (a == 0.0) {
                setFault(FormulaFault::LnZero);
                return 0.0;
            }
            return std::log(a);
        }
        if (matchName(u"EXP")) {
            const double a = argument();
            const double r = std::exp(a);
            if (std::isinf(r) && std::isfinite(a)) {
                setFault(FormulaFault::ExpOverflow);
                return 0.0;
            }
            return r;
        }
        if (matchName(u"FACT"))
            return factorial(argument());
        if (matchName(u"X")) {
            // Moves past the X, since matchName leaves the position on the name's last letter.
            next();
            // A factor right after X is read and its value dropped (X2 and X(3) give X).
            if (isDigit(ch) || ch == u'.' || ch == u'(' || (ch >= u'A' && ch <= u'Z'))
                factor();
            return x;
        }
        // Nothing stands here that could be an operand: the formula is not valid.
        stopped = true;
        return 0.0;
    }

    static double arcsine(double a) {
        // An argument outside [-1, 1] gives 0, with no fault.
        if (a == 1.0)
            return std::numbers::pi / 2;
        if (a == -1.0)
            return -std::numbers::pi / 2;
        if (std::fabs(a) > 1.0)
            return 0.0;
        return std::asin(a);
    }

    // Works on the truncated argument: FACT(4.9) gives 24, and anything below 1, such as FACT(0.5)
    // or FACT(-3), gives 1. 171! exceeds the double range, so any n above 170 is a fault.
    double factorial(double a) {
        if (std::isnan(a))
            return a;
        const double n = std::trunc(a);
        if (n < 1.0)
            return 1.0;
        if (n > 170.0) {
            setFault(FormulaFault::FactOverflow);
            return 0.0;
        }
        double r = 1.0;
        for (int i = 2; i <= static_cast<int>(n); ++i)
            r *= i;
        return r;
    }
};

// Upper-casing comes first, so "pi" and "Pi" are expanded as well. Only one leading plus is
// removed.
QString prepare(const QString& formula) {
    QString t = formula;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const char16_t c = t.at(i).unicode();
        if (c >= u'a' && c <= u'z')
            t[i] = QChar(static_cast<char16_t>(c - u'a' + u'A'));
        else if (c == kEnd)
            t[i] = QChar(kNoMatch);
    }
    if (t.startsWith(u'.'))
        t.prepend(u'0');
    if (t.startsWith(u'+'))
        t.remove(0, 1);
    static const QString kPi = QStringLiteral("3.1415926536");
    qsizetype from = 0;
    for (;;) {
        const qsizetype i = t.indexOf(QLatin1String("PI"), from);
        if (i < 0)
            break;
        t.replace(i, 2, kPi);
        from = i; // the replacement holds neither P nor I
    }
    return t;
}

} // namespace

// The text is prepared once, so evaluate can be called for every row without preparing it again.
Formula::Formula(const QString& text) : text_(prepare(text)) {}

FormulaResult Formula::evaluate(double x) const {
    // The length is capped at 2^30 so that it fits an int, and positions past it read as kEnd.
    Evaluator ev{reinterpret_cast<const char16_t*>(text_.utf16()),
                 static_cast<int>(std::min<qsizetype>(text_.size(), 1 << 30)), 0, 0, x};
    // The first next loads the first character that is not a blank.
    ev.next();
    FormulaResult r;
    r.value = ev.expression();
    r.fault = ev.fault;
    // Text left after a complete expression is an error as well: "1)" ends with ch on ')'.
    r.error = ev.stopped || ev.ch != kEnd;
    if (r.error)
        r.errorPosition = ev.dividedByZero ? 1 : std::max(1, ev.pos - 1);
    return r;
}

double EvaluateFormula(const QString& formula, int& errorPosition, bool& error, double x,
                       FormulaFault* fault) {
    // The formula is prepared again on every call.
    const FormulaResult r = Formula(formula).evaluate(x);
    error = r.error;
    errorPosition = r.errorPosition;
    if (fault)
        *fault = r.fault;
    return r.value;
}

Outcome<FormulaColumnSummary> ApplyFormulaToColumn(TPlotData& data, int column,
                                                   const QString& formula) {
    if (column < 0 || column >= data.Columns.size())
        return makeError(texts::noSuchColumn(column));
    const qsizetype rows = data.rowCount();
    const TDataArray source = data.Columns.at(column); // shares the cells: the originals
    const TDataArray xs = data.XColumn >= 0 && data.XColumn < data.Columns.size()
                              ? data.Columns.at(data.XColumn)
                              : TDataArray();
    const Formula f(formula);
    // The error cell text is converted once and kept for later calls.
    static const std::string kError = texts::formulaErrorCell().toStdString();

    FormulaColumnSummary summary;
    ColumnBuilder built;
    qsizetype r = 0;
    // The outcome starts as a success and becomes the error of the first fault.
    Outcome<FormulaColumnSummary> outcome = summary;
    for (; r < rows; ++r) {
        const double x = xs.value(r);
        // Rows whose X is not a number keep their original cell and are not counted.
        if (std::isnan(x)) {
            built.appendFrom(source, r, 1);
            continue;
        }
        const FormulaResult res = f.evaluate(x);
        // A fault ends the whole column, while a parse error or a division by zero only writes the
        // error cell, with a NaN value, for that row.
        if (res.fault != FormulaFault::None) {
            outcome = makeError(faultText(res.fault));
            break;
        }
        ++summary.rowsEvaluated;
        if (res.error) {
            ++summary.errorRows;
            built.append(std::string_view(kError), kNotANumber);
        } else {
            built.append(std::string_view(formatGeneral(res.value)));
        }
    }
    if (r < rows)
        built.appendFrom(source, r, rows - r); // the rows after a fault keep their cells
    built.finishInto(data.Columns[column]);
    if (outcome.ok())
        return summary;
    return outcome;
}

} // namespace corvix
