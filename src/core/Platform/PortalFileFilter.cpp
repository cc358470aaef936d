/*
 * Marshals the file chooser's filters to and from D-Bus arguments; a filter's list of rules goes
 * through the operators for a single rule. registerTypes() has to run before a filter is put into
 * a message, as QtDBus marshals only custom types it was told of.
 */
#include "Platform/PortalFileFilter.h"

#include <QDBusMetaType>

void PortalFileFilter::registerTypes() {
    qDBusRegisterMetaType<Rule>();
    qDBusRegisterMetaType<QList<Rule>>();
    qDBusRegisterMetaType<PortalFileFilter>();
    qDBusRegisterMetaType<QList<PortalFileFilter>>();
}

QDBusArgument &operator<<(QDBusArgument &argument, const PortalFileFilter::Rule &rule) {
    argument.beginStructure();
    // The field order is the wire format, so reading has to follow it.
    argument << rule.kind << rule.pattern;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, PortalFileFilter::Rule &rule) {
    argument.beginStructure();
    argument >> rule.kind >> rule.pattern;
    argument.endStructure();
    return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const PortalFileFilter &filter) {
    argument.beginStructure();
    argument << filter.label << filter.rules;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, PortalFileFilter &filter) {
    argument.beginStructure();
    argument >> filter.label >> filter.rules;
    argument.endStructure();
    return argument;
}
