/*
 * Builds the one-line formula editor and runs it as a modal dialog. run loads the text, selects it
 * and waits for OK or Cancel. On OK it returns formula(), which turns every kind of line break
 * into a blank. An event filter on the memo makes Return and Enter press OK instead of adding a
 * line.
 */
#include "ui/data/TFormulaForm.h"

#include "ui/Texts.h"
#include <QBoxLayout>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>

namespace corvix {

TFormulaForm::TFormulaForm(QWidget* parent) : TransferDialog(parent) {
    setObjectName(QStringLiteral("FormulaForm"));
    setWindowTitle(texts::formulaCaption());
    auto* main = new QVBoxLayout(this);

    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setTabChangesFocus(true);
    Memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The memo is sized to about 48 average characters wide and three lines high, plus a small
    // allowance for its frame.
    Memo->setMinimumWidth(Memo->fontMetrics().averageCharWidth() * 48);
    Memo->setFixedHeight(Memo->fontMetrics().lineSpacing() * 3 + 12);
    // The filter catches Return and Enter before the memo turns them into line breaks.
    Memo->installEventFilter(this);
    main->addWidget(Memo);

    addButtonRow(main);
}

QString TFormulaForm::formula() const {
    QString text = Memo->toPlainText();
    // The formula is one line; a pasted line break is only a blank to the evaluator.
    for (QChar& c : text) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator ||
            c == QChar::LineSeparator)
            c = QLatin1Char(' ');
    }
    return text;
}

void TFormulaForm::setFormula(const QString& text) {
    Memo->setPlainText(text);
    // The whole formula starts out selected, so typing replaces it.
    Memo->selectAll();
}

std::optional<QString> TFormulaForm::run(const QString& formula) {
    setFormula(formula);
    Memo->setFocus();
    if (!runModal())
        return std::nullopt;
    // The text is read through formula(), so line breaks pasted into the memo come back as blanks.
    return this->formula();
}

bool TFormulaForm::eventFilter(QObject* obj, QEvent* e) {
    if (obj == Memo && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        // Return and Enter act as OK, so they never reach the memo as a new line.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            OKButton->click();
            return true;
        }
    }
    // All other keys and events go on to the memo as usual.
    return QDialog::eventFilter(obj, e);
}

} // namespace corvix
