#pragma once

#include "Entities/IListEntity.h"

// A list row that triggers an action, such as starting a new group. The icon is the name of a
// toolkit icon, shown in a circle beside the label.
class ListAction : public IListEntity {
public:
    ListAction(qint64 id, const QString &label, const QString &icon)
        : _id(id)
        , _label(label)
        , _icon(icon) {}

    const QString &label() const { return _label; }
    const QString &icon() const { return _icon; }

    qint64 id() const override { return _id; }
    QString mainText() const override { return _label; }
    QString thumbnailText() const override { return _label; }

private:
    qint64 _id;
    QString _label;
    QString _icon;
};
