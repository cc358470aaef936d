#pragma once

#include "SettingItemType.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// The rows of the settings screen, in the order shown, with their texts in the current language.
// A row is a setting (its key names the entry of the settings store) or an action (its key names
// what a tap does).
class SettingsRows {
    Q_DECLARE_TR_FUNCTIONS(SettingsRows)

public:
    struct Row {
        QString key;
        SettingItemType type;
        // English source text; title() gives it in the current language.
        const char *title;
        // The values of slider and drop-down rows, in order.
        QStringList values;
    };

    static const QList<Row> &all();

    static QString title(const Row &row);
    // The line below a slider's title for the value the setting has now; empty for other kinds.
    static QString subtitle(const Row &row, const std::optional<QString> &value);
    // What a drop-down shows for each of its values; values without an entry are shown as they are.
    static QVariantMap valueTexts(const Row &row);
    // Where a slider stands for a value: its index in the row's values, 0 when it is not among them.
    static int sliderIndex(const Row &row, const std::optional<QString> &value);
};
