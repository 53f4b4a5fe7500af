// The formula language and the formula command on a column.
#include "data/Formula.h"
#include "data/Texts.h"
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

using namespace corvix;

namespace {

constexpr double kPi = std::numbers::pi;

struct ValueCase {
    const char* formula;
    double x;
    double value;
};

} // namespace

TEST(Formula, Values) {
    const ValueCase cases[] = {
        {"2*x+1", 3, 7},
        {"SQR(X)", -3, 9},
        {"0^0", 0, 0},
        {"0^-1", 0, 0},
        {"2^-1", 0, 0.5},
        {"2^3^2", 0, 64}, // left-associative
        {".5*X", 4, 2},
        {"+X", 3, 3},
        {"2PI", 0, 23.1415926536},
        {"pi", 0, 3.1415926536},
        {"1 2", 0, 0}, // one number text that does not convert
        {"1.2.3", 0, 0},
        {"2 + 3", 0, 5}, // blanks around numbers
        {"1E3", 0, 1000},
        {"1.5e-2", 0, 0.015},
        {"2E+2*2", 0, 400},
        {"(2+3", 0, 5}, // a missing ")" at the very end
        {"((1+2)*(3+4))", 0, 21},
        {"-X", 2, -2},
        {"10-4-3", 0, 3},
        {"2*3/4", 0, 1.5},
        {"X2", 5, 5}, // a factor after X is read and dropped
        {"X(3)", 5, 5},
        {"X X", 5, 5},
        {"SIN X", 0.5, std::sin(0.5)},
        {"SQRT 4", 0, 2},
        {"SQRT(4)", 0, 2},
        {"s q r t(9)", 0, 3}, // blanks are skipped inside names too
        {"ABS(-3)", 0, 3},
        {"ROUND(2.5)", 0, 2},
        {"ROUND(3.5)", 0, 4},
        {"ROUND(-2.5)", 0, -2},
        {"ROUND(1E15+0.5)", 0, 1e15},
        {"TRUNC(-2.7)", 0, -2},
        {"INT(-2.7)", 0, -2},
        {"FRAC(-2.7)", 0, -2.7 - std::trunc(-2.7)},
        {"FACT(4.9)", 0, 24},
        {"FACT(-3)", 0, 1},
        {"FACT(0)", 0, 1},
        {"FACT(170)", 0, 7.257415615307994e306},
        {"LOGTEN(-1)", 0, 0},
        {"LOGTEN(0)", 0, 0},
        {"LOGTEN(1000)", 0, std::log10(1000.0)},
        {"ASIN(0.5)", 0, std::asin(0.5)},
        {"ACOS(0.5)", 0, kPi / 2 - std::asin(0.5)},
        {"ASIN(1)", 0, kPi / 2},
        {"ASIN(-1)", 0, -kPi / 2},
        {"ASIN(2)", 0, 0},
        {"ACOS(-3)", 0, kPi / 2},
        {"TAN(0.5)", 0, std::sin(0.5) / std::cos(0.5)},
        {"COS(0)", 0, 1},
        {"ARCTAN(1)", 0, kPi / 4},
        {"LN(EXP(2))", 0, std::log(std::exp(2.0))},
        {"EXP(-1000)", 0, 0}, // underflow is no fault
        {"EXP(709)", 0, std::exp(709.0)},
        {"2^0.5", 0, std::exp(0.5 * std::log(2.0))},
        {"SIN(X)*EXP(-X/10)+X^2", 2, std::sin(2.0) * std::exp(-0.2) + std::exp(2 * std::log(2.0))},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.formula);
        int position = -7;
        bool error = true;
        FormulaFault fault = FormulaFault::TooDeep;
        const double v =
            EvaluateFormula(QString::fromLatin1(c.formula), position, error, c.x, &fault);
        EXPECT_FALSE(error);
        EXPECT_EQ(fault, FormulaFault::None);
        EXPECT_DOUBLE_EQ(v, c.value);
    }
    // 0.5235988 and 1.0471976 to 8 digits.
    int pos;
    bool err;
    EXPECT_NEAR(EvaluateFormula("ASIN(0.5)", pos, err, 0), 0.5235988, 5e-8);
    EXPECT_NEAR(EvaluateFormula("ACOS(0.5)", pos, err, 0), 1.0471976, 5e-8);
}

