/*
 * Looks up an icon's drawing function by name and runs it with the requested colour. paintIcon
 * switches the pen off and puts the colour into the brush, and the functions rely on both. Several
 * of them leave pen, brush or composition mode changed, so callers must save and restore the
 * painter. Two icons erase pixels instead of painting them, which needs a surface with an alpha
 * channel.
 */
#include "IconPaths.h"

#include "ConversationIcons.h"

#include <QPainterPath>
#include <QtMath>
#include <functional>
#include <map>

namespace {
// Each icon is drawn on a 24 × 24 grid, filled or stroked in one colour.
void chat(QPainter &p) {
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(2, 3, 20, 15), 5, 5);
    QPainterPath tail;
    tail.moveTo(6, 16);
    tail.lineTo(5, 22);
    tail.lineTo(12, 17);
    tail.closeSubpath();
    // The tail overlaps the bubble between y 16 and 18. Put into one path without uniting them,
    // the overlap would come out empty under the default odd-even fill.
    p.drawPath(bubble.united(tail));
}

void calendar(QPainter &p) {
    // Kept because the brush is switched off for the frame and its colour is needed again for the
    // filled parts.
    const QColor color = p.brush().color();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(color, 2));
    p.drawRoundedRect(QRectF(3, 5, 18, 16), 2.5, 2.5);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawRect(QRectF(3, 5, 18, 5));
    p.drawRoundedRect(QRectF(7, 2, 2, 5), 1, 1);
    p.drawRoundedRect(QRectF(15, 2, 2, 5), 1, 1);
    // Six day squares of 2 units: columns at x 6.5, 11 and 15.5, rows at y 12.5 and 16.5.
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            p.drawRect(QRectF(6.5 + column * 4.5, 12.5 + row * 4, 2, 2));
}

void mail(QPainter &p) {
    p.drawRoundedRect(QRectF(2, 5, 20, 14), 2, 2);
    // Clear mode makes the covered pixels transparent, so the fold becomes a gap in the envelope
    // and the black of the pen is never seen. The mode is still set on return, which is one reason
    // the caller must restore the painter.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath fold;
    fold.moveTo(3.5, 7);
    fold.lineTo(12, 13);
    fold.lineTo(20.5, 7);
    p.drawPath(fold);
}

void gear(QPainter &p) {
    QPainterPath shape;
    shape.addEllipse(QPointF(12, 12), 7, 7);
    // Eight teeth, 45 degrees apart. The block is modelled above the origin, and the transform
    // rotates it first and then moves it to the centre: tooth 2 turns by 90 degrees and its outer
    // edge lands at x 22.5. Each block begins 5.5 units from the centre, inside the disc of radius
    // 7, so no gap opens between them.
    for (int tooth = 0; tooth < 8; ++tooth) {
        QTransform turn;
        turn.translate(12, 12);
        turn.rotate(tooth * 45);
        QPainterPath block;
        block.addRoundedRect(QRectF(-2, -10.5, 4, 5), 1, 1);
        shape = shape.united(turn.map(block));
    }
    QPainterPath hole;
    hole.addEllipse(QPointF(12, 12), 3, 3);
    p.drawPath(shape.subtracted(hole));
}

void pencil(QPainter &p) {
    QPainterPath shape;
    shape.moveTo(15.5, 3.5);
    shape.lineTo(20.5, 8.5);
    shape.lineTo(8.5, 20.5);
    shape.lineTo(3, 21);
    shape.lineTo(3.5, 15.5);
    shape.closeSubpath();
    p.drawPath(shape);
}

void bellSlash(QPainter &p) {
    const QColor color = p.brush().color();
    QPainterPath bell;
    bell.moveTo(12, 3);
    bell.cubicTo(7.5, 3, 6, 6.5, 6, 10);
    bell.lineTo(6, 14);
    bell.lineTo(4, 17);
    bell.lineTo(20, 17);
    bell.lineTo(18, 14);
    bell.lineTo(18, 10);
    bell.cubicTo(18, 6.5, 16.5, 3, 12, 3);
    bell.closeSubpath();
    // The clapper's top is at y 17.3, just below the bell's edge at 17, so both fit in one path
    // without an overlap that the fill rule would empty.
    bell.addEllipse(QPointF(12, 19.5), 2.2, 2.2);
    p.drawPath(bell);
    // A gap around the stroke keeps it readable on the filled bell.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    // The cleared line is 4.5 units wide and the stroke drawn over it 2, which leaves a gap of
    // 1.25 on either side.
    p.setPen(QPen(Qt::black, 4.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3, 3), QPointF(21, 21));
    // Without the return to normal painting the stroke would erase as well.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3, 3), QPointF(21, 21));
}

