/*
 * Builds a private accessibility environment from three child processes, then reads the object
 * trees in it over D-Bus. They start in a fixed order, because each needs what the one before
 * provides: the session bus gives an address, the launcher on it gives the address of the
 * accessibility bus, and the registry joins that second bus. The first step that fails records its
 * reason and ends the start, and the destructor stops whatever is running by then. Reading begins
 * at the registry's root object and follows the children downwards, one blocking call at a time.
 */
#include "AccessibilityBus.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QUuid>

namespace {

// An accessible object's address: the bus name of its program and its object path.
struct ObjectReference {
    QString service;
    QDBusObjectPath path;
};

// Writes the two fields as one D-Bus structure, in the order in which the operator below reads
// them.
QDBusArgument &operator<<(QDBusArgument &argument, const ObjectReference &reference) {
    argument.beginStructure();
    argument << reference.service << reference.path;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, ObjectReference &reference) {
    argument.beginStructure();
    argument >> reference.service >> reference.path;
    argument.endStructure();
    return argument;
}

} // namespace

// Has to stand at global scope, which is why the unnamed namespace is closed and opened again
// around it.
Q_DECLARE_METATYPE(ObjectReference)

namespace {

const QString accessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
// Bits of the state set, as the accessibility protocol numbers them.
constexpr int focusableState = 11;
constexpr int showingState = 25;
// A tree deeper than this is a cycle, not a window.
constexpr int deepestLevel = 60;

bool waitForName(const QDBusConnection &bus, const QString &name) {
    // Without a connection interface() is null, so a failed connection ends as a timeout with
    // false and not as a crash.
    return QTest::qWaitFor([&] { return bus.interface() && bus.interface()->isServiceRegistered(name); },
                           15000);
}

QDBusMessage callOn(const QDBusConnection &bus, const ObjectReference &object, const QString &interface,
                    const QString &method, const QVariantList &arguments = {}) {
    QDBusMessage call = QDBusMessage::createMethodCall(object.service, object.path.path(), interface, method);
    call.setArguments(arguments);
    // Blocks for at most five seconds without running the event loop, so the answer has to come
    // from another process or thread. A timeout comes back as an error message, which readNode
    // tells apart by its type.
    return bus.call(call, QDBus::Block, 5000);
}

// Asks for name, role, state and children in separate calls. One that fails leaves its field at
// the default, such as an empty name or no children, and the rest is still read, so an object that
// vanishes meanwhile does not end the walk.
AccessibleNode readNode(const QDBusConnection &bus, const ObjectReference &object, int level) {
    AccessibleNode node;
    const QDBusMessage name = callOn(bus, object, QStringLiteral("org.freedesktop.DBus.Properties"),
                                     QStringLiteral("Get"), {accessibleInterface, QStringLiteral("Name")});
    if (name.type() == QDBusMessage::ReplyMessage && !name.arguments().isEmpty()) {
        // A property arrives wrapped in a D-Bus variant, which has to be opened before the text
        // can be read.
        node.name = name.arguments().first().value<QDBusVariant>().variant().toString();
    }
    const QDBusMessage role = callOn(bus, object, accessibleInterface, QStringLiteral("GetRoleName"));
    if (role.type() == QDBusMessage::ReplyMessage && !role.arguments().isEmpty()) {
        node.role = role.arguments().first().toString();
    }
    const QDBusMessage state = callOn(bus, object, accessibleInterface, QStringLiteral("GetState"));
    if (state.type() == QDBusMessage::ReplyMessage && !state.arguments().isEmpty()) {
        QList<uint> words;
        state.arguments().first().value<QDBusArgument>() >> words;
        // The state set comes as 32-bit words, lowest bits first. Bit 25 is in word 25 / 32 = 0
        // under the mask 1 << 25; bit 40 would be bit 8 of word 1. A word that was not sent counts
        // as 0, so its states are off.
        const auto has = [&words](int bit) { return words.value(bit / 32) & (1u << (bit % 32)); };
        node.focusable = has(focusableState);
        node.showing = has(showingState);
    }
    // The root is level 0. A node at level 60 still gets its own fields but no children, which
    // ends the recursion.
    if (level >= deepestLevel) {
        return node;
    }
    const QDBusMessage children = callOn(bus, object, accessibleInterface, QStringLiteral("GetChildren"));
    if (children.type() == QDBusMessage::ReplyMessage && !children.arguments().isEmpty()) {
        QList<ObjectReference> references;
        children.arguments().first().value<QDBusArgument>() >> references;
        for (const ObjectReference &child : std::as_const(references)) {
            node.children.append(readNode(bus, child, level + 1));
        }
    }
    return node;
}

// Puts a node before its children and finishes one child's subtree before the next: a root with
// children A and B, where A has a child C, gives root, A, C, B.
void appendInOrder(const AccessibleNode &node, QList<const AccessibleNode *> &nodes) {
    nodes.append(&node);
    for (const AccessibleNode &child : node.children) {
        appendInOrder(child, nodes);
    }
}

} // namespace

AccessibilityBus::AccessibilityBus() {
    // Makes the streaming operators above known to Qt D-Bus, for a single reference and for a
    // list, before anything is read.
    qDBusRegisterMetaType<ObjectReference>();
    qDBusRegisterMetaType<QList<ObjectReference>>();
    start();
}

