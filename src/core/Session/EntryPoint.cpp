/*
 * Picks the way into the program from its arguments and renders them as text with the API key
 * masked.
 */
#include "Session/EntryPoint.h"

EntryPoint::Kind EntryPoint::choose(const QStringList &arguments) {
    // Checked first and only in first place, so it wins over the background check option, which
    // may stand anywhere.
    if (!arguments.isEmpty() && arguments.first() == imageViewerArgument)
        return arguments.size() < 3 ? Kind::nothing : Kind::imageViewer;
    const QString backgroundCheck = QStringLiteral("--") + backgroundCheckOption;
    if (arguments.contains(backgroundCheck))
        return Kind::backgroundCheck;
    return Kind::mainWindow;
}

QString EntryPoint::describe(const QStringList &arguments) {
    // The API key is a secret of the installation: its value never reaches the log.
    const QString apiKeyOption = QStringLiteral("--api-key");
    QStringList shown;
    for (qsizetype index = 0; index < arguments.size(); ++index) {
        // Both spellings are masked: "--api-key=abc" becomes "--api-key=***", and in "--api-key
        // abc" the value is recognised by the argument before it.
        const QString &argument = arguments.at(index);
        if (argument.startsWith(apiKeyOption + QLatin1Char('=')))
            shown.append(apiKeyOption + QStringLiteral("=***"));
        else if (index > 0 && arguments.at(index - 1) == apiKeyOption)
            shown.append(QStringLiteral("***"));
        else
            shown.append(argument);
    }
    return QLatin1Char('[') + shown.join(QStringLiteral(", ")) + QLatin1Char(']');
}
