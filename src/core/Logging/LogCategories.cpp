#include "LogCategories.h"

Q_LOGGING_CATEGORY(lcNet, "tavuna.net")
Q_LOGGING_CATEGORY(lcSession, "tavuna.session")
Q_LOGGING_CATEGORY(lcStore, "tavuna.store")
Q_LOGGING_CATEGORY(lcNotify, "tavuna.notify")
Q_LOGGING_CATEGORY(lcFiles, "tavuna.files")
Q_LOGGING_CATEGORY(lcSettings, "tavuna.settings")
Q_LOGGING_CATEGORY(lcLocale, "tavuna.locale")
Q_LOGGING_CATEGORY(lcUi, "tavuna.ui")
Q_LOGGING_CATEGORY(lcDesktop, "tavuna.desktop")

void usePlainLogLines() {
    // Qt's own pattern puts the category in front; the environment variable still wins over this.
    qSetMessagePattern(QStringLiteral("%{message}"));
}
