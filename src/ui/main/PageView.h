#pragma once
// The paint box: shows the current page at the session's mapping. The page is rendered
// once into a cached image; marks are drawn over the cache, so a mouse move never renders
// the document again.
#include "plot/PageRenderer.h"
#include <QImage>
#include <QWidget>

namespace corvix {

class Session;

struct ViewSwitches {
    bool pageGrid = true;
    bool ruler = true;
    bool printableArea = true;
    friend bool operator==(const ViewSwitches&, const ViewSwitches&) = default;
};

class PageView : public QWidget {
    Q_OBJECT
  public:
    PageView(Session& session, QWidget* parent = nullptr);
    void setSwitches(const ViewSwitches& s);
    const ViewSwitches& switches() const { return switches_; }
    const RenderedPage& rendered() const { return rendered_; }
    int renderCount() const { return renderCount_; } // how often the page was rendered
    // The picture the view shows now (cache plus marks), for tests and screenshots.
    QImage snapshot();

  signals:
    void resized();

  protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

  private:
    struct CacheKey {
        quint64 revision = ~0ull;
        QSize size;
        qreal dpr = 0;
        ViewSwitches switches;
        long double xs = 0, xo = 0, ys = 0, yo = 0;
        bool operator==(const CacheKey&) const = default;
    };
    CacheKey currentKey() const;
    void ensureCache();
    void drawMarks(QPainter& p);

    Session& session_;
    ViewSwitches switches_;
    QImage cache_;
    CacheKey cacheKey_;
    RenderedPage rendered_;
    int renderCount_ = 0;
};

} // namespace corvix
