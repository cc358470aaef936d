#include "ImageZoom.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr qreal unbounded = std::numeric_limits<qreal>::infinity();

// The offset along one axis that keeps the view [0, view] inside the picture's bounds (its length
// and a margin on each side, scaled); a bounds shorter than the view is centred.
qreal clampAxis(qreal offset, qreal scale, qreal view, qreal length, qreal margin) {
    if (std::isinf(margin))
        return offset;
    const qreal lowest = view - scale * (length + margin);
    const qreal highest = scale * margin;
    if (lowest > highest)
        return (view - scale * length) / 2;
    return std::clamp(offset, lowest, highest);
}
} // namespace

ImageZoom::Fit ImageZoom::fitFor(QSizeF picture, QSizeF view) {
    const qreal a = view.width() / picture.width();
    const qreal b = view.height() / picture.height();
    const qreal scale = std::max(std::min(a, b), minimumScale);
    // The free space beside the fitted picture, in the picture's own pixels (plus a little, so that
    // the bounds are never narrower than the view), keeps it centred while it is this small.
    const qreal freeWidth = view.width() - scale * picture.width();
    const qreal freeHeight = view.height() - scale * picture.height();
    Fit fit{scale, QPointF(0.5 * freeWidth, 0.5 * freeHeight), 0, 0};
    if (a > b)
        fit.horizontalMargin = (1 / scale) * 0.5 * freeWidth + 0.05;
    else if (a < b)
        fit.verticalMargin = (1 / scale) * 0.5 * freeHeight + 0.05;
    return fit;
}

ImageZoom::ImageZoom(QObject *parent)
    : QObject(parent)
    , _horizontalMargin(unbounded)
    , _verticalMargin(unbounded) {}

void ImageZoom::setViewSize(QSizeF size) {
    if (size == _viewSize)
        return;
    _viewSize = size;
    emit viewSizeChanged();
}

void ImageZoom::fit(QSizeF picture) {
    if (_fitted || picture.isEmpty() || _viewSize.isEmpty())
        return;
    const Fit fit = fitFor(picture, _viewSize);
    _picture = picture;
    _horizontalMargin = fit.horizontalMargin;
    _verticalMargin = fit.verticalMargin;
    _fitted = true;
    _scale = fit.scale;
    _offset = fit.offset;
    emit transformChanged();
}

void ImageZoom::zoomBy(qreal factor, QPointF focus) {
    if (!_fitted || !(factor > 0))
        return;
    // Never so small that the bounds leave part of the view empty; the user's limits come last.
    const qreal boundsWidth = _picture.width() + 2 * _horizontalMargin;
    const qreal boundsHeight = _picture.height() + 2 * _verticalMargin;
    const qreal wanted =
        std::max({_scale * factor, _viewSize.width() / boundsWidth, _viewSize.height() / boundsHeight});
    const qreal scale = std::clamp(wanted, minimumScale, maximumScale);
    // The picture point under the focus stays under it.
    const QPointF pictureFocus = (focus - _offset) / _scale;
    setTransform(scale, clampedOffset(focus - pictureFocus * scale, scale));
}

void ImageZoom::panBy(QPointF distance) {
    setTransform(_scale, clampedOffset(_offset + distance, _scale));
}

QPointF ImageZoom::clampedOffset(QPointF offset, qreal scale) const {
    if (!_fitted)
        return offset;
    return QPointF(clampAxis(offset.x(), scale, _viewSize.width(), _picture.width(), _horizontalMargin),
                   clampAxis(offset.y(), scale, _viewSize.height(), _picture.height(), _verticalMargin));
}

void ImageZoom::setTransform(qreal scale, QPointF offset) {
    if (scale == _scale && offset == _offset)
        return;
    _scale = scale;
    _offset = offset;
    emit transformChanged();
}
