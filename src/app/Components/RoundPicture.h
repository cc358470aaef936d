#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// A picture made ready for a round view, away from the window's thread: decoded only as large as the
// circle needs, and the circle itself cut from it at the view's size.
struct RoundPicture {
    // What to make: a file, or encoded bytes when there are any.
    struct Request {
        QString path;
        QByteArray data;
        // The side in device pixels that the shorter side of the decoded picture must reach.
        qreal coveredSide = 0;
        // The circle's size in device pixels; nothing is cut for an empty size.
        QSize circleSize;
        qreal devicePixelRatio = 1;
    };

    // Null when the file is no picture this build can decode.
    QImage decoded;
    // True when decoded smaller than the picture is: a larger circle needs it decoded again.
    bool scaledDown = false;
    QImage circle;

    static RoundPicture make(const Request &request);
    // The picture's centre, cropped to the circle and drawn into it.
    static void paintCircle(QPainter &painter, const QRectF &target, const QImage &picture);
};
