#pragma once
// How the core talks to the platform. The widgets implement these, the command line has its
// own quiet versions, and tests fake them.
#include "base/Types.h"
#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

namespace corvix {

enum class Button { Ok, Cancel, Yes, No, Abort, Retry, Ignore };
enum class Buttons { Ok, OkCancel, YesNo, YesCancel, YesNoCancel, AbortRetryIgnore };

class Prompter {
  public:
    virtual ~Prompter() = default;
    virtual void error(const QString& text, int helpTopic = 0) = 0;
    virtual void warning(const QString& text, int helpTopic = 0) = 0;
    virtual void information(const QString& text, int helpTopic = 0) = 0;
    virtual Button confirm(const QString& text, Buttons buttons, int helpTopic = 0) = 0;
};

// "\r" inside a quoted message is a line break on every port.
inline QString messageText(const QString& text) {
    QString s = text;
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

class ClipboardPort {
  public:
    virtual ~ClipboardPort() = default;
    virtual QString text() const = 0;
    virtual bool hasText() const = 0;
    virtual void setText(const QString& text) = 0;
    virtual void clear() = 0;
    // A page picture in several forms at once; any may be empty.
    virtual void setPicture(const QByteArray& emf, const QByteArray& svg,
                            const QByteArray& png) = 0;
    // Several pages at once: a PDF of them all beside the forms of one page. A clipboard
    // without a PDF form keeps the page's forms.
    virtual void setPictures(const QByteArray& pdf, const QByteArray& emf, const QByteArray& svg,
                             const QByteArray& png) {
        (void)pdf;
        setPicture(emf, svg, png);
    }
};

enum class Orientation { Portrait = 0, Landscape = 1 };

// A page's orientation as the document stores it (1 landscape, anything else portrait) and as
// the printer takes it.
inline Orientation pageOrientation(int stored) {
    return stored == 1 ? Orientation::Landscape : Orientation::Portrait;
}

// The printer as the page layout sees it: all sizes in device units (printer dots).
struct PrinterGeometry {
    int dpiX = 600;
    int dpiY = 600;
    QSize paper;     // physical page size at the current orientation
    int offsetX = 0; // printable area's top-left corner
    int offsetY = 0;
    QSize printable; // printable width and height
    friend bool operator==(const PrinterGeometry&, const PrinterGeometry&) = default;
};

class PrinterPort {
  public:
    virtual ~PrinterPort() = default;
    virtual QString name() const = 0;
    virtual bool isVirtual() const = 0;
    // The printer's geometry with the paper turned to `o`. A question only: the printer is
    // not turned by it.
    virtual PrinterGeometry geometry(Orientation o) const = 0;
};

class SettingsStore {
  public:
    virtual ~SettingsStore() = default;
    virtual QStringList fileHistory() const = 0;
    virtual void setFileHistory(const QStringList& files) = 0;
    virtual QString defaultSeriesTemplateFile() const = 0;
    virtual void setDefaultSeriesTemplateFile(const QString& path) = 0;
};

class FileDialogPort {
  public:
    virtual ~FileDialogPort() = default;
    // Filters in Qt's form: "Text (*.txt);;All files (*)". Nothing when cancelled.
    virtual std::optional<QString> openFile(const QString& title, const QString& filter,
                                            const QString& dir = {}) = 0;
    virtual std::optional<QString> saveFile(const QString& title, const QString& filter,
                                            const QString& dir = {}) = 0;
    // Several files chosen at once, in the order the dialog gives them; nothing when
    // cancelled. A port without a multiple chooser offers one file.
    virtual std::optional<QStringList> openFiles(const QString& title, const QString& filter,
                                                 const QString& dir = {}) {
        const std::optional<QString> one = openFile(title, filter, dir);
        if (!one)
            return std::nullopt;
        return QStringList{*one};
    }
};

class HelpPort {
  public:
    virtual ~HelpPort() = default;
    virtual void contents() = 0;
    virtual void topic(int number) = 0;
    virtual void search(const QString& keyword) = 0;
};

} // namespace corvix
