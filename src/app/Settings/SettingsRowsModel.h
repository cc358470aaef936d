#pragma once

#include "SettingsRows.h"

#include <QAbstractListModel>
#include <QQmlEngine>

// The rows of the settings screen with the values the settings store holds now. Changes made
// through the invokables are written to the store, saved and followed by the row's action; changes
// made elsewhere are not watched (the screen is rebuilt whenever it is shown anew).
//
// Roles: key, settingType ("action", "toggle", "slider", "select"), title, subtitle (slider rows),
// switchValue (toggle rows), sliderPosition and valueCount (slider rows: the index of the current
// value and the number of values), values (slider and drop-down rows), valueTexts (drop-down rows:
// value to display text) and selectedValue (drop-down rows).
class SettingsRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString appVersion READ appVersion CONSTANT)

public:
    enum Role {
        KeyRole = Qt::UserRole + 1,
        SettingTypeRole,
        TitleRole,
        SubtitleRole,
        SwitchValueRole,
        SliderPositionRole,
        ValueCountRole,
        ValuesRole,
        ValueTextsRole,
        SelectedValueRole,
    };
    Q_ENUM(Role)

    explicit SettingsRowsModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The row of a key; -1 when there is none.
    Q_INVOKABLE int rowOf(const QString &key) const;

    // Switch rows: writes the opposite of the current state, starts saving, then runs the action.
    Q_INVOKABLE void toggle(int row);
    // Slider rows while dragging: the nearest value becomes the setting in memory.
    Q_INVOKABLE void sliderMoved(int row, qreal position);
    // Slider rows when let go: runs the action, then starts saving.
    Q_INVOKABLE void sliderReleased(int row);
    // Drop-down rows: writes the chosen value, starts saving, then runs the action.
    Q_INVOKABLE void select(int row, const QString &value);
    // Action rows: runs the action. Logging out asks first (logoutConfirmationRequested): it is the
    // first row, under the pointer right after signing in again.
    Q_INVOKABLE void activate(int row);
    // The user confirmed: ends the session.
    Q_INVOKABLE void logOut();
    // Messages the service has not confirmed yet: the logout question names them.
    Q_INVOKABLE int unsentMessageCount() const;

    // The version of this build, for the about dialog.
    QString appVersion() const;

    // Where the screen was when it went away: the row that the user last changed (else the first row
    // in view) and its distance from the window's top edge. A theme or scaling change rebuilds the
    // whole window; the new screen opens there again, so the control just used stays under the
    // pointer. Kept for the process, taken once.
    Q_INVOKABLE void keepPosition(int row, qreal offset);
    // {row, offset} as kept, or an empty value when nothing is kept; forgets it.
    Q_INVOKABLE QVariant takeKeptPosition();

signals:
    void aboutDialogRequested();
    void logoutConfirmationRequested();

private:
    // The row when it exists and is of this kind; logs and gives null otherwise.
    const SettingsRows::Row *rowOfType(int row, SettingItemType type) const;
    void changed(int row, const QList<int> &roles);
    void runAction(const QString &key);
};
