#pragma once
// The widgets' side of the prompter port: message boxes.
#include "ports/Ports.h"

class QWidget;

namespace corvix {

class QtPrompter : public Prompter {
  public:
    explicit QtPrompter(QWidget* parent) : parent_(parent) {}
    void error(const QString& text, int helpTopic = 0) override;
    void warning(const QString& text, int helpTopic = 0) override;
    void information(const QString& text, int helpTopic = 0) override;
    Button confirm(const QString& text, Buttons buttons, int helpTopic = 0) override;

  private:
    QWidget* parent_;
};
} // namespace corvix
