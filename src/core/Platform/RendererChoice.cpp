/*
 * Picks a renderer by going through a fixed list of checks, where the first match decides and its
 * reason is stored beside it. The decision uses only its arguments; the look at the machine is a
 * separate function whose list fits the last argument. The result can then be turned into one log
 * line.
 */
#include "Platform/RendererChoice.h"

#include <QDir>
#include <QFileInfo>

namespace {
// Render nodes whose driver draws nothing itself: a virtual buffer sharer.
bool drawsWithGpu(const QString &driver) {
    return !driver.isEmpty() && driver != QLatin1String("vgem");
}
} // namespace

std::optional<RendererChoice> RendererChoice::decide(const QString &option, const QString &quickBackend,
                                                     const QString &alwaysSoftware,
                                                     const QStringList &renderNodeDrivers) {
    if (option == QLatin1String("software"))
        return RendererChoice{Renderer::Software, QStringLiteral("--renderer software")};
    if (option == QLatin1String("gl"))
        return RendererChoice{Renderer::OpenGL, QStringLiteral("--renderer gl")};
    // An unknown value gives no choice at all, unlike an empty option, which moves on to the
    // checks below.
    if (!option.isEmpty())
        return std::nullopt;
    if (!quickBackend.isEmpty())
        return RendererChoice{Renderer::LeftToEnvironment,
                              QStringLiteral("QT_QUICK_BACKEND=") + quickBackend};
    // Empty and "0" both count as off; any other value, even "false", selects software.
    if (!alwaysSoftware.isEmpty() && alwaysSoftware != QLatin1String("0"))
        return RendererChoice{Renderer::Software, QStringLiteral("OpenGL would rasterize in software")};
    // The first usable driver wins: for "", "vgem", "i915" the first two are skipped and the
    // reason reads "GPU driver i915".
    for (const QString &driver : renderNodeDrivers) {
        if (drawsWithGpu(driver))
            return RendererChoice{Renderer::OpenGL, QStringLiteral("GPU driver ") + driver};
    }
    return RendererChoice{Renderer::Software, QStringLiteral("no GPU render node")};
}

QStringList RendererChoice::renderNodeDrivers() {
    QStringList drivers;
    // Render nodes are device files, which QDir lists only with the System filter.
    const QStringList nodes =
        QDir(QStringLiteral("/dev/dri")).entryList({QStringLiteral("renderD*")}, QDir::System);
    for (const QString &node : nodes) {
        const QFileInfo driver(QStringLiteral("/sys/class/drm/%1/device/driver").arg(node));
        // The link's last path part is the driver name; a node without a link adds an empty
        // string, which drawsWithGpu rejects.
        drivers.append(driver.isSymLink() ? QFileInfo(driver.symLinkTarget()).fileName() : QString());
    }
    return drivers;
}

QString RendererChoice::describe() const {
    const QString name = renderer == Renderer::Software ? QStringLiteral("software")
                         : renderer == Renderer::OpenGL ? QStringLiteral("OpenGL")
                                                        : QStringLiteral("the toolkit's choice");
    return QStringLiteral("renderer: %1 (%2)").arg(name, reason);
}
