#pragma once
// The "Associate with" list of the page-object dialogs: the names of the page's plots and
// their origins, so that an origin can be re-expressed when the association changes.
#include "model/TPlotBox.h"
#include <QList>
#include <QPointF>
#include <QStringList>

namespace corvix {

struct PlotChoices {
    QStringList names;
    QList<QPointF> origins;

    void set(const QList<TPlotBox>& plots) {
        names.clear();
        origins.clear();
        for (const TPlotBox& p : plots) {
            names.append(p.Name);
            origins.append(p.origin());
        }
    }
    // The origin of plot `plot` in page millimetres; (0, 0) for the page (or a plot the page
    // does not have).
    QPointF originOf(int plot) const {
        return plot >= 0 && plot < origins.size() ? origins.at(plot) : QPointF(0, 0);
    }
    // `plot` when the page has it, else -1 (the page).
    int existing(int plot) const { return plot >= 0 && plot < names.size() ? plot : -1; }
};

} // namespace corvix
