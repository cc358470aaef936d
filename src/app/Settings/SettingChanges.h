#pragma once

#include <QObject>
#include <QString>

// Tells the views that show a setting's effect when the user changed it on the settings screen, so
// that an open screen (a conversation beside the settings) follows at once.
class SettingChanges : public QObject {
    Q_OBJECT

public:
    static SettingChanges &instance();

signals:
    void changed(const QString &key);
};
