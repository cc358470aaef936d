/*
 * Serves the settings table to QML as a list model and carries out what the user does to a row.
 * The model keeps no values of its own: data() reads the store each time, so a write shows only
 * after changed() tells the views to ask again. Each invokable first has rowOfType() check the
 * row's number and kind, then writes the store and passes the key to runAction(). That either asks
 * the screen for a dialog or lets SettingsRowActions do the work.
 */
#include "SettingsRowsModel.h"

#include "EntityManagers/DetachedTask.h"
#include "EntityManagers/OutboxManager.h"
#include "Logging/LogCategories.h"
#include "Session/AppVersion.h"
#include "Settings/SettingsManager.h"
#include "SettingsRowActions.h"

#include <QPointer>
#include <cmath>
#include <utility>

namespace {
SettingsManager &settings() {
    return SettingsManager::defaultManager();
}

void startSave() {
    startDetached(settings().save(), QStringLiteral("settings save"));
}
} // namespace

SettingsRowsModel::SettingsRowsModel(QObject *parent)
    : QAbstractListModel(parent) {}

int SettingsRowsModel::rowCount(const QModelIndex &parent) const {
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(SettingsRows::all().size());
}

QVariant SettingsRowsModel::data(const QModelIndex &index, int role) const {
    // Also rejects an index of another model or a row past the end, so at() below stays in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const SettingsRows::Row &row = SettingsRows::all().at(index.row());
    const std::optional<QString> value = settings().getValue(row.key);
    switch (role) {
    case KeyRole:
        return row.key;
    case SettingTypeRole:
        return settingItemTypeName(row.type);
    case Qt::DisplayRole:
    case TitleRole:
        return SettingsRows::title(row);
    case SubtitleRole:
        return row.type == SettingItemType::slider ? SettingsRows::subtitle(row, value) : QString();
    case SwitchValueRole:
        return settings().getBoolValue(row.key);
    case SliderPositionRole:
        return qreal(SettingsRows::sliderIndex(row, value));
    case ValueCountRole:
        return int(row.values.size());
    case ValuesRole:
        return row.values;
    case ValueTextsRole:
        return SettingsRows::valueTexts(row);
    case SelectedValueRole:
        return value.value_or(QString());
    default:
        return {};
    }
}

QHash<int, QByteArray> SettingsRowsModel::roleNames() const {
    return {{KeyRole, "key"},
            {SettingTypeRole, "settingType"},
            {TitleRole, "title"},
            {SubtitleRole, "subtitle"},
            {SwitchValueRole, "switchValue"},
            {SliderPositionRole, "sliderPosition"},
            {ValueCountRole, "valueCount"},
            {ValuesRole, "values"},
            {ValueTextsRole, "valueTexts"},
            {SelectedValueRole, "selectedValue"}};
}

int SettingsRowsModel::rowOf(const QString &key) const {
    const auto &rows = SettingsRows::all();
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i).key == key) {
            return i;
        }
    }
    return -1;
}

void SettingsRowsModel::toggle(int row) {
    const SettingsRows::Row *definition = rowOfType(row, SettingItemType::toggle);
    if (!definition) {
        return;
    }
    // The new value must be in the store before the action runs, because the action reads it from
    // there. If the desktop refuses at once, the revert happens inside runAction() and announces
    // the switch a second time.
    const bool on = settings().getBoolValue(definition->key);
    settings().setValue(definition->key, on ? QStringLiteral("0") : QStringLiteral("1"));
    startSave();
    changed(row, {SwitchValueRole});
    runAction(definition->key);
}

void SettingsRowsModel::sliderMoved(int row, qreal position) {
    const SettingsRows::Row *definition = rowOfType(row, SettingItemType::slider);
    // lround() has no defined result for NaN or infinity, so such positions are dropped.
    if (!definition || definition->values.isEmpty() || !std::isfinite(position)) {
        return;
    }
    const int last = int(definition->values.size()) - 1;
    // For UI scaling, with five values, 2.6 rounds to index 3 and picks "110"; 7 is held at index
    // 4 and picks "120".
    const int index = std::clamp(int(std::lround(position)), 0, last);
    const QString &value = definition->values.at(index);
    // Many positions of one drag round to the same value; only a real change is written and
    // announced.
    if (settings().getValue(definition->key) == value) {
        return;
    }
    settings().setValue(definition->key, value);
    changed(row, {SubtitleRole, SliderPositionRole});
}

