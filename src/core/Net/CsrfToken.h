#pragma once

#include <QString>

// The anti-forgery token: one per process, sent both as a header and as a cookie so that the
// service can compare the two.
class CsrfToken {
public:
    // The token of this process, made on first use from the system's secure random source.
    static const QString &current();
    // A number in [0, 1) as the shortest decimal text that reads back as the same number,
    // always in the form "0." followed by digits.
    static QString format(double value);
};
