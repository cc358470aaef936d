/*
 * Holds the settings in memory as a list of keys with optional values, fed from built-in defaults,
 * an INI preference file and the credential store. load builds a new list from these and derives
 * the theme and the scaling from it. setValue changes memory only; save then carries each
 * difference to the place its key belongs to. The getters read nothing but the list, so even the
 * defaults are missing before the first load.
 */
#include "Settings/SettingsManager.h"

#include "EventBus/NotifierManager.h"
#include "Logging/LogCategories.h"
#include "Platform/CredentialStore.h"
#include "Themes/TavunaClassic.h"
#include "Themes/TavunaDark.h"

#include <QSettings>
#include <QStandardPaths>
#include <algorithm>

namespace {
const auto themeKey = QStringLiteral("theme");
const auto uiScalingKey = QStringLiteral("uiScaling");
const auto timeLimitKey = QStringLiteral("notificationTimeLimit");

// The whole text has to be a number: "15" gives 15, "15 min" and an empty text give nothing.
std::optional<int> parseDecimal(const QString &text) {
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

QString preferenceText(const QVariant &stored) {
    // A hand-edited value with an unquoted comma reads back as a list.
    if (stored.userType() == QMetaType::QStringList) {
        // The value 8,20 arrives as two items and becomes the text "8,20" again; toString would
        // give an empty text for such a list.
        return stored.toStringList().join(QLatin1Char(','));
    }
    return stored.toString();
}
} // namespace

SettingsManager::SettingsManager()
    : _preferenceFile(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                      QStringLiteral("/tavuna/settings.ini"))
    , _theme(std::make_shared<TavunaClassic>()) {}

SettingsManager::~SettingsManager() = default;

SettingsManager &SettingsManager::defaultManager() {
    static SettingsManager _defaultManager;
    return _defaultManager;
}

// Once loaded these are ordinary entries, so the next save also writes them to a preference file
// that lacks them.
SettingsManager::Entries SettingsManager::defaults() {
    return {
        {QStringLiteral("pnChats"), QStringLiteral("1")},
        {QStringLiteral("pnEvents"), QStringLiteral("1")},
        {QStringLiteral("pnNotifications"), QStringLiteral("1")},
        {QStringLiteral("eventReminder"), QStringLiteral("15")},
        {QStringLiteral("badges"), QStringLiteral("1")},
        {QStringLiteral("uiScaling"), QStringLiteral("100")},
        {QStringLiteral("unreadNotificationsFirst"), QStringLiteral("1")},
        {QStringLiteral("groupNotifications"), QStringLiteral("1")},
        {QStringLiteral("keepRunningInTray"), QStringLiteral("1")},
        {QStringLiteral("groupChatNames"), QStringLiteral("1")},
    };
}

// Decides where a key lives: load ignores such keys in the preference file and save never writes
// them there.
bool SettingsManager::isCredentialKey(const QString &key) {
    return key == usernameKey || key == passwordKey;
}

SettingsManager::Entries::iterator SettingsManager::find(const QString &key) {
    return std::find_if(_entries.begin(), _entries.end(),
                        [&](const auto &entry) { return entry.first == key; });
}

SettingsManager::Entries::const_iterator SettingsManager::find(const QString &key) const {
    return std::find_if(_entries.begin(), _entries.end(),
                        [&](const auto &entry) { return entry.first == key; });
}

void SettingsManager::setPreferenceFile(const QString &path) {
    _preferenceFile = path;
    // The next access opens the new path. Entries already in memory stay as they are until load
    // runs.
    _preferences.reset();
}

QSettings &SettingsManager::preferences() {
    if (!_preferences) {
        _preferences = std::make_unique<QSettings>(_preferenceFile, QSettings::IniFormat);
    }
    return *_preferences;
}

// Fills a separate list, because reading the credentials can suspend: until the end the getters
// answer from the old entries. The exchange drops values set but not saved before it.
QCoro::Task<bool> SettingsManager::load() {
    Entries loaded = defaults();
    auto put = [&loaded](const QString &key, const QString &value) {
        auto existing =
            std::find_if(loaded.begin(), loaded.end(), [&](const auto &entry) { return entry.first == key; });
        if (existing != loaded.end()) {
            existing->second = value;
        } else {
            loaded.emplace_back(key, value);
        }
    };

    auto &stored = preferences();
    // Picks up changes made to the file since it was opened.
    stored.sync();
    for (const auto &key : stored.allKeys()) {
        if (isCredentialKey(key)) {
            qCWarning(lcSettings).noquote()
                << "ignored" << key << "in the preference file: credentials live in the keychain";
            continue;
        }
        put(key, preferenceText(stored.value(key)));
    }

    // Remembers what the credential store holds, so that save can leave unchanged credentials
    // alone.
    _storedCredentials.clear();
    for (const auto &key : {usernameKey, passwordKey}) {
        const auto value = co_await CredentialStore::current().read(key);
        if (value) {
            put(key, *value);
            _storedCredentials.emplace_back(key, *value);
        }
    }

    _entries = std::move(loaded);
    // Both calls read the new entries and must follow the move. The new theme gets the old scaling
    // factor first, and the second call replaces it.
    updateTheme();
    updateUIScalingFactor();
    co_return true;
}

QCoro::Task<bool> SettingsManager::save() {
    // Keys are looked up afresh after every write: the map may change while a credential is written.
    for (const auto &key : keys()) {
        auto entry = find(key);
        if (entry == _entries.end()) {
            continue; // deleted by a save that ran meanwhile
        }
        // Copied, because the erase below ends the iterator's validity and a co_await further down
        // may do so too.
        const std::optional<QString> value = entry->second;
        if (!value) {
            _entries.erase(entry);
        }
        if (!isCredentialKey(key)) {
            auto &stored = preferences();
            if (!value) {
                // Compared as joined text, so a value that reads back as a list is not rewritten
                // without a change.
                stored.remove(key);
            } else if (!stored.contains(key) || preferenceText(stored.value(key)) != *value) {
                stored.setValue(key, *value);
            }
            continue;
        }

        auto known = std::find_if(_storedCredentials.begin(), _storedCredentials.end(),
                                  [&](const auto &credential) { return credential.first == key; });
        // Only an entry without a value removes the credential. An empty text, as clearUserData
        // sets it, is written like any other value.
        if (!value) {
            if (known != _storedCredentials.end()) {
                _storedCredentials.erase(known);
            }
            co_await CredentialStore::current().remove(key);
        } else if (known == _storedCredentials.end() || known->second != *value) {
            // Only a successful write is remembered, so the next save tries a failed one again.
            if (co_await CredentialStore::current().write(key, *value)) {
                // Looked up again: the list may have changed during the write.
                auto current = std::find_if(_storedCredentials.begin(), _storedCredentials.end(),
                                            [&](const auto &credential) { return credential.first == key; });
                if (current != _storedCredentials.end()) {
                    current->second = *value;
                } else {
                    _storedCredentials.emplace_back(key, *value);
                }
            }
        }
    }

    auto &stored = preferences();
    // Writes the pending changes out; the status checked next covers this write.
    stored.sync();
    if (stored.status() != QSettings::NoError) {
        qCWarning(lcSettings).noquote() << "settings could not be written to" << _preferenceFile;
        co_return false;
    }
    co_return true;
}

// Passing nothing marks the key for deletion by the next save; until then getValue already answers
// as if it were absent.
void SettingsManager::setValue(const QString &key, std::optional<QString> value) {
    auto entry = find(key);
    if (entry != _entries.end()) {
        entry->second = std::move(value);
    } else {
        _entries.emplace_back(key, std::move(value));
    }
}

std::optional<QString> SettingsManager::getValue(const QString &key) const {
    const auto entry = find(key);
    return entry != _entries.end() ? entry->second : std::nullopt;
}

std::optional<QString> SettingsManager::getV(const QString &key) {
    return defaultManager().getValue(key);
}

bool SettingsManager::getBoolValue(const QString &key) const {
    return getValue(key) == QStringLiteral("1");
}

// Missing, malformed and overflowing values all read as 0.
int SettingsManager::getIntValue(const QString &key) const {
    const auto value = getValue(key);
    return value ? parseDecimal(*value).value_or(0) : 0;
}

QStringList SettingsManager::keys() const {
    QStringList result;
    for (const auto &entry : _entries) {
        result << entry.first;
    }
    return result;
}

bool SettingsManager::hasLoginCredentials() const {
    const auto password = getValue(passwordKey);
    return password && !password->isEmpty();
}

std::optional<int> SettingsManager::notificationTimeLimitFrom() const {
    const auto limit = getValue(timeLimitKey);
    if (!limit || limit->isEmpty()) {
        return std::nullopt;
    }
    // "8-20" gives 8 here and 20 in notificationTimeLimitTo; "8" alone gives 8 in both. Splitting
    // yields at least one item, so constFirst has something to return.
    return parseDecimal(limit->split(QLatin1Char('-')).constFirst());
}

std::optional<int> SettingsManager::notificationTimeLimitTo() const {
    const auto limit = getValue(timeLimitKey);
    if (!limit || limit->isEmpty()) {
        return std::nullopt;
    }
    return parseDecimal(limit->split(QLatin1Char('-')).constLast());
}

void SettingsManager::updateUIScalingFactor() {
    const int percent = getIntValue(uiScalingKey);
    // 80 and 120 are still accepted: 90 gives 0.9, while 130 or a missing value, read as 0, gives
    // 1.0.
    _uiScalingFactor = percent >= 80 && percent <= 120 ? percent / 100.0 : 1.0;
    _theme->setScalingFactor(_uiScalingFactor);
}

void SettingsManager::updateTheme() {
    selectTheme(std::nullopt);
}

// Asks the system for its brightness only under "tavunaAuto", and only when the caller does not
// pass it. A missing or unknown theme name is replaced by "tavunaLight", which shows the same
// theme as "tavunaClassic".
void SettingsManager::selectTheme(std::optional<Brightness> knownBrightness) {
    const auto selected = getValue(themeKey);
    bool dark = false;
    if (selected == QStringLiteral("tavunaDark")) {
        dark = true;
    } else if (selected == QStringLiteral("tavunaAuto")) {
        _rememberedBrightness = knownBrightness ? *knownBrightness : SystemAppearance::current().brightness();
        dark = _rememberedBrightness == Brightness::dark;
    } else if (selected != QStringLiteral("tavunaLight") && selected != QStringLiteral("tavunaClassic")) {
        setValue(themeKey, QStringLiteral("tavunaLight"));
    }
    _theme = dark ? std::shared_ptr<ATheme>(std::make_shared<TavunaDark>())
                  : std::shared_ptr<ATheme>(std::make_shared<TavunaClassic>());
    // The theme object is new and has to be given the current factor again.
    _theme->setScalingFactor(_uiScalingFactor);
}

void SettingsManager::handleBrightnessChange() {
    if (getValue(themeKey) != QStringLiteral("tavunaAuto")) {
        return;
    }
    const auto brightness = SystemAppearance::current().brightness();
    // A repeated report of the same brightness ends here, without a new theme or an event.
    if (brightness == _rememberedBrightness) {
        return;
    }
    // Comes before the event, so that listeners asking for the theme get the new one.
    selectTheme(brightness);
    NotifierManager::defaultManager().notifyListeners(NotifierEvent::themeChanged);
}

// Joins theme, brightness and scaling, as in "tavunaAuto_dark_100". The brightness is the one last
// remembered under "tavunaAuto"; choosing a fixed theme does not update it.
QString SettingsManager::getThemeKey() const {
    const auto brightness =
        _rememberedBrightness == Brightness::dark ? QStringLiteral("dark") : QStringLiteral("light");
    return getValue(themeKey).value_or(QString()) + QLatin1Char('_') + brightness + QLatin1Char('_') +
           getValue(uiScalingKey).value_or(QString());
}

// The shared pointer keeps a theme alive for its holder after a switch, but the holder has to ask
// again to get the new one.
std::shared_ptr<ATheme> SettingsManager::theme() {
    return defaultManager()._theme;
}
