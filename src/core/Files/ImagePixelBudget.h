#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// The most pixels the client decodes of one picture. A file of a few hundred kilobytes may claim a
// picture that takes four bytes a pixel once decoded, and every view that shows it would hold that
// much. The budget stays just below Qt's own limit on one decoded picture (128 MiB, about 33.5
// megapixels), which refuses larger pictures without saying why; this says why, from the header,
// before any view starts on the file.
namespace ImagePixelBudget {

constexpr qint64 maxPixels = 32'000'000;

// The error for a picture whose header claims more than the budget, read from the header alone;
// none for a picture within it, and for a file whose size cannot be read (its decoding then fails
// on its own, under Qt's limit on what one decoded picture may take).
std::optional<QString> refusal(const QString &path);

} // namespace ImagePixelBudget
