#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QStringList>

// Keys that belong to the window whichever control has the keys. A text field claims some of them
// for its own editing (Ctrl+K deletes to the end of the line), and a claimed key never reaches the
// window's shortcut; while this object lives, the listed keys are kept from such claims.
class ReservedShortcuts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList sequences READ sequences WRITE setSequences NOTIFY sequencesChanged)

public:
    explicit ReservedShortcuts(QObject *parent = nullptr);
    ~ReservedShortcuts() override;

    QStringList sequences() const { return _texts; }
    void setSequences(const QStringList &sequences);

    bool isReserved(const QKeySequence &pressed) const;

signals:
    void sequencesChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QStringList _texts;
    QList<QKeySequence> _sequences;
};
