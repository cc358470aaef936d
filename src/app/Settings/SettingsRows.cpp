/*
 * Holds the fixed table of settings rows and turns a row and its stored value into display texts
 * and a slider index. The table keeps the English source texts, and title() translates at each
 * call, so the table does not depend on the language. Nothing here reads the settings store:
 * callers pass the value in, and an empty optional means that none is stored.
 */
#include "SettingsRows.h"

namespace {
QStringList noValues() {
    return {};
}
} // namespace

const QList<SettingsRows::Row> &SettingsRows::all() {
    using enum SettingItemType;
    // Built once and not changed afterwards, so the row pointers that SettingsRowsModel hands
    // around stay valid. A position in this list is also the row number that the model uses.
    // QT_TRANSLATE_NOOP only marks a text for extraction; its context must stay the class name,
    // because that is where tr() looks.
    static const QList<Row> rows{
        {QStringLiteral("logout"), action, QT_TRANSLATE_NOOP("SettingsRows", "Logout"), noValues()},
        {QStringLiteral("checkForUpdates"), action, QT_TRANSLATE_NOOP("SettingsRows", "Check for updates"),
         noValues()},
        {QStringLiteral("pnChats"), toggle, QT_TRANSLATE_NOOP("SettingsRows", "Chat notifications"),
         noValues()},
        {QStringLiteral("pnEvents"), toggle, QT_TRANSLATE_NOOP("SettingsRows", "Event notifications"),
         noValues()},
        {QStringLiteral("pnNotifications"), toggle,
         QT_TRANSLATE_NOOP("SettingsRows", "Message notifications"), noValues()},
        {QStringLiteral("eventReminder"),
         slider,
         QT_TRANSLATE_NOOP("SettingsRows", "Event reminder"),
         {"5", "10", "15", "20", "30", "45", "60", "90", "120"}},
        {QStringLiteral("notificationTimeLimit"),
         slider,
         QT_TRANSLATE_NOOP("SettingsRows", "Notifications"),
         {"", "6-20", "7-19", "8-19", "8-18", "8-17", "9-17"}},
        {QStringLiteral("unreadNotificationsFirst"), toggle,
         QT_TRANSLATE_NOOP("SettingsRows", "Sort unread messages first"), noValues()},
        {QStringLiteral("groupNotifications"), toggle, QT_TRANSLATE_NOOP("SettingsRows", "Group messages"),
         noValues()},
        {QStringLiteral("sendOnEnter"), toggle, QT_TRANSLATE_NOOP("SettingsRows", "Send on enter"),
         noValues()},
        {QStringLiteral("groupChatNames"), toggle,
         QT_TRANSLATE_NOOP("SettingsRows", "Show names in group chats"), noValues()},
        {QStringLiteral("keepRunningInTray"), toggle,
         QT_TRANSLATE_NOOP("SettingsRows", "Keep running in the tray"), noValues()},
        {QStringLiteral("backgroundCheck"), toggle,
         QT_TRANSLATE_NOOP("SettingsRows", "Check for news while closed"), noValues()},
        {QStringLiteral("startAtLogin"), toggle, QT_TRANSLATE_NOOP("SettingsRows", "Start at login"),
         noValues()},
        {QStringLiteral("theme"),
         select,
         QT_TRANSLATE_NOOP("SettingsRows", "Theme"),
         {"tavunaLight", "tavunaDark", "tavunaAuto"}},
        {QStringLiteral("uiScaling"),
         slider,
         QT_TRANSLATE_NOOP("SettingsRows", "UI scaling"),
         {"80", "90", "100", "110", "120"}},
        {QStringLiteral("showAboutDialog"), action, QT_TRANSLATE_NOOP("SettingsRows", "About tavuna"),
         noValues()},
    };
    return rows;
}

QString SettingsRows::title(const Row &row) {
    // The text is only known at run time, so the lookup relies on the mark in the table; a text
    // without a translation comes back in English.
    return tr(row.title);
}

QString SettingsRows::subtitle(const Row &row, const std::optional<QString> &value) {
    const QString text = value.value_or(QString());
    if (row.key == QLatin1String("eventReminder")) {
        return tr("%1 minutes before").arg(text);
    }
    if (row.key == QLatin1String("notificationTimeLimit")) {
        // The empty text is the first entry of this slider's list, so that entry and a missing
        // value both read as all day, while "8-18" gives "On workingdays 8-18".
        return text.isEmpty() ? tr("All day") : tr("On workingdays %1").arg(text);
    }
    if (row.key == QLatin1String("uiScaling")) {
        return text + QLatin1Char('%');
    }
    return {};
}

QVariantMap SettingsRows::valueTexts(const Row &row) {
    if (row.key != QLatin1String("theme")) {
        return {};
    }
    // The keys must match the values of the theme row in the table.
    return {{QStringLiteral("tavunaLight"), tr("tavuna (light)")},
            {QStringLiteral("tavunaDark"), tr("tavuna (dark)")},
            {QStringLiteral("tavunaAuto"), tr("tavuna (system)")}};
}

int SettingsRows::sliderIndex(const Row &row, const std::optional<QString> &value) {
    if (!value) {
        return 0;
    }
    // indexOf() gives -1 for a value outside the list, which becomes 0. For the event reminder
    // "15" gives 2, and "25" gives 0.
    return std::max(0, int(row.values.indexOf(*value)));
}
