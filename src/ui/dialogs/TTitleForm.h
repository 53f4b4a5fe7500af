#pragma once
// The title window: the program's name over a small graph and its version. Shown at start-up
// (not modal) and by Help > About (modal). It closes by itself on the third tick of its
// one-second timer, or at once on a click or any key; closing stops the timer.
#include "ports/Ports.h"
#include <QDialog>

class QLabel;
class QPainter;
class QTimer;

namespace corvix {

class TTitleForm : public QDialog {
    Q_OBJECT
  public:
    // `help` may be null; with a help port, F1 opens the window's help topic as it closes it.
    explicit TTitleForm(HelpPort* help = nullptr, QWidget* parent = nullptr);

    // The ticks since the window was last shown.
    int ticks() const { return ticks_; }

    // Handlers, public so that tests can drive the window without waiting.
    void FormShow();   // the label's text, the tick count reset, the timer started
    void TimerTimer(); // one tick: the third closes the window
    void FormClose();  // closes the window (click, key, third tick)

    // The title picture on a `size` rectangle at the painter's origin.
    static void PaintTitle(QPainter& painter, QSize size);

    QWidget* Picture = nullptr;
    QLabel* Label = nullptr;
    QTimer* Timer = nullptr;

  protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

  private:
    HelpPort* help_;
    int ticks_ = 0;
};

} // namespace corvix