void SettingsRowsModel::sliderReleased(int row) {
    const SettingsRows::Row *definition = rowOfType(row, SettingItemType::slider);
    if (!definition) {
        return;
    }
    // The whole drag is saved once, here. The action runs even when the slider ends where it
    // began.
    runAction(definition->key);
    startSave();
}

void SettingsRowsModel::select(int row, const QString &value) {
    const SettingsRows::Row *definition = rowOfType(row, SettingItemType::select);
    if (!definition) {
        return;
    }
    if (!definition->values.contains(value)) {
        qCWarning(lcUi).noquote() << "settings: not a value of" << definition->key << ":" << value;
        return;
    }
    // Choosing the current value again is not filtered out: it saves and runs the action once
    // more.
    settings().setValue(definition->key, value);
    startSave();
    changed(row, {SelectedValueRole});
    runAction(definition->key);
}

void SettingsRowsModel::activate(int row) {
    if (const SettingsRows::Row *definition = rowOfType(row, SettingItemType::action)) {
        runAction(definition->key);
    }
}

namespace {
// A negative row means that nothing is kept.
struct KeptPosition {
    int row = -1;
    qreal offset = 0;
};
// Lives outside the model, so it outlasts the screen that stored it and reaches the model of the
// rebuilt one.
KeptPosition &keptPosition() {
    static KeptPosition kept;
    return kept;
}
} // namespace

void SettingsRowsModel::keepPosition(int row, qreal offset) {
    keptPosition() = {row, offset};
}

QVariant SettingsRowsModel::takeKeptPosition() {
    // Puts the default back while reading, so a second call finds row -1 and returns an empty
    // value.
    const KeptPosition kept = std::exchange(keptPosition(), {});
    if (kept.row < 0 || kept.row >= rowCount())
        return {};
    return QVariantMap{{QStringLiteral("row"), kept.row}, {QStringLiteral("offset"), kept.offset}};
}

QString SettingsRowsModel::appVersion() const {
    // The leading :: picks the free function; without it the method would call itself without end.
    return ::appVersion();
}

const SettingsRows::Row *SettingsRowsModel::rowOfType(int row, SettingItemType type) const {
    const auto &rows = SettingsRows::all();
    if (row < 0 || row >= rows.size()) {
        qCWarning(lcUi).noquote() << "settings: no row" << row;
        return nullptr;
    }
    const SettingsRows::Row &definition = rows.at(row);
    // An action meant for one kind of row must not write to another, such as a switch value into a
    // slider's setting.
    if (definition.type != type) {
        qCWarning(lcUi).noquote() << "settings: row" << definition.key << "is not a"
                                  << settingItemTypeName(type) << "row";
        return nullptr;
    }
    return &definition;
}

void SettingsRowsModel::changed(int row, const QList<int> &roles) {
    // Views refresh only the roles named here, so callers must list each role that their write
    // affects.
    const QModelIndex at = index(row);
    emit dataChanged(at, at, roles);
}

void SettingsRowsModel::logOut() {
    // Goes past runAction(), which would only ask for confirmation again.
    SettingsRowActions::run(QStringLiteral("logout"));
}

int SettingsRowsModel::unsentMessageCount() const {
    return int(OutboxManager::defaultManager().unsentCount());
}

void SettingsRowsModel::runAction(const QString &key) {
    if (key == QLatin1String("showAboutDialog")) {
        emit aboutDialogRequested();
        return;
    }
    if (key == QLatin1String("logout")) {
        emit logoutConfirmationRequested();
        return;
    }
    // The background check switch may finish after the screen and this model are gone, so the
    // callback holds a guarded pointer and does nothing once the model is destroyed. The store is
    // already back at the old value when it runs; only the switch needs announcing.
    SettingsRowActions::run(key, [model = QPointer(this), key] {
        if (model) {
            model->changed(model->rowOf(key), {SwitchValueRole});
        }
    });
}
