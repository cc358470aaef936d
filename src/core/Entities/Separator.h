#pragma once

#include "Entities/IListEntity.h"

// A date label between the messages of a conversation. Every separator has the id 0.
class Separator : public IListEntity {
public:
    explicit Separator(const QString &label)
        : _label(label) {}

    const QString &label() const { return _label; }

    qint64 id() const override { return 0; }
    QString mainText() const override { return _label; }
    QString thumbnailText() const override { return QString(); }

private:
    QString _label;
};
