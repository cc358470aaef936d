#include "WindowRenderer.h"

#include <QQuickWindow>

std::optional<RendererChoice> WindowRenderer::apply(const QString &option) {
    std::optional<RendererChoice> choice = RendererChoice::decide(
        option, qEnvironmentVariable("QT_QUICK_BACKEND"), qEnvironmentVariable("LIBGL_ALWAYS_SOFTWARE"),
        RendererChoice::renderNodeDrivers());
    if (!choice)
        return std::nullopt;
    if (choice->renderer == RendererChoice::Renderer::Software)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    else if (choice->renderer == RendererChoice::Renderer::OpenGL)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    // Glyphs rasterized by the font engine under either renderer: the window looks the same with
    // both, and OpenGL needs no distance-field glyph caches built at start-up.
    QQuickWindow::setTextRenderType(QQuickWindow::NativeTextRendering);
    return choice;
}
