#pragma once

#include <QByteArray>

// A photo-like PNG of about `bytes` bytes (noise does not compress), the same for the same size.
QByteArray noisyPng(int bytes);