void back(QPainter &p) {
    // The pen takes its colour from the brush before the brush is switched off.
    p.setPen(QPen(p.brush().color(), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath arrow;
    arrow.moveTo(11, 5);
    arrow.lineTo(4, 12);
    arrow.lineTo(11, 19);
    arrow.moveTo(4.5, 12);
    arrow.lineTo(20, 12);
    p.drawPath(arrow);
}

void person(QPainter &p) {
    p.drawEllipse(QPointF(12, 8), 4.5, 4.5);
    QPainterPath body;
    body.moveTo(3.5, 21);
    body.cubicTo(3.5, 15, 8, 14, 12, 14);
    body.cubicTo(16, 14, 20.5, 15, 20.5, 21);
    body.closeSubpath();
    p.drawPath(body);
}

void people(QPainter &p) {
    QPainterPath group;
    group.addEllipse(QPointF(9, 8), 3.8, 3.8);
    group.moveTo(1.5, 20);
    group.cubicTo(1.5, 14.5, 5.5, 13.5, 9, 13.5);
    group.cubicTo(12.5, 13.5, 16.5, 14.5, 16.5, 20);
    group.closeSubpath();
    QPainterPath second;
    second.addEllipse(QPointF(16.5, 7), 3.2, 3.2);
    second.moveTo(14, 12.8);
    second.cubicTo(15, 12.4, 15.8, 12.3, 16.5, 12.3);
    second.cubicTo(19.5, 12.3, 22.5, 13.5, 22.5, 18.5);
    second.lineTo(18, 18.5);
    // This curve runs back beside the front figure's shoulder at a distance, so a strip stays open
    // between the two bodies.
    second.cubicTo(18, 16, 16.5, 14, 14, 12.8);
    second.closeSubpath();
    p.drawPath(group.united(second));
}

const std::map<QString, std::function<void(QPainter &)>> &icons() {
    // Built on the first call and then shared. Since a reference is returned, paintIcon compares
    // iterators of the same map. A new icon needs an entry here to be found, and the lookup is
    // case-sensitive.
    static const std::map<QString, std::function<void(QPainter &)>> all{
        {QStringLiteral("chat"), chat},
        {QStringLiteral("calendar"), calendar},
        {QStringLiteral("mail"), mail},
        {QStringLiteral("gear"), gear},
        {QStringLiteral("pencil"), pencil},
        {QStringLiteral("bellSlash"), bellSlash},
        {QStringLiteral("back"), back},
        {QStringLiteral("person"), person},
        {QStringLiteral("people"), people},
        {QStringLiteral("attach"), ConversationIcons::attach},
        {QStringLiteral("fileOpen"), ConversationIcons::fileOpen},
        {QStringLiteral("send"), ConversationIcons::send},
        {QStringLiteral("reply"), ConversationIcons::reply},
        {QStringLiteral("close"), ConversationIcons::close},
        {QStringLiteral("more"), ConversationIcons::more},
        {QStringLiteral("fullscreen"), ConversationIcons::fullscreen},
        {QStringLiteral("download"), ConversationIcons::download},
        {QStringLiteral("image"), ConversationIcons::image},
        {QStringLiteral("check"), ConversationIcons::check},
        {QStringLiteral("forward"), ConversationIcons::forward},
        {QStringLiteral("newest"), ConversationIcons::newest},
        {QStringLiteral("search"), ConversationIcons::search},
        {QStringLiteral("addPhoto"), ConversationIcons::addPhoto},
        {QStringLiteral("cancel"), ConversationIcons::cancel},
    };
    return all;
}
} // namespace

// An unknown name returns before the painter is touched.
bool paintIcon(QPainter &painter, const QString &name, const QColor &color) {
    const auto found = icons().find(name);
    if (found == icons().end())
        return false;
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    found->second(painter);
    return true;
}

// The names come in the map's sorted order, not in the order of the table.
QStringList iconNames() {
    QStringList names;
    for (const auto &entry : icons())
        names.append(entry.first);
    return names;
}
