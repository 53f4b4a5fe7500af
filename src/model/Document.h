#pragma once
// The one document the program edits: what the undo stacks hold (Content), the document
// settings stored in its file header, and its file state.
#include "base/Types.h"
#include "data/TPlotData.h"
#include "model/TPlotPage.h"
#include <QList>
#include <QString>

namespace corvix {

struct Content {
    QList<TPlotPage> Pages; // never empty
    QList<TPlotData> PlotDatas;
    friend bool operator==(const Content&, const Content&) = default;
};

struct DocumentSettings {
    double Precision = 5.0; // page grid density, mm
    bool SnapPlot = true;
    bool SnapText = false;
    bool SnapShape = true;
    bool SnapPicture = true;
    double Dash = 5.0; // mm
    double Dot = 2.0;
    double Space = 2.0;
    TPen BorderPen{4, clBlack, psSolid};
    TPen AxesPen{4, clBlack, psSolid};
    TPen GridPen{4, clTeal, psSolid};
    TPen HalfGridPen{2, clTeal, psSolid};
    TPen MinorGridPen{1, clSilver, psSolid};
    TFont DefaultTextFont{QStringLiteral("Arial"), 0, 10.0, clBlack};
    bool PlotDataOnTop = true;
    // Kept from the file it was read from and written back as it was; nothing uses it.
    int Reserved = 0;
    friend bool operator==(const DocumentSettings&, const DocumentSettings&) = default;
};

constexpr int kFileVersion = 17;

struct Document {
    Content content;
    DocumentSettings settings;
    int FileVersion = kFileVersion;
    QString FileName; // empty while untitled
    bool Modified = false;

    QList<TPlotPage>& pages() { return content.Pages; }
    const QList<TPlotPage>& pages() const { return content.Pages; }
    QList<TPlotData>& plotDatas() { return content.PlotDatas; }
    const QList<TPlotData>& plotDatas() const { return content.PlotDatas; }
};

// The empty document: one page "Page 1", no data sets, standard settings, untitled.
Document CreateData();

} // namespace corvix