TEST(Formula, ErrorsAndTheirPositions) {
    struct Case {
        const char* formula;
        int position;
    };
    const Case cases[] = {
        {"Y+1", 1},     {"2*Y", 2},       {"2+", 2},       {"", 1},      {"2)", 1},    {"--1", 1},
        {"3/0", 1},     {"1+3/(1-1)", 1}, {"(2+3)*4)", 7}, {"2+3)", 3},  {"XY", 1},    {"SIN", 3},
        {"2 3 ! 4", 4}, {"2*(", 3},       {"(2*)+3", 3},   {"2\t+3", 1}, {"2\r+3", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        int position = 0;
        bool error = false;
        FormulaFault fault = FormulaFault::TooDeep;
        EvaluateFormula(QString::fromLatin1(c.formula), position, error, 1.0, &fault);
        EXPECT_TRUE(error);
        EXPECT_EQ(fault, FormulaFault::None);
        EXPECT_EQ(position, c.position);
    }
}

TEST(Formula, FloatingPointFaults) {
    struct Case {
        const char* formula;
        double x;
        FormulaFault fault;
        QString text;
    };
    const Case cases[] = {
        {"x^2", -3, FormulaFault::NegativeBase, texts::faultNegativeBase()},
        {"-2^2", 0, FormulaFault::NegativeBase, texts::faultNegativeBase()},
        {"SQRT(X)", -1, FormulaFault::SqrtNegative, texts::faultSqrtNegative()},
        {"LN(X)", -1, FormulaFault::LnNegative, texts::faultLnNegative()},
        {"LN(X)", 0, FormulaFault::LnZero, texts::faultLnZero()},
        {"EXP(710)", 0, FormulaFault::ExpOverflow, texts::faultExpOverflow()},
        {"FACT(171)", 0, FormulaFault::FactOverflow, texts::faultFactOverflow()},
        {"FACT(1E300)", 0, FormulaFault::FactOverflow, texts::faultFactOverflow()},
        {"10^309", 0, FormulaFault::PowerOverflow, texts::faultPowerOverflow()},
        {"1+SQRT(-4)*0", 0, FormulaFault::SqrtNegative, texts::faultSqrtNegative()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        const FormulaResult r = Formula(QString::fromLatin1(c.formula)).evaluate(c.x);
        EXPECT_EQ(r.fault, c.fault);
        EXPECT_TRUE(r.error);
        EXPECT_EQ(faultText(r.fault), c.text);
    }
    // Overflow of other operations is no fault: the value is infinite.
    const FormulaResult big = Formula(QStringLiteral("1E200*1E200")).evaluate(0);
    EXPECT_FALSE(big.error);
    EXPECT_TRUE(std::isinf(big.value));
}

TEST(Formula, DepthLimit) {
    const int ok = Formula::kDepthLimit / 2;
    const QString shallow = QString(ok, u'(') + QStringLiteral("1") + QString(ok, u')');
    EXPECT_FALSE(Formula(shallow).evaluate(0).error);
    for (const QString& deep :
         {QString(100000, u'(') + QStringLiteral("1"), QStringLiteral("SIN ").repeated(5000) + "X",
          QStringLiteral("X").repeated(100000)}) {
        const FormulaResult r = Formula(deep).evaluate(0);
        EXPECT_TRUE(r.error);
        EXPECT_EQ(r.fault, FormulaFault::TooDeep);
        EXPECT_FALSE(faultText(r.fault).isEmpty());
    }
    // Long but flat formulas have no limit.
    EXPECT_EQ(Formula(QStringLiteral("1+").repeated(100000) + "1").evaluate(0).value, 100001);
}

namespace {

TDataArray cellsColumn(const QStringList& cells) {
    TDataArray c;
    c.setCells(cells);
    return c;
}

} // namespace

TEST(FormulaColumn, WritesEveryRowWithANumberX) {
    TPlotData d;
    d.Columns = {cellsColumn({"X", "0", "1", "two", "3", ""}), cellsColumn({"Y", "a", "b", "c"})};
    auto r = ApplyFormulaToColumn(d, 1, QStringLiteral("2*X+1"));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value().rowsEvaluated, 3);
    EXPECT_EQ(r.value().errorRows, 0);
    EXPECT_EQ(d.Columns[1].cells(), (QStringList{"Y", "1", "3", "c", "7", ""}));
    EXPECT_EQ(d.Columns[1].value(4), 7.0);

    r = ApplyFormulaToColumn(d, 1, QStringLiteral("1/X"));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value().errorRows, 1);
    EXPECT_EQ(d.Columns[1].cells(), (QStringList{"Y", "error", "1", "c", "0.33333333", ""}));
    EXPECT_FALSE(d.Columns[1].isNumber(1));

    r = ApplyFormulaToColumn(d, 1, QStringLiteral("Y"));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(d.Columns[1].cells(), (QStringList{"Y", "error", "error", "c", "error", ""}));

    // The X column itself: each row reads its X before it is replaced.
    r = ApplyFormulaToColumn(d, 0, QStringLiteral("X*10"));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(d.Columns[0].cells(), (QStringList{"X", "0", "10", "two", "30", ""}));
}

TEST(FormulaColumn, AFaultEndsTheCommandAndKeepsWrittenRows) {
    TPlotData d;
    d.Columns = {cellsColumn({"1", "0", "2"}), cellsColumn({"a", "b", "c"})};
    auto r = ApplyFormulaToColumn(d, 1, QStringLiteral("LN(X)"));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().text, texts::faultLnZero());
    EXPECT_EQ(d.Columns[1].cells(), (QStringList{"0", "b", "c"}));

    r = ApplyFormulaToColumn(d, 1, QString(1000, u'(') + "X");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().text, texts::formulaTooDeep(Formula::kDepthLimit));
    EXPECT_EQ(d.Columns[1].cells(), (QStringList{"0", "b", "c"}));

    r = ApplyFormulaToColumn(d, 2, QStringLiteral("X"));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(d.Columns.size(), 2);
}

TEST(FormulaColumn, LargeColumnAcrossChunks) {
    TPlotData d;
    d.Columns.resize(2);
    QStringList xs;
    const int n = 140000;
    for (int i = 0; i < n; ++i)
        xs.append(QString::number(i - 70000));
    d.Columns[0].setCells(xs);
    // Negative X faults on the first row; nothing else changes.
    auto r = ApplyFormulaToColumn(d, 1, QStringLiteral("SQRT(X)"));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(d.Columns[1].cellCount(), n);
    EXPECT_EQ(d.Columns[1].cell(0), QString());
    r = ApplyFormulaToColumn(d, 1, QStringLiteral("X*2"));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value().rowsEvaluated, n);
    for (int i = 0; i < n; i += 4999)
        EXPECT_EQ(d.Columns[1].value(i), 2.0 * (i - 70000));
}
