#pragma once

#include <QPainter>

// The icons of the conversation and its pages, drawn on the 24 × 24 grid of IconPaths with the
// painter's brush colour.
namespace ConversationIcons {
void attach(QPainter &p);
void fileOpen(QPainter &p);
void send(QPainter &p);
void reply(QPainter &p);
void close(QPainter &p);
void more(QPainter &p);
void fullscreen(QPainter &p);
void download(QPainter &p);
void image(QPainter &p);
void check(QPainter &p);
void forward(QPainter &p);
// A chevron pointing down: to the newest message.
void newest(QPainter &p);
void search(QPainter &p);
void addPhoto(QPainter &p);
void cancel(QPainter &p);
} // namespace ConversationIcons
