/*
 * Computes page render plans without rendering anything: the whole page at a scale, or a
 * pixel-aligned part of it, each sized in whole pixels and paired with the document area those
 * pixels really cover.
 */
#include "preview/pdf_render_plan.h"

#include <algorithm>
#include <cmath>

namespace quillory::preview {

PageRender wholePageRender(int page, const QRectF& pageRect, double scale) {
    PageRender render;
    render.page = page;
    render.scale = scale;
    render.area = pageRect;
    // Rounds to the nearest pixel and never goes below one, so even a tiny page gets at least a 1
    // × 1 image.
    render.imageSize = QSize(std::max(1, int(std::lround(pageRect.width() * scale))),
                             std::max(1, int(std::lround(pageRect.height() * scale))));
    return render;
}

PageRender pagePartRender(int page, const QRectF& pageRect, const QRectF& wanted, double scale) {
    const QSize scaledSize(std::max(1, int(std::lround(pageRect.width() * scale))),
                           std::max(1, int(std::lround(pageRect.height() * scale))));
    // The real pixels per point after rounding: a 595-point width at scale 1.3 gives 773.5,
    // rounded to 774, so sx is about 1.30084 rather than 1.3.
    const double sx = scaledSize.width() / pageRect.width();
    const double sy = scaledSize.height() / pageRect.height();
    const QRectF inPage = wanted.intersected(pageRect).translated(-pageRect.topLeft());
    // Floor on the near edges and ceil on the far ones, so the pixel rectangle covers all of the
    // wanted part.
    const int left = int(std::floor(inPage.left() * sx));
    const int top = int(std::floor(inPage.top() * sy));
    const int right = int(std::ceil(inPage.right() * sx));
    const int bottom = int(std::ceil(inPage.bottom() * sy));
    const QRect pixels = QRect(left, top, std::max(1, right - left), std::max(1, bottom - top))
                             .intersected(QRect(QPoint(0, 0), scaledSize));
    PageRender render;
    render.page = page;
    render.scale = scale;
    render.scaledSize = scaledSize;
    render.imageSize = pixels.size();
    render.clip = QRect(pixels.topLeft(), pixels.size() + QSize(1, 1));
    // Taken back from the whole pixels, so the area matches the image exactly rather than the
    // rectangle asked for.
    render.area = QRectF(pageRect.left() + pixels.left() / sx, pageRect.top() + pixels.top() / sy,
                         pixels.width() / sx, pixels.height() / sy);
    return render;
}

}  // namespace quillory::preview
