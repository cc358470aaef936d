/*
 * Checks a picture's claimed pixel count against the budget without decoding the picture.
 */
#include "Files/ImagePixelBudget.h"

#include <QImageReader>

namespace ImagePixelBudget {

std::optional<QString> refusal(const QString &path) {
    QImageReader reader(path);
    const QSize size = reader.size();
    // Widened before multiplying so that int cannot overflow; 8000×4000 is exactly 32,000,000 and
    // passes.
    if (!size.isValid() || qint64(size.width()) * size.height() <= maxPixels)
        return std::nullopt;
    return QStringLiteral("image too large: %1×%2 pixels (more than %3 megapixels)")
        .arg(size.width())
        .arg(size.height())
        .arg(maxPixels / 1'000'000);
}

} // namespace ImagePixelBudget
