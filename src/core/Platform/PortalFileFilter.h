#pragma once

#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>

// A filter of the desktop's file chooser: a label and the rules a file may match, each a glob
// pattern or a media type. Travels over the bus as (sa(us)).
struct PortalFileFilter {
    enum RuleKind : uint { glob = 0, mediaType = 1 };
    struct Rule {
        uint kind = glob;
        QString pattern;

        bool operator==(const Rule &) const = default;
    };

    QString label;
    QList<Rule> rules;

    bool operator==(const PortalFileFilter &) const = default;

    // Makes the types known to the bus; safe to call more than once.
    static void registerTypes();
};

QDBusArgument &operator<<(QDBusArgument &argument, const PortalFileFilter::Rule &rule);
const QDBusArgument &operator>>(const QDBusArgument &argument, PortalFileFilter::Rule &rule);
QDBusArgument &operator<<(QDBusArgument &argument, const PortalFileFilter &filter);
const QDBusArgument &operator>>(const QDBusArgument &argument, PortalFileFilter &filter);

Q_DECLARE_METATYPE(PortalFileFilter::Rule)
Q_DECLARE_METATYPE(PortalFileFilter)
