#pragma once

#include <QByteArray>

// A photo-like PNG of about `bytes` bytes (noise does not compress), the same for the same size.
QByteArray noisyPng(int bytes);

// A black RGB PNG of `width` × `height` pixels written row by row: a few hundred kilobytes on disk
// for a picture that takes four bytes a pixel once decoded.
QByteArray hugeBlackPng(int width, int height);

// A square PNG of one colour: a canvas of `side`² pixels in a small file, since one colour
// compresses well (5,700² pixels take about 140 KiB). Decoding it costs what its canvas costs.
QByteArray plainPng(int side, unsigned color);
