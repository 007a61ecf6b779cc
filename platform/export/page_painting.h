#pragma once

class QPainter;
class QRectF;

namespace tarvo {

// A widget that draws itself onto a page (a PDF file, a printer) on its own terms. Widgets
// without it are drawn there by QWidget::render under a scaled painter, which a graphics view
// does not survive whole: it scales the clip of its items a second time, and the legend loses
// its line samples and entries.
class PagePainting {
public:
    virtual ~PagePainting() = default;
    // Draws the whole widget into `target`, given in the painter's coordinates.
    virtual void paintOnPage(QPainter &painter, const QRectF &target) = 0;
};

} // namespace tarvo
