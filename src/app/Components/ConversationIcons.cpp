/*
 * Draws each icon from fixed coordinates on a painter whose brush carries the colour and whose pen
 * is off. Filled icons use that brush as it is, while line icons first move the colour to the pen
 * through useStroke. Pen and brush are not put back afterwards, so the caller has to save and
 * restore the painter.
 */
#include "ConversationIcons.h"

#include <QPainterPath>
#include <QPainterPathStroker>

namespace {
// Line icons: a round stroke in the brush's colour.
void useStroke(QPainter &p, qreal width) {
    // The colour has to be read before the next line replaces the brush, so a second call on the
    // same painter would no longer find it.
    p.setPen(QPen(p.brush().color(), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
}
} // namespace

namespace ConversationIcons {

void attach(QPainter &p) {
    useStroke(p, 1.8);
    QPainterPath clip;
    clip.moveTo(16.5, 6.5);
    clip.lineTo(16.5, 16);
    // Angles start at three o'clock and a negative sweep runs clockwise. This arc goes from (16.5,
    // 16) through the bottom to (7.5, 16), where the next line continues upwards; the other two
    // arcs join their lines in the same way.
    clip.arcTo(QRectF(7.5, 11.5, 9, 9), 0, -180);
    clip.lineTo(7.5, 5.5);
    clip.arcTo(QRectF(7.5, 2, 6, 6), 180, -180);
    clip.lineTo(13.5, 15.5);
    clip.arcTo(QRectF(10.5, 14, 3, 3), 0, -180);
    clip.lineTo(10.5, 7);
    p.drawPath(clip);
}

void fileOpen(QPainter &p) {
    QPainterPath folder;
    folder.moveTo(2, 6);
    folder.lineTo(2, 19);
    folder.lineTo(4.5, 11);
    folder.lineTo(21, 11);
    folder.lineTo(21, 8);
    folder.lineTo(11, 8);
    folder.lineTo(9, 5);
    folder.lineTo(3, 5);
    folder.closeSubpath();
    QPainterPath front;
    // The front starts at y 12.5 while the folder's upper part ends at 11, and the gap of 1.5
    // units tells the two apart in a single colour.
    front.moveTo(5.5, 12.5);
    front.lineTo(23, 12.5);
    front.lineTo(20, 20);
    front.lineTo(2.5, 20);
    front.closeSubpath();
    p.drawPath(folder.united(front));
}

void send(QPainter &p) {
    QPainterPath plane;
    plane.moveTo(3, 4);
    plane.lineTo(22, 12);
    plane.lineTo(3, 20);
    // These three points cut a wedge into the tail, from the left edge to its tip at (14, 12).
    plane.lineTo(5.5, 13);
    plane.lineTo(14, 12);
    plane.lineTo(5.5, 11);
    plane.closeSubpath();
    p.drawPath(plane);
}

void reply(QPainter &p) {
    QPainterPath arrow;
    arrow.moveTo(10, 5);
    arrow.lineTo(3, 11.5);
    arrow.lineTo(10, 18);
    arrow.lineTo(10, 14);
    arrow.cubicTo(15, 14, 18.5, 15.5, 21, 20);
    arrow.cubicTo(20, 13.5, 16.5, 9.5, 10, 9);
    arrow.closeSubpath();
    p.drawPath(arrow);
}

void close(QPainter &p) {
    useStroke(p, 2.2);
    p.drawLine(QPointF(6, 6), QPointF(18, 18));
    p.drawLine(QPointF(18, 6), QPointF(6, 18));
}

void more(QPainter &p) {
    // With a radius of 2 the dots cover y 3 to 7, 10 to 14 and 17 to 21.
    for (const qreal y : {5.0, 12.0, 19.0}) {
        p.drawEllipse(QPointF(12, y), 2, 2);
    }
}

void fullscreen(QPainter &p) {
    useStroke(p, 2.2);
    QPainterPath corners;
    // Each moveTo begins a new subpath, so the four corners are not joined by lines.
    corners.moveTo(4, 9);
    corners.lineTo(4, 4);
    corners.lineTo(9, 4);
    corners.moveTo(15, 4);
    corners.lineTo(20, 4);
    corners.lineTo(20, 9);
    corners.moveTo(20, 15);
    corners.lineTo(20, 20);
    corners.lineTo(15, 20);
    corners.moveTo(9, 20);
    corners.lineTo(4, 20);
    corners.lineTo(4, 15);
    p.drawPath(corners);
}

void download(QPainter &p) {
    useStroke(p, 2.2);
    QPainterPath arrow;
    arrow.moveTo(12, 3);
    arrow.lineTo(12, 15);
    arrow.moveTo(6.5, 10);
    arrow.lineTo(12, 15.5);
    arrow.lineTo(17.5, 10);
    arrow.moveTo(4, 20.5);
    arrow.lineTo(20, 20.5);
    p.drawPath(arrow);
}

void image(QPainter &p) {
    // The colour is kept in a variable because the frame is stroked with the brush off and the
    // brush is then needed again to fill the rest.
    const QColor color = p.brush().color();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawRoundedRect(QRectF(3, 4, 18, 16), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QPointF(8.5, 9), 2, 2);
    QPainterPath hills;
    hills.moveTo(4, 19);
    hills.lineTo(10, 12.5);
    hills.lineTo(13.5, 16);
    hills.lineTo(16, 13.5);
    hills.lineTo(20, 19);
    hills.closeSubpath();
    p.drawPath(hills);
}

void check(QPainter &p) {
    useStroke(p, 2.5);
    QPainterPath tick;
    tick.moveTo(4.5, 12.5);
    tick.lineTo(9.5, 17.5);
    tick.lineTo(19.5, 6.5);
    p.drawPath(tick);
}

void forward(QPainter &p) {
    useStroke(p, 2.5);
    QPainterPath arrow;
    arrow.moveTo(13, 5);
    arrow.lineTo(20, 12);
    arrow.lineTo(13, 19);
    arrow.moveTo(19.5, 12);
    arrow.lineTo(4, 12);
    p.drawPath(arrow);
}

void newest(QPainter &p) {
    useStroke(p, 2.5);
    QPainterPath chevron;
    chevron.moveTo(5, 9);
    chevron.lineTo(12, 16);
    chevron.lineTo(19, 9);
    p.drawPath(chevron);
}

void search(QPainter &p) {
    useStroke(p, 2.2);
    p.drawEllipse(QPointF(10, 10), 6, 6);
    p.drawLine(QPointF(14.5, 14.5), QPointF(20.5, 20.5));
}

// A camera with a plus at its top right.
void addPhoto(QPainter &p) {
    QPainterPath body;
    body.addRoundedRect(QRectF(1.5, 8.5, 16, 12), 2, 2);
    QPainterPath bump;
    bump.moveTo(5.5, 9);
    bump.lineTo(7, 6);
    bump.lineTo(12, 6);
    bump.lineTo(13.5, 9);
    bump.closeSubpath();
    QPainterPath lens;
    lens.addEllipse(QPointF(9.5, 14.5), 3.5, 3.5);
    // The bump reaches half a unit into the body, so uniting them leaves no seam. The lens is then
    // cut out with radius 3.5 and refilled with radius 2, which leaves an open ring 1.5 units
    // wide.
    p.drawPath(body.united(bump).subtracted(lens));
    p.drawEllipse(QPointF(9.5, 14.5), 2, 2);
    // The pen is set only now, after the fills, which would otherwise get an outline and grow
    // thicker.
    const QColor color = p.brush().color();
    p.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(20, 2), QPointF(20, 8));
    p.drawLine(QPointF(17, 5), QPointF(23, 5));
}

// A cross cut out of a filled circle.
void cancel(QPainter &p) {
    QPainterPath circle;
    circle.addEllipse(QPointF(12, 12), 10, 10);
    // The cross consists of lines without area, so subtracting it directly would remove nothing.
    // The stroker turns it into an outline 2.2 units wide that can be cut out, and the background
    // shows through.
    QPainterPathStroker stroker;
    stroker.setWidth(2.2);
    stroker.setCapStyle(Qt::RoundCap);
    QPainterPath cross;
    cross.moveTo(8, 8);
    cross.lineTo(16, 16);
    cross.moveTo(16, 8);
    cross.lineTo(8, 16);
    p.drawPath(circle.subtracted(stroker.createStroke(cross)));
}

} // namespace ConversationIcons
