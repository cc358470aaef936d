#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Which scene graph renderer the window draws with. Qt Quick's own software renderer starts faster
// and needs far less memory than OpenGL through a software rasterizer, so it is the choice wherever
// no GPU would do the drawing.
struct RendererChoice {
    enum class Renderer { Software, OpenGL, LeftToEnvironment };

    Renderer renderer = Renderer::OpenGL;
    // Why, for the log.
    QString reason;

    // What decides, in this order: the --renderer option ("software" or "gl"), the toolkit's own
    // QT_QUICK_BACKEND, Mesa told to rasterize in software, and the machine's GPU render nodes (the
    // kernel drivers behind /dev/dri/renderD*). Nothing for an option value it does not know.
    static std::optional<RendererChoice> decide(const QString &option, const QString &quickBackend,
                                                const QString &alwaysSoftware,
                                                const QStringList &renderNodeDrivers);
    // The kernel drivers of the machine's render nodes.
    static QStringList renderNodeDrivers();
    // The line logged at start-up.
    QString describe() const;
};
