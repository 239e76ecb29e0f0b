#pragma once

#include <QByteArray>
#include <QSize>

#include <optional>

// The picture an article carries: a JPEG whose longer side is at most 300 pixels, quality 70.
namespace article_image {

inline constexpr int kMaxSide = 300;
inline constexpr int kJpegQuality = 70;
// What the picker is asked for at most, before the picture is shrunk here.
inline constexpr int kPickerMaxSide = 600;

// The size a picture of `size` is brought to: the longer side 300 (width when both are equal),
// the other in proportion; a picture within 300 by 300 keeps its size.
QSize targetSize(const QSize& size);

// Decodes `bytes` by their content, shrinks the picture to targetSize() with linear
// interpolation and encodes it as JPEG. None when the bytes are no image the decoder knows or
// the encoding fails (logged).
std::optional<QByteArray> processImage(const QByteArray& bytes);

} // namespace article_image
