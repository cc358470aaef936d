#pragma once

#include <QPainter>
#include <QString>
#include <QStringList>

// Draws one icon into a 24 × 24 box with the painter's current brush and pen colour. False when the
// name is unknown.
bool paintIcon(QPainter &painter, const QString &name, const QColor &color);

// Every icon name, for checks that each one draws something.
QStringList iconNames();
