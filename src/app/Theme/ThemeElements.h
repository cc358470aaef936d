/*
 * Offers the theme's element sizes to QML as read-only properties. Each getter names one
 * enumerator and passes it to a shared lookup, which asks the current theme, so the object holds
 * no sizes of its own. When the owning theme object reports a change, the signal is repeated here
 * and bindings read the sizes again.
 */
#pragma once

#include "Themes/ATheme.h"

#include <QObject>
#include <QQmlEngine>

// Declared only, because QmlTheme.h includes this header and a pointer needs no more.
class QmlTheme;

// The theme's element sizes as typed QML properties, scaled:
//
//     height: Theme.element.listItemRow
class ThemeElements : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through Theme.element")
    Q_PROPERTY(qreal chatBoxBorder READ chatBoxBorder NOTIFY changed)
    Q_PROPERTY(qreal chatNewMessageMin READ chatNewMessageMin NOTIFY changed)
    Q_PROPERTY(qreal chatNewMessageMax READ chatNewMessageMax NOTIFY changed)
    Q_PROPERTY(qreal chatSendButton READ chatSendButton NOTIFY changed)
    Q_PROPERTY(qreal groupChatMessageAvatar READ groupChatMessageAvatar NOTIFY changed)
    Q_PROPERTY(qreal listBadge READ listBadge NOTIFY changed)
    Q_PROPERTY(qreal listBadgeUnimportant READ listBadgeUnimportant NOTIFY changed)
    Q_PROPERTY(qreal listItemRow READ listItemRow NOTIFY changed)
    Q_PROPERTY(qreal settingsRow READ settingsRow NOTIFY changed)
    Q_PROPERTY(qreal largeSettingsRow READ largeSettingsRow NOTIFY changed)
    Q_PROPERTY(qreal chatIcons READ chatIcons NOTIFY changed)
    Q_PROPERTY(qreal fileAttachmentIcons READ fileAttachmentIcons NOTIFY changed)
    Q_PROPERTY(qreal removeImageIcon READ removeImageIcon NOTIFY changed)
    Q_PROPERTY(qreal fileAttachmentsRow READ fileAttachmentsRow NOTIFY changed)
    Q_PROPERTY(qreal quoteRow READ quoteRow NOTIFY changed)
    Q_PROPERTY(qreal floatingActionButton READ floatingActionButton NOTIFY changed)

public:
    using E = ATheme::Elements;

    // Emits changed whenever the owner does.
    explicit ThemeElements(QmlTheme *owner);

    // A new size needs three matching parts: the property above, a getter here and an enumerator
    // in ATheme::Elements.
    qreal chatBoxBorder() const { return value(E::chatBoxBorder); }
    qreal chatNewMessageMin() const { return value(E::chatNewMessageMin); }
    qreal chatNewMessageMax() const { return value(E::chatNewMessageMax); }
    qreal chatSendButton() const { return value(E::chatSendButton); }
    qreal groupChatMessageAvatar() const { return value(E::groupChatMessageAvatar); }
    qreal listBadge() const { return value(E::listBadge); }
    qreal listBadgeUnimportant() const { return value(E::listBadgeUnimportant); }
    qreal listItemRow() const { return value(E::listItemRow); }
    qreal settingsRow() const { return value(E::settingsRow); }
    qreal largeSettingsRow() const { return value(E::largeSettingsRow); }
    qreal chatIcons() const { return value(E::chatIcons); }
    qreal fileAttachmentIcons() const { return value(E::fileAttachmentIcons); }
    qreal removeImageIcon() const { return value(E::removeImageIcon); }
    qreal fileAttachmentsRow() const { return value(E::fileAttachmentsRow); }
    qreal quoteRow() const { return value(E::quoteRow); }
    qreal floatingActionButton() const { return value(E::floatingActionButton); }

signals:
    // Shared by all the properties, so one theme change makes QML read again every size it has
    // bound.
    void changed();

private:
    // Static, since the result depends on the current theme and the enumerator alone.
    static qreal value(ATheme::Elements element);
};
