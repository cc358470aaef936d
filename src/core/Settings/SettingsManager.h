#pragma once

#include "Platform/SystemAppearance.h"
#include "Themes/ATheme.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QSettings;

// Every persistent setting as a text under a text key, with built-in defaults, plus the state the
// interface derives from them: the current theme, the system brightness it was chosen for and the UI
// scaling factor. Reads come from memory; changes go to memory and are persisted by save().
// "username" and "password" live in the credential store, never in the preference file.
class SettingsManager {
public:
    static inline const QString usernameKey = QStringLiteral("username");
    static inline const QString passwordKey = QStringLiteral("password");

    SettingsManager();
    ~SettingsManager();
    SettingsManager(const SettingsManager &) = delete;
    SettingsManager &operator=(const SettingsManager &) = delete;

    static SettingsManager &defaultManager();

    // The INI file of the preference store; by default tavuna/settings.ini in the user's config
    // directory. Takes effect for the next load or save.
    void setPreferenceFile(const QString &path);
    QString preferenceFile() const { return _preferenceFile; }

    // Defaults, then the preference file, then the credential store; then theme and scaling.
    QCoro::Task<bool> load();
    // Writes what differs from what is stored and deletes keys set to no value. False when the
    // preference file could not be written; a credential the store cannot keep is logged and skipped.
    QCoro::Task<bool> save();

    // In memory only; no value marks the key for deletion at the next save.
    void setValue(const QString &key, std::optional<QString> value);
    std::optional<QString> getValue(const QString &key) const;
    static std::optional<QString> getV(const QString &key);
    // True exactly when the value is "1".
    bool getBoolValue(const QString &key) const;
    // The value as a decimal integer; 0 when there is none or it is not one.
    int getIntValue(const QString &key) const;
    // The keys in map order: the defaults first, then what the stores added.
    QStringList keys() const;

    bool hasLoginCredentials() const;
    bool eventPlatformNotificationsEnabled() const { return getBoolValue(QStringLiteral("pnEvents")); }
    bool groupNotifications() const { return getBoolValue(QStringLiteral("groupNotifications")); }
    bool sortUnreadNotificationsFirst() const {
        return getBoolValue(QStringLiteral("unreadNotificationsFirst"));
    }
    bool sendOnEnter() const { return getBoolValue(QStringLiteral("sendOnEnter")); }
    // Group conversations write the sender's name above each run of their messages.
    bool showNamesInGroupChats() const { return getBoolValue(QStringLiteral("groupChatNames")); }
    // Closing the window leaves the client running in the tray, where a panel shows one.
    bool keepRunningInTray() const { return getBoolValue(QStringLiteral("keepRunningInTray")); }
    int eventReminderInMinutes() const { return getIntValue(QStringLiteral("eventReminder")); }
    // The working hours in which desktop notifications are raised; no value means no limit.
    std::optional<int> notificationTimeLimitFrom() const;
    std::optional<int> notificationTimeLimitTo() const;

    // "uiScaling" from 80 to 120 percent gives that factor, anything else 1.0.
    void updateUIScalingFactor();
    double uiScalingFactor() const { return _uiScalingFactor; }
    // Makes a new theme object from "theme" (and, for "tavunaAuto", the system's brightness).
    void updateTheme();
    // Under "tavunaAuto", picks the theme anew and publishes themeChanged if the system's brightness
    // changed since the theme was chosen.
    void handleBrightnessChange();
    Brightness rememberedBrightness() const { return _rememberedBrightness; }
    // Theme, remembered brightness and scaling: any change of them means the views must be rebuilt.
    QString getThemeKey() const;

    std::shared_ptr<ATheme> currentTheme() const { return _theme; }
    static std::shared_ptr<ATheme> theme();

private:
    using Entries = std::vector<std::pair<QString, std::optional<QString>>>;

    static Entries defaults();
    static bool isCredentialKey(const QString &key);
    Entries::iterator find(const QString &key);
    Entries::const_iterator find(const QString &key) const;
    QSettings &preferences();
    void selectTheme(std::optional<Brightness> knownBrightness);

    Entries _entries;
    // What the credential store is known to hold, so save() writes only what changed.
    std::vector<std::pair<QString, QString>> _storedCredentials;
    QString _preferenceFile;
    std::unique_ptr<QSettings> _preferences;
    std::shared_ptr<ATheme> _theme;
    Brightness _rememberedBrightness = Brightness::light;
    double _uiScalingFactor = 1.0;
};