void AccessibilityBus::start() {
    QDir(_scratch.path()).mkpath(QStringLiteral("runtime"));
    // Only the owner may enter, as is required of a directory named by XDG_RUNTIME_DIR.
    QFile::setPermissions(runtimeDirectory(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A bus that starts no service on demand: only what is started here is on it.
    const QString config = _scratch.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) {
        _failure = QStringLiteral("cannot write the bus configuration");
        return;
    }
    // The daemon picks a socket name of its own in the scratch directory, so the address is known
    // only once it has printed it.
    file.write(
        QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\""
                       " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">"
                       "<busconfig><type>session</type><listen>unix:dir=%1</listen>"
                       "<auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\" "
                       "eavesdrop=\"true\"/>"
                       "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>")
            .arg(_scratch.path())
            .toUtf8());
    file.close();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Keeps the desktop's own display and accessibility bus out of the children's environment.
    // Each process gets a copy of this environment as it stands at its start, so values inserted
    // later reach only later processes.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDirectory());
    _session.setProcessEnvironment(environment);
    _session.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Without forking, the daemon stays a direct child that stop() can end. The address goes to
    // standard output, which is still readable here because only the error channel is forwarded.
    _session.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                    QStringLiteral("--print-address=1")});
    // The wait also ends when the daemon exits early, so whether a line is there is asked once
    // more afterwards.
    if (!_session.waitForStarted() ||
        !QTest::qWaitFor([this] { return _session.canReadLine() || _session.state() != QProcess::Running; },
                         15000) ||
        !_session.canReadLine()) {
        _failure = QStringLiteral("the session bus did not start");
        return;
    }
    _sessionAddress = QString::fromUtf8(_session.readLine()).trimmed();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), _sessionAddress);

    // Qt keeps connections by name and returns the existing one for a name in use; a fresh name
    // keeps several objects in one process apart.
    const QString sessionName = QStringLiteral("session-") + QUuid::createUuid().toString(QUuid::Id128);
    QDBusConnection session = QDBusConnection::connectToBus(_sessionAddress, sessionName);
    _launcher.setProcessEnvironment(environment);
    _launcher.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    _launcher.start(QStringLiteral("/usr/libexec/at-spi-bus-launcher"), {});
    if (!_launcher.waitForStarted() || !waitForName(session, QStringLiteral("org.a11y.Bus"))) {
        _failure = QStringLiteral("the accessibility bus launcher did not start");
        QDBusConnection::disconnectFromBus(sessionName);
        return;
    }
    const QDBusReply<QString> address = session.call(
        QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                       QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")),
        QDBus::Block, 15000);
    // Needed only to ask for the address, so it is closed before the result is looked at, on
    // success and failure alike.
    QDBusConnection::disconnectFromBus(sessionName);
    if (!address.isValid() || address.value().isEmpty()) {
        _failure = QStringLiteral("the accessibility bus has no address: ") + address.error().message();
        return;
    }

    // Kept in the member because reader() finds the connection by this name and the destructor
    // closes it. It stays empty if an earlier step failed.
    _readerName = QStringLiteral("accessibility-") + QUuid::createUuid().toString(QUuid::Id128);
    const QDBusConnection reading = QDBusConnection::connectToBus(address.value(), _readerName);
    // The registry alone is told where the accessibility bus is.
    environment.insert(QStringLiteral("AT_SPI_BUS_ADDRESS"), address.value());
    _registry.setProcessEnvironment(environment);
    _registry.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    _registry.start(QStringLiteral("/usr/libexec/at-spi2-registryd"), {});
    if (!reading.isConnected() || !_registry.waitForStarted() ||
        !waitForName(reading, QStringLiteral("org.a11y.atspi.Registry"))) {
        _failure = QStringLiteral("the accessibility registry did not start");
    }
}

// Asks the process to end and kills it if it has not done so within five seconds. One that never
// started is left alone.
void AccessibilityBus::stop(QProcess &process) {
    if (process.state() != QProcess::NotRunning) {
        process.terminate();
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
}

AccessibilityBus::~AccessibilityBus() {
    if (!_readerName.isEmpty()) {
        QDBusConnection::disconnectFromBus(_readerName);
    }
    // The reverse of the starting order, so no process loses the bus it depends on while it is
    // still running.
    stop(_registry);
    stop(_launcher);
    stop(_session);
}

QList<AccessibleNode> readAccessibleTrees(const QDBusConnection &bus) {
    const ObjectReference registry{QStringLiteral("org.a11y.atspi.Registry"),
                                   QDBusObjectPath(QStringLiteral("/org/a11y/atspi/accessible/root"))};
    // The registry's root has the registered applications as its children; the root itself is left
    // out of the result.
    return readNode(bus, registry, 0).children;
}

// The pointers lead into root and its child lists, so the tree must outlive the result and stay
// unchanged while it is used. A temporary must not be passed if the list is kept.
QList<const AccessibleNode *> inReadingOrder(const AccessibleNode &root) {
    QList<const AccessibleNode *> nodes;
    appendInOrder(root, nodes);
    return nodes;
}
