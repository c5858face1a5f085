// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#include "announcer.h"

#include <QAccessibleWidget>
#include <QWidget>

// The notification: hidden until there is something to say, and then shown with it.
class Announcer::Notification : public QWidget
{
public:
    explicit Notification(QWidget *parent)
        : QWidget(parent)
    {
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(0, 0, 0, 0);
        hide();
    }

    // A screen reader speaks a notification as it becomes showing: hidden first, so that the
    // same words are spoken again the next time, and renamed before it shows, so that a screen
    // reader that keeps what it has read of an object (Orca 48) reads the new words.
    void appear(const QString &text)
    {
        hide();
        words = text;
        QAccessibleEvent renamed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
        QWidget::show();
    }

    QString text() const { return words; }

private:
    QString words;
};

namespace {

// How the words reach assistive technology. Qt 6.8 and newer send an announcement (AT-SPI's
// Announcement signal), which a screen reader speaks as the words alone ("5 ok"), once, and
// nothing appears for it. Older Qt has no announcements: there the words are the name of a
// notification that appears, which is spoken with its role ("oznámení 5 ok").
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
constexpr bool toolkitAnnounces = true;

void sendAnnouncement(QWidget *window, const QString &text)
{
    QAccessibleAnnouncementEvent event(window, text);
    QAccessible::updateAccessibility(&event);
}
#else
constexpr bool toolkitAnnounces = false;

void sendAnnouncement(QWidget *, const QString &) { }
#endif

class NotificationAccessible : public QAccessibleWidget
{
public:
    explicit NotificationAccessible(Announcer::Notification *notification)
        : QAccessibleWidget(notification, QAccessible::Notification)
    { }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return static_cast<const Announcer::Notification *>(widget())->text();
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface *accessibleFactory(const QString &, QObject *object)
{
    if (auto *notification = dynamic_cast<Announcer::Notification *>(object))
        return new NotificationAccessible(notification);
    return nullptr;
}

} // namespace

Announcer::Announcer(QWidget *window)
    : QObject(window)
    , window(window)
{
    if (toolkitAnnounces)
        return;
    static const bool factoryInstalled = (QAccessible::installFactory(accessibleFactory), true);
    Q_UNUSED(factoryInstalled);
    notification = new Notification(window);
}

void Announcer::announce(const QString &text)
{
    if (notification)
        notification->appear(text);
    else
        sendAnnouncement(window, text);
}
