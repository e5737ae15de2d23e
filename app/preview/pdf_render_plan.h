#pragma once
// What to render of one page: the whole page, or for deep zooms only the part in view, at a
// given scale (device pixels per point), and which document area the image will cover.

#include <QRect>
#include <QRectF>
#include <QSize>

namespace quillory::preview {

struct PageRender {
    int page = 0;      // 0-based
    double scale = 0;  // device pixels per point asked for
    QRectF area;       // document area the image covers
    QSize imageSize;   // pixels of the image
    QSize scaledSize;  // the whole page at `scale`; empty for a whole-page render
    QRect clip;        // the engine's clip rectangle; invalid for a whole-page render
};

PageRender wholePageRender(int page, const QRectF& pageRect, double scale);

// The part of the page that covers `wanted` (document space), on the pixel grid of the
// whole page at `scale`. Qt PDF takes the clip's right and bottom edges as exclusive when it
// scales, so the clip is one pixel larger than the image.
PageRender pagePartRender(int page, const QRectF& pageRect, const QRectF& wanted, double scale);

}  // namespace quillory::preview
