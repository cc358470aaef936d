#pragma once

#include <QByteArray>

// A photo-like PNG of about `bytes` bytes (noise does not compress), the same for the same size.
QByteArray noisyPng(int bytes);

// A black RGB PNG of `width` × `height` pixels written row by row: a few hundred kilobytes on disk
// for a picture that takes four bytes a pixel once decoded.
QByteArray hugeBlackPng(int width, int height);
